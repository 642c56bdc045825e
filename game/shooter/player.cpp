/*
 * Flies the player's plane, from touch or from keys, and handles its firing and its hearts. Update
 * first decides which input is in charge, then moves the plane through ClampTarget and sets its
 * blink. Both inputs share isPress, and each change of it switches the time scale between normal
 * and slow. Firing runs apart from this in FireLoop, and collisions reach LoseHeart through
 * OnTriggerEnter2D.
 */
#include "game/shooter/player.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/steering.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/focus.h"
#include "game/shooter/bullets.h"
#include "game/shooter/enemy.h"
#include "game/shooter/shooter_data.h"
#include "game/shooter/shooter_screen.h"
#include "game/shooter/shooter_sound.h"
#include "game/shooter/weapons.h"

namespace game {

void Player::Init(const PlayerData& data) {
  Power = data.Power;
  ShootInterval = data.ShootInterval;
  MoveSpeed = data.MoveSpeed;
}

engine::Vec3 Player::ClampTarget(engine::Vec3 world) {
  // A wide screen spreads the play area over its width.
  const float half = ShooterCamera::PlayHalfWidth();
  return {std::clamp(world.x, -half, half), std::clamp(world.y, kMinY, kMaxY), 0};
}

void Player::Start() {
  // While the plane flies, the arrows steer it instead of moving the focus between buttons.
  engine::FocusNavigator::SetEnabled(false);
  StartRoutine(FireLoop());
}

void Player::OnDestroy() { engine::FocusNavigator::SetEnabled(true); }

// Keys or a gamepad: the arrows or the left stick steer, a held button is the finger on the screen.
void Player::SteerByKeys() {
  bool down = engine::Steering::FingerDown();
  // The time scale is written only when the held state changes, not on each frame.
  if (down != isPress) {
    isPress = down;
    engine::Time::SetTimeScale(down ? 1 : kSlowScale);
  }
  engine::Vec2 d = engine::Steering::Direction();
  if (d.x == 0 && d.y == 0) return;
  float step = MoveSpeed * engine::Time::deltaTime();
  engine::Vec3 p = transform()->position();
  transform()->SetPosition(ClampTarget({p.x + d.x * step, p.y + d.y * step, 0}));
}

engine::Routine Player::FireLoop() {
  for (;;) {
    // ShootInterval and the current weapon are read afresh on each pass, so a change of either
    // takes effect without restarting the routine.
    co_await engine::WaitForSeconds(ShootInterval);
    if (WeaponController::Ins && WeaponController::Ins->usingWeapon) WeaponController::Ins->usingWeapon->Shoot();
  }
}

void Player::Update() {
  if (engine::Steering::Active()) keySteering_ = true;
  // Tested after the keys, so a press wins when both arrive in the same frame.
  if (engine::Input::GetMouseButtonDown(0)) keySteering_ = false;
  if (keySteering_) {
    SteerByKeys();
  } else if (engine::Input::GetMouseButtonDown(0) && !engine::Input::IsPointerOverUI()) {
    // A touch that starts on the mode's buttons does not steer.
    isPress = true;
    engine::Time::SetTimeScale(1);
  }
  // The release is handled before the movement below, so the plane does not chase the pointer in
  // the frame the finger lifts.
  if (!keySteering_ && isPress && !engine::Input::GetMouseButton(0)) {
    isPress = false;
    engine::Time::SetTimeScale(kSlowScale);
  }
  if (!keySteering_ && isPress) {
    if (engine::Camera* cam = engine::Camera::main()) {
      engine::Vec3 target = ClampTarget(cam->ScreenToWorldPoint(engine::Input::mousePosition()));
      engine::Vec3 p = transform()->position();
      engine::Vec3 d{target.x - p.x, target.y - p.y, target.z - p.z};
      float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      float step = MoveSpeed * engine::Time::deltaTime();
      // Within one step the plane lands exactly on the target instead of overshooting. Otherwise
      // it covers step / dist of the way: a distance of 2 and a step of 0.5 move it a quarter. A
      // zero distance never reaches the division.
      transform()->SetPosition(dist <= step || dist <= 0 ? target : p + d * (step / dist));
    }
  }
  if (plane) {
    bool blink = IsBlinking();
    // Ten cycles per second of game time: the first 0.05 s of each is faint, the second 0.05 s
    // opaque.
    float a = blink ? (std::fmod(engine::Time::time() * 10, 1.0) < 0.5 ? 0.25f : 1.f) : 1.f;
    plane->color.a = a;
  }
}

void Player::OnDisable() {
  if (isPress) isPress = false;
}

bool Player::IsBlinking() const { return engine::Time::time() < blinkUntil_; }

void Player::OnTriggerEnter2D(engine::Collider2D* other) {
  Enemy* enemy = EnemyOf(other);
  if (!enemy || enemy->IsDestroying() || gameObject()->IsDestroying()) return;
  enemy->Crash();
  // Ramming during the blink still destroys the enemy but costs no heart.
  if (IsBlinking()) return;
  LoseHeart();
}

void Player::LoseHeart() {
  hearts = std::max(0, hearts - 1);
  ShooterSound::Play("Explode", 0.8f);
  if (engine::Camera* cam = engine::Camera::main()) {
    // A fresh shake from the camera's resting place, also when the last one still runs.
    engine::Tweens::Kill(cam->transform());
    cam->transform()->SetPosition({0, 0, cam->transform()->position().z});
    engine::DOShakePosition(cam->transform(), 0.35f, {0.25f, 0.25f, 0}, 18);
  }
  blinkUntil_ = engine::Time::time() + kBlinkSeconds;
  if (hearts <= 0) {
    // The weapon is told to stop before the plane that fires it is destroyed.
    if (WeaponController::Ins && WeaponController::Ins->usingWeapon) WeaponController::Ins->usingWeapon->StopShoot();
    engine::Destroy(gameObject());
  }
}

}  // namespace game
