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
#include "game/economy/currency_controller.h"
#include "game/field/career_dialog.h"
#include "game/field/merge_plane.h"
#include "game/field/shop_dialog.h"
#include "game/foundation/pref_store.h"
#include "game/foundation/utils.h"
#include "game/field/first_scene_controller.h"

namespace game {
namespace {

// Eight slots with planes up to level 13, three of them flying.
constexpr const char* kDemoField =
    "{\"listPlanes\":[{\"level\":13,\"flying\":true,\"parkingIndex\":0},{\"level\":12,\"flying\":true,"
    "\"parkingIndex\":1},{\"level\":11,\"flying\":false,\"parkingIndex\":2},{\"level\":11,\"flying\":false,"
    "\"parkingIndex\":3},{\"level\":10,\"flying\":true,\"parkingIndex\":4},{\"level\":9,\"flying\":false,"
    "\"parkingIndex\":5},{\"level\":8,\"flying\":false,\"parkingIndex\":6}],\"listBoxes\":[]}";

void WriteMidGame() {
  Utils::SetBuyedPlane(2);
  Utils::SetMergedPlane();
  Utils::SetRunnedPlane();
  Utils::SetReturnedPlane();
  Utils::SetPlayerLevel(7);
  Utils::SetPassLevelPoint(640);
  Utils::SetXPPoint(410);
  Utils::SetNumOfPlaces(8);
  for (int32_t level = 2; level <= 13; ++level) Utils::SetUnlockedPlaneLevel(level);
  Utils::SetUnlockedAirlineLevel(2);
  CurrencyController::SetTotalCoin(platform::Decimal::Parse("12486000"));
  CurrencyController::SetRuby(620);
  PrefStore::SetString("saved_list_planes", kDemoField);
  PrefStore::Save();
}

class DemoOpener : public engine::Component {
 public:
  std::string TypeName() const override { return "DemoOpener"; }
};

void BuildDemo(void (*open)()) {
  WriteMidGame();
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
