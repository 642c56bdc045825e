/*
 * Passes calls from the dialogs on to the home screen's objects. Whether a part can be called is
 * settled twice: __has_include decides at compile time if its code is built in, and a null test on
 * its singleton decides at run time if it exists at that moment. Otherwise the call falls through
 * to a neutral answer such as 0, false or null, though IsDialogShowed asks ModMenu instead.
 * Nothing is cached here, so each answer reflects the screen at the time of the call.
 */
#include "game/screens/shop_home_calls.h"

#include <algorithm>
#include <vector>

#include "game/economy/game_data.h"
#include "game/client/mod_menu.h"

#if __has_include("game/screens/home_controller.h")
#include "game/screens/home_controller.h"
#define AERO_HOME_CONTROLLER 1
#endif
#if __has_include("game/screens/parking_manager.h") && __has_include("game/screens/plane.h")
#include "game/screens/parking_manager.h"
#include "game/screens/parking_place.h"
#include "game/screens/plane.h"
// Both headers are needed because the parking functions below use the slots and the planes
// standing on them.
#define AERO_PARKING 1
#endif
#if __has_include("game/screens/run_slot_manager.h")
#include "game/screens/run_slot_manager.h"
#define AERO_RUNWAY 1
#endif
#if __has_include("game/widgets/sound.h") && __has_include("game/widgets/my_button.h")
#include "game/widgets/my_button.h"
#include "game/widgets/sound.h"
#define AERO_SOUND 1
#endif
#if __has_include("game/screens/gift_box_controller.h")
#include "game/screens/gift_box_controller.h"
#define AERO_GIFT_BOXES 1
#endif

namespace game::home_calls {

int32_t NowPlaneMaxLevel() {
#ifdef AERO_HOME_CONTROLLER
  if (HomeController::Ins) return HomeController::Ins->NowPlaneMaxLevel;
#endif
  return 0;
}

// True means that the request reached the home controller, not that a plane was bought; the
// outcome of the purchase is not passed back.
bool BuyBoxedPlane(int32_t index, bool useRuby) {
#ifdef AERO_HOME_CONTROLLER
  if (HomeController::Ins) {
    HomeController::Ins->CheckAndSpawnNewPlane(index, true, useRuby);
    return true;
  }
#endif
  (void)index;
  (void)useRuby;
  return false;
}

// The home controller and GameData each hold a redPoint of their own. They are checked separately,
// so one is hidden even when the other is missing.
void HideShopRedPoint() {
#ifdef AERO_HOME_CONTROLLER
  if (HomeController::Ins)
    if (engine::GameObject* dot = HomeController::Ins->redPoint.get()) dot->SetActive(false);
#endif
  if (GameData::Ins)
    if (engine::GameObject* dot = GameData::Ins->redPoint.get()) dot->SetActive(false);
}

void SetGiftBoxesPaused(bool paused) {
#ifdef AERO_GIFT_BOXES
  if (GiftBoxController::Ins) GiftBoxController::Ins->pause = paused;
#endif
  (void)paused;
}

void RedrawRunwayForAirline() {
#ifdef AERO_RUNWAY
  if (RunSlotManager::Ins) RunSlotManager::Ins->UpdateStartGoal();
#endif
}

platform::Decimal EarningPerSec() {
#ifdef AERO_RUNWAY
  if (RunSlotManager::Ins) return RunSlotManager::Ins->EarningPerSec();
#endif
  return platform::Decimal();
}

bool IsDialogShowed() {
#ifdef AERO_HOME_CONTROLLER
  if (HomeController::Ins) return HomeController::Ins->IsDialogShowed();
#endif
  // The base screen counts as one page group, so only a count above 1 means that a dialog lies
  // over it.
  return ModMenu::Ins && ModMenu::Ins->TopPageGroupCount() > 1;
}

void PlayBuySound() {
#ifdef AERO_SOUND
  if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
#endif
}

void PlayMergeNewSound() {
#ifdef AERO_SOUND
  if (Sound::instance) Sound::instance->Play(Sound::Others::MergeNew, 1);
#endif
}

void PlayButtonSound() {
#ifdef AERO_SOUND
  PlayButtonClick();
#endif
}

engine::Transform* FirstPlaneSlot() {
#ifdef AERO_PARKING
  if (ParkingManager::Ins)
    if (ParkingPlace* place = ParkingManager::Ins->GetFirstPlace(1)) return place->transform();
#endif
  return nullptr;
}

engine::Transform* FirstSlotPlane() {
#ifdef AERO_PARKING
  if (ParkingManager::Ins)
    if (ParkingPlace* place = ParkingManager::Ins->GetFirstPlace(1))
      if (Plane* plane = place->GetPlane()) return plane->transform();
#endif
  return nullptr;
}

// False also stands for no parking, no matching slot or no plane, so it does not prove that a
// parked plane is there.
bool FirstSlotPlaneFlying() {
#ifdef AERO_PARKING
  if (ParkingManager::Ins)
    if (ParkingPlace* place = ParkingManager::Ins->GetFirstPlace(1))
      if (Plane* plane = place->GetPlane()) return plane->flying;
#endif
  return false;
}

engine::Transform* FirstRunwaySlot() {
#ifdef AERO_RUNWAY
  // The runway's first child is the lap start marker, outside the drop zone: aim at the first slot.
  if (RunSlotManager::Ins && !RunSlotManager::Ins->listSlot.empty() && RunSlotManager::Ins->listSlot.front())
    return RunSlotManager::Ins->listSlot.front()->transform();
#endif
  return nullptr;
}

engine::Transform* ParkingSlot(int32_t index) {
#ifdef AERO_PARKING
  if (ParkingManager::Ins)
    if (ParkingPlace* place = ParkingManager::Ins->GetPlace(index)) return place->transform();
#endif
  (void)index;
  return nullptr;
}

std::optional<GuideField> CountFieldPlanes() {
#ifdef AERO_PARKING
  // An empty slot list gives no answer instead of zero counts, so the caller can tell a field that
  // is not set up from one without planes.
  if (!ParkingManager::Ins || ParkingManager::Ins->places.empty()) return std::nullopt;
  GuideField f;
  std::vector<int32_t> levels;
  for (ParkingPlace* place : ParkingManager::Ins->places) {
    if (!place) continue;
    // Boxes are counted before the plane test, because a slot with a box but no plane is skipped
    // right after it.
    if (place->GetBox()) ++f.boxes;
    Plane* plane = place->GetPlane();
    if (!plane) continue;
    if (plane->isMerging()) return std::nullopt;  // the field is changing: look again later
    // A plane taking off already counts as flying. Its level stays out of `levels`, so it cannot
    // make a pair with a parked plane.
    if (plane->flying || plane->takingOff()) {
      ++f.flying;
    } else {
      // The search runs before this plane's level is added, so a plane cannot match itself. Parked
      // levels 3, 5, 3 set `pair` at the third plane.
      f.pair = f.pair || std::find(levels.begin(), levels.end(), plane->level) != levels.end();
      levels.push_back(plane->level);
      ++f.parked;
    }
  }
  return f;
#else
  return std::nullopt;
#endif
}

engine::Transform* PlaneSlot(int32_t n) {
#ifdef AERO_PARKING
  // `n` drops only at slots that hold a plane, since that test comes first. With planes at
  // positions 0, 2 and 5, n = 1 returns position 2; n = 3 runs off the end and gives null.
  if (ParkingManager::Ins)
    for (ParkingPlace* place : ParkingManager::Ins->places)
      if (place && place->GetPlane() && n-- == 0) return place->transform();
#endif
  (void)n;
  return nullptr;
}

}  // namespace game::home_calls
