/*
 * Moves, turns and scales the object's transform from the eased factor that TweenerBase passes to
 * OnUpdate. Position, rotation and scale blend two stored vectors, and their Begin calls end in
 * BeginOn, which reads value() as the start. TweenTransform has its own Begin, because its ends
 * are other transforms, read again on every update, so the object follows them if they move.
 */
#include "game/widgets/tween_transforms.h"

namespace game {

engine::Vec3 TweenPosition::value() const {
  return worldSpace ? transform()->position() : transform()->localPosition();
}
void TweenPosition::SetValue(engine::Vec3 v) {
  if (worldSpace) transform()->SetPosition(v);
  else transform()->SetLocalPosition(v);
}
TweenPosition* TweenPosition::Begin(engine::GameObject* go, float duration, engine::Vec3 pos, bool worldSpace) {
  // BeginOn checks for null too, but `go` is already used before that call.
  if (!go) return nullptr;
  // The start is read in the requested space.
  auto* comp = go->GetComponent<TweenPosition>();
  if (!comp) comp = go->AddComponent<TweenPosition>();
  // BeginOn finds this same component and calls value() on it, so the flag has to be in place by
  // then.
  comp->worldSpace = worldSpace;
  return BeginOn<TweenPosition>(go, duration, pos);
}

engine::Vec3 TweenRotation::value() const {
  return worldSpace ? transform()->eulerAngles() : transform()->localEulerAngles();
}
void TweenRotation::SetValue(engine::Vec3 euler) {
  if (worldSpace) transform()->SetEulerAngles(euler);
  else transform()->SetLocalEulerAngles(euler);
}
TweenRotation* TweenRotation::Begin(engine::GameObject* go, float duration, engine::Vec3 euler) {
  return BeginOn<TweenRotation>(go, duration, euler);
}

engine::Vec3 TweenScale::value() const { return transform()->localScale(); }
void TweenScale::SetValue(engine::Vec3 v) { transform()->SetLocalScale(v); }
TweenScale* TweenScale::Begin(engine::GameObject* go, float duration, engine::Vec3 scale) {
  return BeginOn<TweenScale>(go, duration, scale);
}

TweenTransform* TweenTransform::Begin(engine::GameObject* go, float duration, engine::Transform* to) {
  return Begin(go, duration, nullptr, to);
}

TweenTransform* TweenTransform::Begin(engine::GameObject* go, float duration, engine::Transform* from,
                                      engine::Transform* to) {
  if (!go) return nullptr;
  auto* comp = go->GetComponent<TweenTransform>();
  if (!comp) comp = go->AddComponent<TweenTransform>();
  comp->PrepareBegin(duration);
  // A null `from` selects the start pose that OnUpdate captures itself.
  comp->from = engine::Ref(from);
  comp->to = engine::Ref(to);
  // Drops the pose captured by an earlier run; otherwise a reused component would start from that
  // old place.
  comp->haveStart_ = false;
  // With no time to run, the end pose is applied at once and the component is disabled without
  // passing through Finish, so finished callbacks are not called.
  if (duration <= 0) {
    comp->Sample(1, true);
    comp->SetEnabled(false);
  }
  return comp;
}

void TweenTransform::OnUpdate(float f, bool) {
  if (!to) return;
  engine::Transform* t = transform();
  engine::Vec3 p0, r0, s0;
  if (from) {
    p0 = from->position();
    r0 = from->eulerAngles();
    s0 = from->localScale();
  } else {
    // Captured on the first update only, before anything is written below; capturing later would
    // take an already moved pose as the start.
    if (!haveStart_) {
      startPos_ = t->position();
      startRot_ = t->eulerAngles();
      startScale_ = t->localScale();
      haveStart_ = true;
    }
    p0 = startPos_;
    r0 = startRot_;
    s0 = startScale_;
  }
  engine::Vec3 r1 = to->eulerAngles();
  t->SetPosition(p0 * (1 - f) + to->position() * f);
  // Adds a share of DeltaAngle to the start angle on each axis, where TweenRotation blends the raw
  // angles.
  t->SetEulerAngles({r0.x + engine::DeltaAngle(r0.x, r1.x) * f, r0.y + engine::DeltaAngle(r0.y, r1.y) * f,
                     r0.z + engine::DeltaAngle(r0.z, r1.z) * f});
  t->SetLocalScale(s0 * (1 - f) + to->localScale() * f);
}

// Stores the present pose and clears `from`, since OnUpdate uses the stored pose only when `from`
// is null.
void TweenTransform::SetStartToCurrentValue() {
  startPos_ = transform()->position();
  startRot_ = transform()->eulerAngles();
  startScale_ = transform()->localScale();
  haveStart_ = true;
  from = nullptr;
}

void TweenTransform::SetEndToCurrentValue() {}

}  // namespace game
