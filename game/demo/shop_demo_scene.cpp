// Demonstration scenes for pictures of the feature dialogs over a home screen in mid-game:
// "ShopDemo" (the plane shop), "CareerDemo" (the career dialog) and "MergeDemo" (the merge
// celebration). Each writes a mid-game state into the data directory first, so run them on a
// directory of their own:
//
//   aerodrome --headless --scene ShopDemo --data-dir /tmp/demo --seconds 2 --screenshot shop.png
#include <string>

#include "engine/registry.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/timer.h"
#include "game/screens/career_dialog.h"
#include "game/demo/demo_field.h"
#include "game/screens/merge_plane.h"
#include "game/screens/shop_dialog.h"
#include "game/screens/first_scene_controller.h"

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


}  // namespace
// What this file adds to the engine: see game/demo/registration.h.
void RegisterShopDemoScene(engine::Registry& r) {
  r.Scene("ShopDemo", [] { BuildDemo([] { ShopDialog::Show(); }); });
  r.Scene("CareerDemo", [] { BuildDemo([] { CareerDialog::Show(); }); });
  r.Scene("MergeDemo", [] { BuildDemo([] { MergePlane::Show(11); }); });
}

}  // namespace game
