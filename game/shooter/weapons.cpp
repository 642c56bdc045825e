/*
 * Keeps the plane's weapons in lists by type, moves between them by level and carries out their
 * shots. Promotion, reduction and switching choose a weapon with Pick and hand it to Use, which
 * stops the previous one and counts the change. Most patterns copy a projectile template through
 * MakeProjectile, while the laser turns one existing beam on and off.
 */
#include "game/shooter/weapons.h"

#include "engine/log.h"
#include "game/shooter/bullets.h"
#include "game/shooter/shooter_sound.h"

namespace game {

// ---------------------------------------------------------------- registry

void WeaponController::Awake() {
  Singleton::Awake();
  // When two lists name the same type, the first is kept and the later one ignored.
  for (const WeaponList& list : allWeaponList)
    if (!allWeaponDir.count(list.weaponType)) allWeaponDir[list.weaponType] = list.thisTypeWeapons;
  auto line = allWeaponDir.find(WeaponType::Line);
  if (line != allWeaponDir.end() && !line->second.empty()) usingWeapon = lastWeapon = line->second.front();
  else engine::Log::Error("WeaponController: no line weapon to start with");
}

Weapon* WeaponController::Pick(const std::vector<engine::Ref<Weapon>>& list, int32_t level, bool fallbackLast) {
  // An exact level match wins wherever it stands; the fallbacks go by position, so lists are
  // expected in rising level order. With levels 1, 2 and 3, promoting level 3 by 1 asks for 4 and
  // gets the last, and reducing level 1 by 1 asks for 0 and gets the first.
  for (const auto& w : list)
    if (w && w->Level == level) return w.get();
  if (list.empty()) return nullptr;
  return fallbackLast ? list.back().get() : list.front().get();
}

void WeaponController::Use(Weapon* chosen) {
  if (!chosen) return;
  usingWeapon = engine::Ref(chosen);
  // The old weapon is stopped even when the same one was chosen again, so a laser's beam goes dark
  // until its next Shoot.
  if (lastWeapon) lastWeapon->StopShoot();
  lastWeapon = usingWeapon;
  ++changes;
}

void WeaponController::PromoteWeapon(int32_t promoteLevel) {
  if (!usingWeapon) return;
  Use(Pick(allWeaponDir[usingWeapon->weaponType], usingWeapon->Level + promoteLevel, true));
}

void WeaponController::ReduceWeapon(int32_t reduceLevel) {
  if (!usingWeapon) return;
  Use(Pick(allWeaponDir[usingWeapon->weaponType], usingWeapon->Level - reduceLevel, false));
}

void WeaponController::SwitchWeapon(WeaponType type) {
  auto it = allWeaponDir.find(type);
  if (it == allWeaponDir.end() || it->second.empty()) {
    engine::Log::Warning("WeaponController: no weapon of type " + std::to_string(static_cast<int32_t>(type)));
    return;
  }
  // The level carries over to the new type; if that type lacks it, its first weapon is taken.
  Use(Pick(it->second, usingWeapon ? usingWeapon->Level : 1, false));
}

// ---------------------------------------------------------------- patterns

BaseBullet* Weapon::MakeProjectile() const {
  engine::Transform* layer = WeaponController::Ins ? WeaponController::Ins->projectileLayer.get() : nullptr;
  engine::GameObject* g = baseBullet.Instantiate(layer);
  if (!g) return nullptr;
  g->transform()->SetPosition(transform()->position());
  g->transform()->SetRotation(0);
  g->SetActive(true);
  auto* b = g->GetComponent<BaseBullet>();
  if (!b) {
    engine::Log::Error("Weapon: the projectile template " + baseBullet.path + " deals no damage");
    engine::Destroy(g);
    return nullptr;
  }
  b->Power = static_cast<float>(Power);
  return b;
}

void FireSingleLine::Shoot() {
  if (MakeProjectile()) ShooterSound::Play("Shot", 0.22f);
}

void FireLines::Shoot() {
  bool any = false;
  for (int32_t i = 0; i < fireLine && i < static_cast<int32_t>(bulletXPos.size()); ++i) {
    auto* b = dynamic_cast<Bullet*>(MakeProjectile());
    if (!b) continue;
    any = true;
    // The offset is added to the copy's own local x: a twin shot made at 1.0 heads for 0.1 and
    // 1.9.
    b->MoveBullet(b->transform()->localPosition().x + bulletXPos[static_cast<size_t>(i)]);
  }
  if (any) ShooterSound::Play("Shot", 0.26f);
}

void FireSingleTraceBullet::Shoot() {
  if (MakeProjectile()) ShooterSound::Play("Shot", 0.18f);
}

void FireSingleLaser::Shoot() {
  if (!laser) return;
  laser->Power = static_cast<float>(Power);
  laser->SetWidth(beamWidth);
  laser->gameObject()->SetActive(true);
}

void FireSingleLaser::StopShoot() {
  if (laser) laser->gameObject()->SetActive(false);
}

}  // namespace game
