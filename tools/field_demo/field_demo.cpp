// Writes a home-screen state into a data directory's preference store, so that the game started on
// that directory shows it:
//
//   field_demo --data-dir DIR midgame   twelve slots, planes of levels 3 to 16, five of them flying,
//                                       the tutorial done, level 18 two thirds of the way to 19
//   field_demo --data-dir DIR levelup   level 15 reached with its bonus still owed (coins and the
//                                       eleventh slot), so its dialog opens at start over ten slots
//
//   field_demo --data-dir DIR lategame  twelve slots of the top plane levels (27 to 40), player level 25
//
//   aerodrome --headless --data-dir DIR --size 1080x1920 --seconds 3 --screenshot mid.png
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/prefs_store.h"
#include "game/economy/currency_controller.h"
#include "game/economy/player_level.h"
#include "game/core/pref_store.h"
#include "game/core/utils.h"

namespace {

// Slot by slot: level and whether the plane is out flying.
struct Parked {
  int level;
  bool flying;
};
constexpr Parked kField[12] = {{16, true}, {15, false}, {14, true},  {14, false}, {13, false}, {12, true},
                               {11, false}, {10, true}, {9, false},  {7, false},  {5, true},   {3, false}};

std::string FieldRecord(int places, int levelOffset) {
  std::string s = "{\"listPlanes\":[";
  for (int i = 0; i < places; ++i) {
    if (i) s += ",";
    s += "{\"level\":" + std::to_string(kField[i].level + levelOffset) + ",\"flying\":" + (kField[i].flying ? "true" : "false") +
         ",\"parkingIndex\":" + std::to_string(i) + "}";
  }
  return s + "],\"listBoxes\":[]}";
}

void WriteMidGame(int playerLevel, int places, int levelOffset = 0) {
  using game::Utils;
  Utils::SetBuyedPlane(2);
  Utils::SetMergedPlane();
  Utils::SetRunnedPlane();
  Utils::SetReturnedPlane();
  Utils::SetPlayerLevel(playerLevel);
  int pass = 10 << (playerLevel - 1);  // 10 × 2^(level − 1)
  Utils::SetPassLevelPoint(pass);
  Utils::SetXPPoint(pass / 3 * 2);
  Utils::SetNumOfPlaces(places);
  for (int level = 2; level <= std::min(17 + levelOffset, 40); ++level) Utils::SetUnlockedPlaneLevel(level);
  Utils::SetUnlockedAirlineLevel(3);
  Utils::SetCurrentPlaneIndex(9);
  game::CurrencyController::SetTotalCoin(platform::Decimal::Parse("38640000000"));
  game::CurrencyController::SetRuby(385);
  game::PrefStore::SetString("saved_list_planes", FieldRecord(places, levelOffset));
}

int Usage() {
  std::fprintf(stderr, "usage: field_demo --data-dir DIR (midgame | levelup | lategame)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, state;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--data-dir" && i + 1 < argc) dir = argv[++i];
    else if (state.empty()) state = a;
    else return Usage();
  }
  if (dir.empty() || (state != "midgame" && state != "levelup" && state != "lategame")) return Usage();
  std::string error;
  if (!engine::PlayerPrefs::Open(dir + "/prefs.db", &error)) {
    std::fprintf(stderr, "field_demo: %s\n", error.c_str());
    return 1;
  }
  if (state == "midgame") {
    WriteMidGame(18, 12);
  } else if (state == "lategame") {
    WriteMidGame(25, 12, 24);
  } else {
    WriteMidGame(15, 10);
    game::Utils::SetInt(game::PlayerLevel::kPendingBonusKey, 15);
  }
  game::PrefStore::Save();
  engine::PlayerPrefs::Close();
  std::printf("field_demo: wrote the %s state into %s/prefs.db\n", state.c_str(), dir.c_str());
  return 0;
}
