// Contact reports: a component that implements this interface on a collider's object (or on the
// object of the collider's body) hears about that collider's triggers and collisions. Every report is
// made in the fixed step, once per pair: enter when the pair starts touching, stay each step while it
// touches, exit when it stops touching or one side is disabled or destroyed.
#pragma once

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
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
};

}  // namespace engine
