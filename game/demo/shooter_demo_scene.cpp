// Demonstration scenes for screenshots: the arcade scene with one weapon pattern in use from the
// start ("ArcadeDemoSingle", "ArcadeDemoTwin", "ArcadeDemoTriple", "ArcadeDemoSix", "ArcadeDemoHoming",
// "ArcadeDemoLaser"), with the dice seeded so that every run looks the same.
#include <string>

#include "engine/registry.h"
#include "engine/scene.h"
#include "game/shooter/shooter_data.h"
#include "game/shooter/shooter_scene.h"
#include "game/shooter/weapons.h"

namespace game {
namespace {

class ArcadeDemo : public engine::Component {
 public:
  WeaponType type = WeaponType::Line;
  int32_t level = 1;
  std::string TypeName() const override { return "ArcadeDemo"; }

 protected:
  void Start() override {
    WeaponController* wc = WeaponController::Ins;
    if (!wc) return;
    if (type != WeaponType::Line) wc->SwitchWeapon(type);
    wc->PromoteWeapon(level - 1);
  }
};

void BuildDemo(WeaponType type, int32_t level) {
  BuildArcadeScene();
  ShooterRandom::Seed(3);
  auto* demo = engine::GameObject::Create("ArcadeDemo")->AddComponent<ArcadeDemo>();
  demo->type = type;
  demo->level = level;
}


}  // namespace
// What this file adds to the engine: see game/demo/registration.h.
void RegisterShooterDemoScene(engine::Registry& r) {
  r.Scene("ArcadeDemoSingle", [] { BuildDemo(WeaponType::Line, 1); });
  r.Scene("ArcadeDemoTwin", [] { BuildDemo(WeaponType::Line, 2); });
  r.Scene("ArcadeDemoTriple", [] { BuildDemo(WeaponType::Line, 3); });
  r.Scene("ArcadeDemoSix", [] { BuildDemo(WeaponType::Line, 4); });
  r.Scene("ArcadeDemoHoming", [] { BuildDemo(WeaponType::Trace, 3); });
  r.Scene("ArcadeDemoLaser", [] { BuildDemo(WeaponType::Laser, 3); });
}

}  // namespace game
