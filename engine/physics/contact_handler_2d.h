// Contact reports: a component that implements this interface on a collider's object (or on the
// object of the collider's body) hears about that collider's triggers and collisions. Every report is
// made in the fixed step, once per pair: enter when the pair starts touching, stay each step while it
// touches, exit when it stops touching or one side is disabled or destroyed. Stays cost a call per
// touching pair per step, so a handler that keeps the empty stay calls below hears no stay after its
// first one, and a pair whose sides have no handler left that hears them reports none at all.
#pragma once

#include <cstdint>

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // this side's collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, if any
  GameObject* gameObject = nullptr;     // the other collider's object
};

class IContactHandler2D {
 public:
  virtual ~IContactHandler2D() = default;
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) { idleStays_ |= kTriggerStays; }
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) { idleStays_ |= kCollisionStays; }
  virtual void OnCollisionExit2D(const Collision2D& collision) {}

  // False once the empty stay call above ran: this handler does nothing with that kind of stay.
  bool HearsStays(bool trigger) const { return !(idleStays_ & (trigger ? kTriggerStays : kCollisionStays)); }

 private:
  static constexpr uint8_t kTriggerStays = 1, kCollisionStays = 2;
  uint8_t idleStays_ = 0;
};

}  // namespace engine
