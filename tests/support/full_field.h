// A full home screen in mid-game for the benchmarks and the steady-frame test: 12 parking and
// runway slots, 12 planes of levels 3 to 14 flying laps, the merge hint looping.
#pragma once

#include <cstdio>
#include <string>

#include "engine/prefs_store.h"
#include "engine/world.h"
#include "game/client/mod_menu.h"
#include "game/economy/currency_controller.h"
#include "game/economy/game_data.h"
#include "game/core/utils.h"
#include "game/screens/home_controller.h"
#include "game/screens/run_slot_manager.h"
#include "tests/support/test_harness.h"

namespace bench {

constexpr float kDt = 1.f / 60.f;

// Twelve planes of levels 3 to 14 (two of level 9, so the merge hint has a pair), all flying.
inline std::string FullField() {
  const int levels[12] = {14, 13, 12, 11, 10, 9, 9, 8, 7, 6, 5, 3};
  std::string s = "{\"listPlanes\":[";
  for (int i = 0; i < 12; ++i) {
    if (i) s += ",";
    s += "{\"level\":" + std::to_string(levels[i]) + ",\"flying\":true,\"parkingIndex\":" + std::to_string(i) + "}";
  }
  return s + "],\"listBoxes\":[]}";
}

inline void SeedFullField() {
  engine::PlayerPrefs::OpenInMemory();
  game::Utils::ResetForTests();
  game::CurrencyController::ResetForTests();
  game::GameData::ResetForTests();
  game::Utils::SetBuyedPlane(2);
  game::Utils::SetMergedPlane();
  game::Utils::SetRunnedPlane();
  game::Utils::SetReturnedPlane();
  game::Utils::SetPlayerLevel(18);
  game::Utils::SetPassLevelPoint(10 << 17);
  game::Utils::SetXPPoint(400000);
  game::Utils::SetNumOfPlaces(12);
  for (int level = 2; level <= 15; ++level) game::Utils::SetUnlockedPlaneLevel(level);
  game::Utils::SetUnlockedAirlineLevel(3);
  game::CurrencyController::SetTotalCoin(platform::Decimal::Parse("4820000000"));
  game::CurrencyController::SetRuby(240);
  engine::PlayerPrefs::SetString("saved_list_planes", FullField());
}

// Opens the home screen and runs it until every plane is up and the merge hint loops.
inline bool OpenField(engine::TestHarness& h) {
  SeedFullField();
  game::ModMenu::Create();
  game::ModMenu::Ins->Overlay({"UI/BaseUI"});
  h.StepSeconds(5.0, kDt);
  auto* home = game::HomeController::Ins;
  auto* runway = game::RunSlotManager::Ins;
  if (!home || !runway || runway->numRun != 12 || !home->tipIsRun()) {
    std::fprintf(stderr, "field not ready: %d flying, hint %s\n", runway ? runway->numRun : -1,
                 home && home->tipIsRun() ? "on" : "off");
    return false;
  }
  return true;
}

inline void CloseField() {
  engine::World::Get().Reset();
  engine::PlayerPrefs::Close();
}

}  // namespace bench
