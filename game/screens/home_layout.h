// The home screen's arrangement for the screen's shape. A portrait screen keeps the phone layout as it
// was built (bars across the top and the bottom of the game area). A screen wider than it is tall gets
// the TV layout: the field fills the whole screen, the balances stand in a column on the left, the buy
// button and the round buttons in a column on the right, both enlarged for reading from a sofa and kept
// inside the TV's overscan-safe area (5 % at each edge), with the parking grid and runway sized to the
// height between them. It switches whenever the screen changes shape.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace game {

class HomeLayout : public engine::Component {
 public:
  // How much the columns enlarge the phone's controls on a landscape screen.
  static constexpr float kColumnScale = 1.6f;
  // The columns' size before that enlargement, in design units.
  static constexpr float kColumnWidth = 475, kColumnHeight = 1080;
  // The plane's level badge on a landscape screen, relative to the phone's.
  static constexpr float kWideBadgeScale = 1.3f;

  // The camera's orthographic size on a landscape screen: the field between the columns, as large as
  // the height allows.
  static float WideCameraSize(int width, int height);
  // True while the landscape arrangement is shown.
  static bool Wide() { return wide_; }

  engine::Ref<engine::RectTransform> gameArea;  // what the columns are laid out in
  engine::Ref<engine::GameObject> camera;
  engine::Ref<engine::GameObject> ground;       // the phone's grass
  engine::Ref<engine::Transform> field;         // where the wide grass is made
  engine::Ref<engine::RectTransform> topBack;   // the top bar's dark panel
  // The controls the columns take over, by name under the game area.
  std::vector<std::string> leftNames, rightNames;

  // Applies the arrangement for the current screen size (nothing when that shape is shown already).
  void Apply();

  std::string TypeName() const override { return "HomeLayout"; }

 protected:
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void OnDestroy() override;
  void PlaceVersionInTopBar();

 private:
  struct Placement {
    engine::Ref<engine::RectTransform> rt;
    engine::Transform* parent = nullptr;
    int sibling = 0;
    engine::Vec2 anchorMin, anchorMax, pivot, position, size;
    engine::Vec3 scale{1, 1, 1};
    bool left = false;
    engine::Vec2 wideAt;  // its centre in the column
  };
  void Capture();
  void ToWide();
  void ToPhone();
  void WideGround(float cameraSize, float aspect);

  std::vector<Placement> placed_;
  engine::Ref<engine::RectTransform> leftColumn_, rightColumn_;
  engine::Ref<engine::GameObject> wideGround_;
  float phoneCameraSize_ = 0;
  int shownW_ = 0, shownH_ = 0;
  int shape_ = 0;  // 0 not applied, 1 phone, 2 wide
  static inline bool wide_ = false;
};

}  // namespace game
