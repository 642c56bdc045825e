// The home screen's parts that the shop, the guide and the merge celebration call: the home
// controller, the runway, the parking slots and the gift boxes. Each call does nothing while the
// screen lacks that part (a dialog shown on its own, in a demo or a test).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/math.h"
#include "engine/object.h"
#include "game/screens/guide_manager.h"
#include "platform/decimal.h"

namespace game::home_calls {

// HomeController.NowPlaneMaxLevel: the highest plane level made on this screen (0 without one).
int32_t NowPlaneMaxLevel();
// HomeController.CheckAndSpawnNewPlane(index, true, useRuby): buys a boxed plane; false without a
// home controller.
bool BuyBoxedPlane(int32_t index, bool useRuby);
// Hides the red dot of the home screen's shop button.
void HideShopRedPoint();
// GiftBoxController.Ins.pause.
void SetGiftBoxesPaused(bool paused);
// RunSlotManager.Ins.UpdateStartGoal(): the runway's look for the new airline level.
void RedrawRunwayForAirline();
// HomeController.IsDialogShowed(): some dialog lies over the base screen.
bool IsDialogShowed();

// RunSlotManager.EarningPerSec: the flying planes' coins per second without multipliers (0 without
// a runway).
platform::Decimal EarningPerSec();

// Sound effects at volume 1: the purchase, the merge into a new level, the button click.
void PlayBuySound();
void PlayMergeNewSound();
void PlayButtonSound();

// For the tutorial: the first slot holding a plane (ParkingManager.GetFirstPlace(1)), that plane,
// whether it flies, and the first runway slot. Positions are world positions.
engine::Transform* FirstPlaneSlot();
engine::Transform* FirstSlotPlane();
bool FirstSlotPlaneFlying();
engine::Transform* FirstRunwaySlot();
// What stands on the parking slots (nothing without parking slots, or while two planes merge).
std::optional<GuideField> CountFieldPlanes();
// Parking slot `index`, or null.
engine::Transform* ParkingSlot(int32_t index);
// The slot of the `n`-th plane in slot order (0: the first slot holding a plane), or null.
engine::Transform* PlaneSlot(int32_t n);

}  // namespace game::home_calls
