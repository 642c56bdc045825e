// Sizes a dialog for a screen wider than it is tall (a TV): the dialog grows to use the height of the
// overscan-safe area (5 % at each edge) above the banner strip and is centred in it, and any text that
// would still read smaller than a sofa's distance allows is set larger. A portrait screen keeps the
// dialog exactly as it was built; a dialog that sees the screen change shape follows it both ways.
// The texts are fitted when the dialog opens and again only when the screen's size changes or a text
// may have joined it (a list's rows made later): an open dialog costs nothing in a steady frame.
//
// The stack gives one to every dialog with a "Panel" under its root; a dialog without a panel names
// its content rectangle itself.
#pragma once

#include <string>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Text;
}

namespace game {

class DialogFit : public engine::Component {
 public:
  // Design units kept clear above the bottom margin for the banner.
  static constexpr float kBannerRoom = 100;
  // The least text height on a landscape screen, as a share of the screen's height (26 px at 1080).
  static constexpr float kMinTextShare = 26.5f / 1080.f;
  // A dialog never grows beyond this.
  static constexpr float kMaxScale = 1.5f;


  // What is fitted: the panel with everything standing out of it (title ribbon, close button), or,
  // without a panel, `content` (design units around the root's centre).
  engine::Ref<engine::RectTransform> panel;
  engine::Rect content{0, 0, 0, 0};

  // The scale given to the dialog now (1 on a portrait screen).
  float scale() const { return scale_; }
  // Fits the dialog for the current screen now.
  void Apply();

  std::string TypeName() const override { return "DialogFit"; }

 protected:
  void OnEnable() override { Apply(); }
  void LateUpdate() override;

 private:
  struct Raised {
    engine::Ref<engine::Text> text;
    float fontSize, minSize, maxSize;
    engine::Vec2 sizeDelta;
  };
  engine::Rect Extent() const;
  void RaiseTexts(float least);
  void RestoreTexts();

  std::vector<Raised> raised_;
  // The texts already looked at, by object id: an id is never given again, so a text made where a
  // destroyed one lived is still a new one.
  std::unordered_set<uint64_t> seen_;
  // What the texts were last looked at with: the texts made so far and the world's reparenting.
  uint64_t textsMade_ = 0, reparents_ = 0;
  float least_ = 0;
  float scale_ = 1;
  int shownW_ = 0, shownH_ = 0;
  bool wide_ = false;
  engine::Vec3 phoneScale_{1, 1, 1};
  engine::Vec2 phonePosition_{0, 0};
};

}  // namespace game
