// The player's plane: it follows the finger inside the play area while a finger is down, fires its
// current weapon every ShootInterval seconds, and slows the whole mode to 1 % while no finger is down.
// It carries three hearts: ramming an enemy costs one, and a short blink follows.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics/contact_handler_2d.h"
#include "engine/routine.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

struct PlayerData;

class Player : public engine::Component, public engine::IContactHandler2D {
 public:
  static constexpr float kMinX = -2.5f, kMaxX = 2.5f, kMinY = -5.f, kMaxY = 4.5f;
  static constexpr float kSlowScale = 0.01f;
  static constexpr int32_t kHearts = 3;
  static constexpr float kBlinkSeconds = 1.6f;

  float MoveSpeed = 10;
  float ShootInterval = 0.2f;
  float Power = 10;
  engine::Ref<engine::SpriteRenderer> plane;
  bool isPress = false;
  int32_t index = 0;
  int32_t hearts = kHearts;

  void Init(const PlayerData& data);
  // The steering target for a world point: x and y clamped to the play area, z = 0.
  static engine::Vec3 ClampTarget(engine::Vec3 world);
  bool IsBlinking() const;
  // True while the last steering came from keys or a stick rather than a touch.
  bool KeySteering() const { return keySteering_; }
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  std::string TypeName() const override { return "Player"; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine FireLoop();
  void SteerByKeys();
  void LoseHeart();
  double blinkUntil_ = -1;
  bool keySteering_ = false;  // the last input was a key or the stick, not a touch
};

}  // namespace game
