// Pick-ups that destroyed enemies sometimes drop: they drift down, and the player's plane collects one
// by touching it. Power promotes the weapon a level, Jam reduces it a level, and the three weapon
// tokens switch to the line, laser or homing weapons at the current level.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics/contact_handler_2d.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Player;

class Pickup : public engine::Component, public engine::IContactHandler2D {
 public:
  enum class Kind { Power, Jam, Spread, Laser, Trace };
  static constexpr float kFallSpeed = 1.4f;
  static constexpr float kLifeSeconds = 9;

  Kind kind = Kind::Power;
  engine::Ref<engine::SpriteRenderer> icon;

  // Drops a pick-up of a random kind at `at` (nothing when its template is missing).
  static Pickup* Drop(engine::Vec3 at);
  static Pickup* Drop(engine::Vec3 at, Kind kind);
  static const char* SpriteName(Kind kind);
  // What collecting it does to the weapons.
  void Apply() const;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void SetKind(Kind k);
  std::string TypeName() const override { return "Pickup"; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool taken_ = false;
  float phase_ = 0;
};

}  // namespace game
