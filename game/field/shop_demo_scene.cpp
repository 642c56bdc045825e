// Demonstration scenes for pictures of the feature dialogs over a home screen in mid-game:
// "ShopDemo" (the plane shop), "CareerDemo" (the career dialog) and "MergeDemo" (the merge
// celebration). Each writes a mid-game state into the data directory first, so run them on a
// directory of their own:
//
//   aerodrome --headless --scene ShopDemo --data-dir /tmp/demo --seconds 2 --screenshot shop.png
#include <string>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/timer.h"
#include "game/field/career_dialog.h"
#include "game/field/demo_field.h"
#include "game/field/merge_plane.h"
#include "game/field/shop_dialog.h"
#include "game/field/first_scene_controller.h"

namespace game {
namespace {

class DemoOpener : public engine::Component {
 public:
  std::string TypeName() const override { return "DemoOpener"; }
};

void BuildDemo(void (*open)()) {
  WriteDemoMidGame(7, 410);
  FirstSceneController::BuildScene();
  engine::GameObject* opener = engine::GameObject::Create("DemoOpener");
  auto* c = opener->AddComponent<DemoOpener>();
  engine::Timer::Schedule(c, 1.0f, open);
}

engine::SceneRegistration shopDemo("ShopDemo", [] { BuildDemo([] { ShopDialog::Show(); }); });
engine::SceneRegistration careerDemo("CareerDemo", [] { BuildDemo([] { CareerDialog::Show(); }); });
engine::SceneRegistration mergeDemo("MergeDemo", [] { BuildDemo([] { MergePlane::Show(11); }); });

}  // namespace
}  // namespace game
