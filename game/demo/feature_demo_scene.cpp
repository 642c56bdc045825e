// Demonstration scenes of the home screen's feature dialogs over a mid-game field, one per offer:
//
//   GiftBoxSpeedFree, GiftBoxSpeedVideo, GiftBoxPlanesVideo, GiftBoxPlanesRuby   the senior box's offers
//   OfflineDemo                        offline earnings for an hour and a half away
//   SpeedDemo, SpeedIdleDemo           the speed boost running (12:34 left) and idle
//   UpgradeBuyDemo, UpgradeMergeDemo   the free upgrade after a purchase (free) and a merge (rubies)
//   RubyDemo, RubyWaitDemo             the ruby screen ready and cooling down
//   BoxesDemo                          gift boxes on the field and the speed button counting down
//
// Each writes its state into the data directory first, so run them on a directory of their own:
//
//   aerodrome --headless --scene GiftBoxPlanesRuby --data-dir /tmp/demo --seconds 2.5 --screenshot box.png
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/timer.h"
#include "game/economy/currency_controller.h"
#include "game/demo/demo_field.h"
#include "game/screens/first_scene_controller.h"
#include "game/screens/free_upgrade.h"
#include "game/screens/gift_box.h"
#include "game/screens/gift_box_controller.h"
#include "game/screens/gift_box_dialog.h"
#include "game/screens/home_controller.h"
#include "game/screens/offline_earning.h"
#include "game/screens/parking_manager.h"
#include "game/screens/parking_place.h"
#include "game/screens/shop_ruby.h"
#include "game/screens/speed_x2_dialog.h"
#include "game/core/pref_store.h"
#include "game/core/time_util.h"
#include "game/core/utils.h"
#include "game/client/ad_button.h"

namespace game {
namespace {

class FeatureDemoOpener : public engine::Component {
 public:
  std::string TypeName() const override { return "FeatureDemoOpener"; }
};

// The next 0..99 draws of the chances, then random again.
void Draws(std::vector<int32_t> draws) {
  auto queue = std::make_shared<std::deque<int32_t>>(draws.begin(), draws.end());
  Utils::SetRandomDraw([queue] {
    if (queue->empty()) return 50;
    int32_t d = queue->front();
    queue->pop_front();
    return d;
  });
}

void Build(int32_t playerLevel, std::function<void()> before, std::function<void()> open) {
  WriteDemoMidGame(playerLevel, (10 << (playerLevel - 1)) / 3);
  if (before) before();
  FirstSceneController::BuildScene();
  auto* c = engine::GameObject::Create("FeatureDemoOpener")->AddComponent<FeatureDemoOpener>();
  engine::Timer::Schedule(c, 1.0f, [open] {
    if (GiftBoxController::Ins) GiftBoxController::Ins->pause = true;  // no drops in the pictures
    open();
    Utils::SetRandomDraw(nullptr);
  });
}

ParkingPlace* FreeSlot() { return ParkingManager::Ins ? ParkingManager::Ins->GetEmptyPlace() : nullptr; }

void OpenSeniorBox(std::vector<int32_t> draws) {
  if (!HomeController::Ins) return;
  GiftBox* box = HomeController::Ins->SpawnABox(FreeSlot(), 0, true);
  Draws(std::move(draws));
  if (box) GiftBoxDialog::Show(box);
}

Plane* PlaneOnSlot(int32_t index) {
  ParkingPlace* place = ParkingManager::Ins ? ParkingManager::Ins->GetPlace(index) : nullptr;
  return place ? place->GetPlane() : nullptr;
}


}  // namespace
// What this file adds to the engine: see game/demo/registration.h.
void RegisterFeatureDemoScene(engine::Registry& r) {
  r.Scene("GiftBoxSpeedFree", [] { Build(5, nullptr, [] { OpenSeniorBox({0}); }); });
  r.Scene("GiftBoxSpeedVideo", [] { Build(9, nullptr, [] { OpenSeniorBox({0}); }); });
  r.Scene("GiftBoxPlanesVideo", [] { Build(9, nullptr, [] { OpenSeniorBox({99, 0}); }); });
  r.Scene("GiftBoxPlanesRuby", [] { Build(9, nullptr, [] { OpenSeniorBox({99, 99}); }); });
  r.Scene("OfflineDemo", [] { Build(9, nullptr, [] { OfflineEarning::Show(5400); }); });
  r.Scene("SpeedDemo", [] {
    Build(9, [] { Utils::SetSpeedX2Time(TimeUtil::Timestamp() + 755); }, [] { SpeedX2Dialog::Show(); });
  });
  r.Scene("SpeedIdleDemo", [] { Build(9, nullptr, [] { SpeedX2Dialog::Show(); }); });
  r.Scene("UpgradeBuyDemo", [] {
    Build(9, nullptr, [] {
      Draws({0});
      if (Plane* p = PlaneOnSlot(6)) FreeUpgrade::Show(HomeController::Ins, 7, p, false, 1);
    });
  });
  r.Scene("UpgradeMergeDemo", [] {
    Build(9, nullptr, [] {
      Draws({0});
      if (Plane* p = PlaneOnSlot(5)) FreeUpgrade::Show(HomeController::Ins, 8, p, true, 3);
    });
  });
  r.Scene("RubyDemo", [] { Build(9, nullptr, [] { ShopRuby::Show(); }); });
  r.Scene("RubyWaitDemo", [] {
    Build(9, [] { PrefStore::SetLong(AdButton::WatchAdTime, TimeUtil::Timestamp() - 263); }, [] { ShopRuby::Show(); });
  });
  r.Scene("BoxesDemo", [] {
    Build(9, [] {
      Utils::SetSpeedX2Time(TimeUtil::Timestamp() + 4321);
      PrefStore::SetString("saved_list_planes",
                           "{\"listPlanes\":[{\"level\":13,\"flying\":true,\"parkingIndex\":0},{\"level\":12,"
                           "\"flying\":true,\"parkingIndex\":1},{\"level\":11,\"flying\":false,\"parkingIndex\":2},"
                           "{\"level\":11,\"flying\":false,\"parkingIndex\":3},{\"level\":9,\"flying\":false,"
                           "\"parkingIndex\":5}],\"listBoxes\":[{\"planeLevel\":4,\"parkingIndex\":4,"
                           "\"higherBox\":false},{\"planeLevel\":5,\"parkingIndex\":6,\"higherBox\":true}]}");
    }, [] {
      if (!HomeController::Ins) return;
      HomeController::Ins->SpawnABox(FreeSlot(), 3, true);
    });
  });
}

}  // namespace game
