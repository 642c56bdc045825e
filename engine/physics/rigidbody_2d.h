// A 2D body: groups the colliders on its object and below into one body for contact reports, and
// moves by its velocity each fixed step. There is no solver: contacts are reported, not resolved.
#pragma once

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  Vec2 velocity;                 // world units per second, applied each fixed step
  float angularVelocity = 0;     // degrees per second
  bool simulated = true;         // false: the body and its colliders take part in nothing

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  void SetKinematic(bool k) { bodyType = k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }
  Vec2 position() const;
  // Moves the body to `p` at the next fixed step (a kinematic move).
  void MovePosition(Vec2 p) { pendingMove_ = p; hasMove_ = true; }

  // The fixed-step move (the physics step calls it).
  void Step(float dt);
  std::string TypeName() const override { return "Rigidbody2D"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 pendingMove_;
  bool hasMove_ = false;
};

}  // namespace engine
