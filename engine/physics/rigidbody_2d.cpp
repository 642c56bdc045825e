/*
 * Bodies register themselves while enabled, and each step writes a pending move, then velocity,
 * then spin straight to the transform.
 */
#include "engine/physics/rigidbody_2d.h"

namespace engine {

void RegisterBody2D(Rigidbody2D* b, bool add);

Vec2 Rigidbody2D::position() const { return transform()->position(); }

void Rigidbody2D::OnEnable() { RegisterBody2D(this, true); }
void Rigidbody2D::OnDisable() { RegisterBody2D(this, false); }

void Rigidbody2D::Step(float dt) {
  // A pending move stays queued while the body is static.
  if (bodyType == RigidbodyType2D::Static) return;
  Transform* t = transform();
  if (hasMove_) {
    hasMove_ = false;
    t->SetPosition({pendingMove_.x, pendingMove_.y, t->position().z});
  }
  if (velocity.x != 0 || velocity.y != 0) {
    // Read after the move, so both add up: moved to x 5, velocity 2, dt 0.5 gives 6.
    Vec3 p = t->position();
    t->SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
  }
  if (angularVelocity != 0) t->SetRotation(t->rotation() + angularVelocity * dt);
}

}  // namespace engine
