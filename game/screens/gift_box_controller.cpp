/*
 * Drops gift boxes from one endless routine begun in Start, which sleeps first, so the earliest
 * box comes a full interval later.
 */
#include "game/screens/gift_box_controller.h"

#include "engine/random.h"

#include <algorithm>
#include <random>

#include "game/screens/home_controller.h"
#include "game/screens/parking_manager.h"
#include "game/core/utils.h"

namespace game {

int32_t GiftBoxController::RandomRange(int32_t lo, int32_t hi) {
  if (hi <= lo + 1) return lo;
  std::mt19937& rng = engine::Random::Engine();
  return std::uniform_int_distribution<int32_t>(lo, hi - 1)(rng);
}

int32_t GiftBoxController::DropPlaneIndex(int32_t max) {
  if (max < 7) return 0;
  // A best level of 30 draws 10 to 24 and returns 9 to 23; 7 leaves only 1, hence index 0.
  return RandomRange(std::max(max - 20, 1), max - 5) - 1;
}

void GiftBoxController::Start() { StartRoutine(DropLoop()); }

engine::Routine GiftBoxController::DropLoop() {
  for (;;) {
    co_await engine::WaitForSeconds(kDropInterval);
    if (!pause && Utils::IsGuideDone()) DropOne();
  }
}

void GiftBoxController::DropOne() {
  HomeController* home = HomeController::Ins;
  ParkingPlace* place = ParkingManager::Ins ? ParkingManager::Ins->GetEmptyPlace() : nullptr;
  // With no free slot the drop is lost, not saved up.
  if (!home || !place) return;
  int32_t index = DropPlaneIndex(home->NowPlaneMaxLevel);
  home->SpawnABox(place, index, Utils::GetRandom(kSeniorChance));
}

}  // namespace game
