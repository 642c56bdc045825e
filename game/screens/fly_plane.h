// The flying object of a plane out on the runway path: flies laps along "Road", pays each lap when
// its trigger crosses the finish line ("FinishGoal"), and flies straight back to its slot when called.
// A lap starts behind the finish line, so the first crossing after take-off comes part way round: it
// pays the part of a lap flown since take-off, and every later crossing a whole lap (recalling and
// relaunching never earns more than flying on).
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics/contact_handler_2d.h"
#include "engine/tween/tween.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Plane;

// The lap path placed with the home screen (object "Road"): waypoints in the road's local space,
// ending where a lap starts.
class RoadPath : public engine::Component {
 public:
  static inline RoadPath* Ins = nullptr;
  std::vector<engine::Vec3> points;
  std::vector<engine::Vec3> WorldPoints() const;
  std::string TypeName() const override { return "RoadPath"; }

 protected:
  void Awake() override { Ins = this; }
  void OnDestroy() override {
    if (Ins == this) Ins = nullptr;
  }
};

class FlyPlane : public engine::Component, public engine::IContactHandler2D {
 public:
  static constexpr float kReturnSpeed = 20;  // units per second

  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::Ref<Plane> plane;
  bool getStart = false;
  bool returning = false;

  // One lap: the boost state is read at its start.
  void FlyARound();
  void CompleteMoving() { FlyARound(); }
  void Return();
  void CompleteReturn();
  // Seconds of one lap for a plane's lap time and the boost state.
  static float LapDuration(float planeSpeed, bool speedX2) { return speedX2 ? planeSpeed / 1.5f : planeSpeed; }

  // The part of a lap the next payment is for: the first lap's flown share at its first crossing.
  float PayShare() const;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  std::string TypeName() const override { return "FlyPlane"; }

 private:
  engine::Tween _move;
  int _laps = 0;  // laps started since take-off
};

}  // namespace game
