/*
 * Replaces the saved progress with a fixed mid-game state: setters store the flags, level, coins
 * and rubies, one JSON string stores the field, and a last call saves the store. The demo scenes
 * run it before they build the home screen.
 */
#include "game/demo/demo_field.h"

#include "game/economy/currency_controller.h"
#include "game/core/pref_store.h"
#include "game/core/utils.h"

namespace game {

namespace {

constexpr const char* kDemoField =
    "{\"listPlanes\":[{\"level\":13,\"flying\":true,\"parkingIndex\":0},{\"level\":12,\"flying\":true,"
    "\"parkingIndex\":1},{\"level\":11,\"flying\":false,\"parkingIndex\":2},{\"level\":11,\"flying\":false,"
    "\"parkingIndex\":3},{\"level\":10,\"flying\":true,\"parkingIndex\":4},{\"level\":9,\"flying\":false,"
    "\"parkingIndex\":5},{\"level\":8,\"flying\":false,\"parkingIndex\":6}],\"listBoxes\":[]}";

}  // namespace

void WriteDemoMidGame(int32_t playerLevel, int32_t xp) {
  Utils::SetBuyedPlane(2);
  Utils::SetMergedPlane();
  Utils::SetRunnedPlane();
  Utils::SetReturnedPlane();
  Utils::SetPlayerLevel(playerLevel);
  // Doubles with each level: 1 gives 10, 7 gives 640, 9 gives 2560. The level must be at least 1,
  // as a negative shift is undefined.
  Utils::SetPassLevelPoint(10 << (playerLevel - 1));
  Utils::SetXPPoint(xp);
  Utils::SetNumOfPlaces(8);
  for (int32_t level = 2; level <= 13; ++level) Utils::SetUnlockedPlaneLevel(level);
  Utils::SetUnlockedAirlineLevel(2);
  CurrencyController::SetTotalCoin(platform::Decimal::Parse("12486000"));
  CurrencyController::SetRuby(620);
  PrefStore::SetString("saved_list_planes", kDemoField);
  PrefStore::Save();
}

}  // namespace game
