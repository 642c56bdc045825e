// Demonstration scenes for screenshots: the arcade scene with one weapon pattern in use from the
// start ("ArcadeDemoSingle", "ArcadeDemoTwin", "ArcadeDemoTriple", "ArcadeDemoSix", "ArcadeDemoHoming",
// "ArcadeDemoLaser"), with the dice seeded so that every run looks the same.
#include <string>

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

engine::SceneRegistration g_single("ArcadeDemoSingle", [] { BuildDemo(WeaponType::Line, 1); });
engine::SceneRegistration g_twin("ArcadeDemoTwin", [] { BuildDemo(WeaponType::Line, 2); });
engine::SceneRegistration g_triple("ArcadeDemoTriple", [] { BuildDemo(WeaponType::Line, 3); });
engine::SceneRegistration g_six("ArcadeDemoSix", [] { BuildDemo(WeaponType::Line, 4); });
engine::SceneRegistration g_homing("ArcadeDemoHoming", [] { BuildDemo(WeaponType::Trace, 3); });
engine::SceneRegistration g_laser("ArcadeDemoLaser", [] { BuildDemo(WeaponType::Laser, 3); });

}  // namespace
}  // namespace game
