// The plane's weapons: the registry of weapon lists by type with level-based promotion, reduction and
// switching, and the six firing patterns placed on the plane's weapon mounts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "game/core/singleton.h"

namespace game {

class BaseBullet;
class Laser;

enum class WeaponType : int32_t { Line = 0, Laser = 1, Trace = 2, Other = 3 };

class Weapon : public engine::Component {
 public:
  // The projectile template (the laser weapon keeps its beam in FireSingleLaser::laser instead).
  engine::Prefab baseBullet;
  int32_t Power = 10;
  WeaponType weaponType = WeaponType::Line;
  int32_t Level = 1;

  virtual void Shoot() = 0;
  virtual void StopShoot() {}
  // The pattern's name as the mode's HUD shows it (a text key).
  virtual const char* NameKey() const = 0;

 protected:
  // A copy of the projectile template at this mount's world position, unrotated, active, with this
  // weapon's Power; in the projectile layer when there is one.
  BaseBullet* MakeProjectile() const;
};

struct WeaponList {
  WeaponType weaponType = WeaponType::Line;
  std::vector<engine::Ref<Weapon>> thisTypeWeapons;
};

class WeaponController : public Singleton<WeaponController> {
 public:
  std::vector<WeaponList> allWeaponList;
  std::map<WeaponType, std::vector<engine::Ref<Weapon>>> allWeaponDir;
  engine::Ref<Weapon> usingWeapon;
  engine::Ref<Weapon> lastWeapon;
  // Where projectiles are made (one shared body, so projectiles never test against each other).
  engine::Ref<engine::Transform> projectileLayer;
  // Raised after every change of the weapon in use.
  int32_t changes = 0;

  void PromoteWeapon(int32_t promoteLevel);
  void ReduceWeapon(int32_t reduceLevel);
  void SwitchWeapon(WeaponType type);
  std::string TypeName() const override { return "WeaponController"; }

 protected:
  void Awake() override;

 private:
  // The first weapon of `list` at `level`, else the fallback (the list's last or first weapon).
  static Weapon* Pick(const std::vector<engine::Ref<Weapon>>& list, int32_t level, bool fallbackLast);
  void Use(Weapon* chosen);
};

class FireSingleLine : public Weapon {
 public:
  void Shoot() override;
  const char* NameKey() const override { return "Arcade_Weapon_Single"; }
  std::string TypeName() const override { return "FireSingleLine"; }
};

// A fan of straight projectiles: each one glides sideways to its offset from the spawn point.
class FireLines : public Weapon {
 public:
  int32_t fireLine = 0;
  std::vector<float> bulletXPos;
  void Shoot() override;
};

class FireTwoLine : public FireLines {
 public:
  FireTwoLine() {
    fireLine = 2;
    bulletXPos = {-0.9f, 0.9f};
  }
  const char* NameKey() const override { return "Arcade_Weapon_Twin"; }
  std::string TypeName() const override { return "FireTwoLine"; }
};

class FireThreeLine : public FireLines {
 public:
  FireThreeLine() {
    fireLine = 3;
    bulletXPos = {-0.9f, 0, 0.9f};
  }
  const char* NameKey() const override { return "Arcade_Weapon_Triple"; }
  std::string TypeName() const override { return "FireThreeLine"; }
};

class FireSixLine : public FireLines {
 public:
  FireSixLine() {
    fireLine = 6;
    bulletXPos = {-0.9f, -0.45f, -0.1f, 0.15f, 0.45f, 0.9f};
  }
  const char* NameKey() const override { return "Arcade_Weapon_Six"; }
  std::string TypeName() const override { return "FireSixLine"; }
};

class FireSingleTraceBullet : public Weapon {
 public:
  void Shoot() override;
  const char* NameKey() const override { return "Arcade_Weapon_Homing"; }
  std::string TypeName() const override { return "FireSingleTraceBullet"; }
};

class FireSingleLaser : public Weapon {
 public:
  engine::Ref<Laser> laser;
  float beamWidth = 0.4f;
  void Shoot() override;
  void StopShoot() override;
  const char* NameKey() const override { return "Arcade_Weapon_Laser"; }
  std::string TypeName() const override { return "FireSingleLaser"; }
};

}  // namespace game
