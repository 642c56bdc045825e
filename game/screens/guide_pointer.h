// A tutorial pointer on the canvas that sits on a target, whether the target is a UI object or an
// object of the field seen through the main camera.
#pragma once

#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Text;
}

namespace game {

// The canvas position (UI world units of the canvas above `space`) of `target`: its own position for
// UI objects, otherwise its world position through the main camera. Without a camera or canvas the
// world position as it is.
engine::Vec3 GuideCanvasPoint(engine::Transform* target, engine::Transform* space);

class GuidePointer : public engine::Component {
 public:
  // On a landscape screen the pointer and its bubble are this much larger, and the bubble this wide
  // unless it says otherwise (design units before that), so that its hint reads on one line from a sofa.
  static constexpr float kWideScale = 1.3f;
  static constexpr float kWideBubbleWidth = 800;

  engine::Ref<engine::Transform> target;  // followed while set
  engine::Vec2 offset{};                  // canvas units from the target
  // The speech bubble (may be unset) and where it sits from the pointer; it is shifted sideways as
  // needed to stay inside the canvas.
  engine::Ref<engine::RectTransform> bubble;
  engine::Vec2 bubbleAt{};
  // Where the bubble sits on a landscape screen when that differs (in the pointer's space).
  std::optional<engine::Vec2> wideBubbleAt;
  float wideBubbleWidth = kWideBubbleWidth;
  float wideBubbleHeight = 0;  // 0: as built

  // Sits on `t` from now on (null: stays where it is).
  void Follow(engine::Transform* t, engine::Vec2 off = {});
  // Puts the bubble back at bubbleAt, shifted sideways into the canvas; runs after every follow step
  // and is called by whatever else moves the pointer (the tutorial's finger tweens).
  void KeepBubbleInside();

  std::string TypeName() const override { return "GuidePointer"; }

 protected:
  void LateUpdate() override;

 private:
  void FitShape();
  struct Fit {
    bool bestFit = false;
    float minSize = 0, maxSize = 0;
  };
  // What the bubble was last kept inside the canvas for.
  struct Placed {
    engine::Vec3 pointer;
    float scale;
    engine::Vec2 at, size;
    int screenW, screenH;
    bool operator==(const Placed&) const = default;
  };
  std::optional<Placed> placed_;
  engine::Ref<engine::RectTransform> box_;  // the bubble's text box and its text
  engine::Ref<engine::Text> text_;
  engine::Vec2 phoneBubble_{}, phoneText_{};
  Fit phoneFit_;
  bool fitted_ = false;
  int shape_ = 0;  // 0 not fitted yet, 1 phone, 2 landscape
};

}  // namespace game
