// Everything that deals damage: the straight projectile, the homing projectile and the laser beam.
// Straight and homing projectiles destroy themselves 2 s after they are made; the laser hurts every
// enemy inside the beam each `damageRate` seconds.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/physics/contact_handler_2d.h"
#include "engine/routine.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Enemy;

class BaseBullet : public engine::Component {
 public:
  float Power = 0;
};

// The enemy whose physics body `other` belongs to, when that body is tagged "Enemy".
Enemy* EnemyOf(engine::Collider2D* other);

class Bullet : public BaseBullet, public engine::IContactHandler2D {
 public:
  static constexpr float kLifeSeconds = 2;
  // Forward travel along the projectile's own up axis, world units per second.
  float speed = 14;

  // Starts the lateral move towards local x = targetPosX (BulletMove as a routine of this projectile).
  void MoveBullet(float targetPosX);
  engine::Routine BulletMove(float targetPosX);
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  std::string TypeName() const override { return "Bullet"; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::RoutineId move_ = 0;
  bool spent_ = false;
};

class TraceBullet : public BaseBullet, public engine::IContactHandler2D {
 public:
  static constexpr float kLifeSeconds = 2;
  static constexpr float kStep = 0.02f;
  float speed = 15;
  // While it has no target it glides on along its up axis at this speed.
  float searchSpeed = 5;
  engine::Ref<Enemy> target;
  // How many times it looked for a target (diagnostics and tests).
  int32_t searches = 0;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  std::string TypeName() const override { return "TraceBullet"; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Trace();
  bool spent_ = false;
};

class Laser : public BaseBullet, public engine::IContactHandler2D {
 public:
  float timer = 0;
  float damageRate = 0.2f;
  std::vector<engine::Ref<Enemy>> attackEnemys;
  bool needAttack = false;
  // The look: the beam sprite (stretched up to `length`), the flare at its foot, the trigger box.
  engine::Ref<engine::SpriteRenderer> beam;
  engine::Ref<engine::SpriteRenderer> flare;
  engine::Ref<engine::BoxCollider2D> area;
  float length = 12;

  // The beam's width in world units (look and trigger box).
  void SetWidth(float width);
  float width() const { return width_; }
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  std::string TypeName() const override { return "Laser"; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // Logs an enemy entering or leaving the beam ("EnemyDartEnter").
  void Note(const std::string& enemyName, const char* what);
  float width_ = 0.4f;
  std::vector<engine::Ref<Enemy>> hitting_;
  std::string note_;
};

}  // namespace game
