// Tween components that move, turn and scale a transform, or carry it between two others.
#pragma once

#include "engine/math.h"
#include "game/widgets/tweener_base.h"

namespace game {

class TweenPosition : public TweenerBase {
 public:
  engine::Vec3 from, to;
  bool worldSpace = false;
  engine::Vec3 value() const;
  void SetValue(engine::Vec3 v);
  static TweenPosition* Begin(engine::GameObject* go, float duration, engine::Vec3 pos, bool worldSpace = false);
  void OnUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  std::string TypeName() const override { return "TweenPosition"; }
};

// Euler angles in degrees, each axis interpolated on its own.
class TweenRotation : public TweenerBase {
 public:
  engine::Vec3 from, to;
  bool worldSpace = false;
  engine::Vec3 value() const;
  void SetValue(engine::Vec3 euler);
  static TweenRotation* Begin(engine::GameObject* go, float duration, engine::Vec3 euler);
  void OnUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  std::string TypeName() const override { return "TweenRotation"; }
};

class TweenScale : public TweenerBase {
 public:
  engine::Vec3 from{1, 1, 1}, to{1, 1, 1};
  engine::Vec3 value() const;
  void SetValue(engine::Vec3 v);
  static TweenScale* Begin(engine::GameObject* go, float duration, engine::Vec3 scale);
  void OnUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  std::string TypeName() const override { return "TweenScale"; }
};

// Carries its object from the place, rotation and scale of `from` to those of `to` (world space).
// Without `from` it starts where the object was when the tween began.
class TweenTransform : public TweenerBase {
 public:
  engine::Ref<engine::Transform> from, to;
  static TweenTransform* Begin(engine::GameObject* go, float duration, engine::Transform* to);
  static TweenTransform* Begin(engine::GameObject* go, float duration, engine::Transform* from, engine::Transform* to);
  void OnUpdate(float f, bool isFinished) override;
  void SetStartToCurrentValue() override;
  void SetEndToCurrentValue() override;
  std::string TypeName() const override { return "TweenTransform"; }

 private:
  bool haveStart_ = false;
  engine::Vec3 startPos_, startRot_, startScale_;
};

}  // namespace game
