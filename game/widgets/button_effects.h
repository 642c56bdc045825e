// Press effects of buttons: the target (the button's own transform unless set) eases to a hover
// look while the pointer is over it, to a pressed look while it is held, and back to its start when
// the pointer leaves or lifts, each over `duration` with linear easing.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/pointer_events.h"

namespace game {

class ButtonEffectBase : public engine::Component,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Transform> tweenTarget;
  bool mStarted = false;

  void OnPointerEnter(engine::PointerEventData&) override { TweenTo(Look::Hover); }
  void OnPointerExit(engine::PointerEventData&) override { TweenTo(Look::Start); }
  void OnPointerDown(engine::PointerEventData&) override { TweenTo(Look::Pressed); }
  void OnPointerUp(engine::PointerEventData&) override { TweenTo(Look::Start); }

 protected:
  enum class Look { Start, Hover, Pressed };
  void Start() override;
  void OnDisable() override;
  virtual void KeepStart() = 0;
  virtual void Tween(Look look) = 0;
  // Puts the target's tween back to the start value and stops it.
  virtual void Restore() = 0;

 private:
  void TweenTo(Look look);
};

class UIButtonScale : public ButtonEffectBase {
 public:
  engine::Vec3 hover{1, 1, 1};
  engine::Vec3 pressed{0.95f, 0.95f, 0.95f};
  float duration = 0.1f;
  engine::Vec3 mScale{1, 1, 1};
  std::string TypeName() const override { return "UIButtonScale"; }

 protected:
  void KeepStart() override;
  void Tween(Look look) override;
  void Restore() override;
};

class UIButtonOffset : public ButtonEffectBase {
 public:
  engine::Vec3 hover{0, 0, 0};
  engine::Vec3 pressed{2, -2, 0};
  float duration = 0.2f;
  engine::Vec3 mPos;
  std::string TypeName() const override { return "UIButtonOffset"; }

 protected:
  void KeepStart() override;
  void Tween(Look look) override;
  void Restore() override;
};

// Euler offsets in degrees from the start rotation.
class UIButtonRotation : public ButtonEffectBase {
 public:
  engine::Vec3 hover{0, 0, 0};
  engine::Vec3 pressed{0, 0, 0};
  float duration = 0.2f;
  engine::Vec3 mRot;
  std::string TypeName() const override { return "UIButtonRotation"; }

 protected:
  void KeepStart() override;
  void Tween(Look look) override;
  void Restore() override;
};

// On click, sets `target` active (`state` true) or inactive.
class UIButtonActivate : public engine::Component, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::GameObject> target;
  bool state = true;
  void OnPointerClick(engine::PointerEventData&) override {
    if (target) target->SetActive(state);
  }
  std::string TypeName() const override { return "UIButtonActivate"; }
};

}  // namespace game
