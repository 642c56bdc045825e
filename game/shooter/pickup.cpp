/*
 * Creates pick-ups, lets them drift down and hands their effect to the WeaponController when the
 * player touches one. Drop chooses a kind and SetKind matches the icon to it; after that the
 * object runs alone until it is collected or its lifetime ends.
 */
#include "game/shooter/pickup.h"

#include <cmath>

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "game/shooter/player.h"
#include "game/shooter/shooter_art.h"
#include "game/shooter/shooter_data.h"
#include "game/shooter/shooter_sound.h"
#include "game/shooter/weapons.h"

namespace game {

Pickup* Pickup::Drop(engine::Vec3 at) {
  // Power-ups come most often; a jam now and then keeps the player steering.
  int32_t roll = ShooterRandom::Int(0, 99);
  // The limits are tested in rising order, so each closes the band left open by the one before: a
  // roll of 60 fails 34 and 52, passes 68 and gives Laser. Rolls from 84 up are jams.
  Kind k = roll < 34 ? Kind::Power : roll < 52 ? Kind::Spread : roll < 68 ? Kind::Laser : roll < 84 ? Kind::Trace : Kind::Jam;
  return Drop(at, k);
}

Pickup* Pickup::Drop(engine::Vec3 at, Kind kind) {
  engine::GameObject* g = engine::Resources::Instantiate("Shooter/Pickup");
  if (!g) return nullptr;
  auto* p = g->GetComponent<Pickup>();
  if (!p) return nullptr;
  g->transform()->SetPosition({at.x, at.y, -0.3f});
  p->SetKind(kind);
  return p;
}

const char* Pickup::SpriteName(Kind kind) {
  switch (kind) {
    case Kind::Power: return "PickupPower";
    case Kind::Jam: return "PickupJam";
    case Kind::Spread: return "PickupSpread";
    case Kind::Laser: return "PickupLaser";
    case Kind::Trace: return "PickupTrace";
  }
  return "PickupPower";
}

void Pickup::SetKind(Kind k) {
  kind = k;
  if (icon) icon->sprite = shooter_art::Sprite(SpriteName(k), 150);
}

void Pickup::Awake() {
  engine::Destroy(gameObject(), kLifeSeconds);
  // Starting phases differ by instance, so pick-ups dropped together do not all sway in step.
  phase_ = static_cast<float>(InstanceId() % 7);
}

void Pickup::Update() {
  engine::Transform* t = transform();
  engine::Vec3 p = t->position();
  phase_ += engine::Time::deltaTime();
  // The sine drives the sideways speed and not the position, so the sway stays about 0.18 units to
  // either side of its middle.
  t->SetPosition({p.x + std::sin(phase_ * 2.2f) * 0.4f * engine::Time::deltaTime(), p.y - kFallSpeed * engine::Time::deltaTime(), p.z});
  float s = 1 + 0.08f * std::sin(phase_ * 6);
  t->SetLocalScale({s, s, 1});
}

void Pickup::Apply() const {
  WeaponController* wc = WeaponController::Ins;
  if (!wc) return;
  switch (kind) {
    case Kind::Power: wc->PromoteWeapon(1); break;
    case Kind::Jam: wc->ReduceWeapon(1); break;
    case Kind::Spread: wc->SwitchWeapon(WeaponType::Line); break;
    case Kind::Laser: wc->SwitchWeapon(WeaponType::Laser); break;
    case Kind::Trace: wc->SwitchWeapon(WeaponType::Trace); break;
  }
}

void Pickup::OnTriggerEnter2D(engine::Collider2D* other) {
  // taken_ limits the effect to one use, even if several colliders of the plane touch it. The
  // parent search accepts colliders on the plane's child objects.
  if (taken_ || !other || !other->GetComponentInParent<Player>()) return;
  taken_ = true;
  Apply();
  ShooterSound::Play(kind == Kind::Jam ? "Hit" : "PowerUp", 0.7f);
  engine::Destroy(gameObject());
}

}  // namespace game
