/*
 * Keeps the number of flying planes and the sum of their earnings, and shows the first as lit
 * runway slots and the second as the rate text on the home screen. InitSlots has to run first,
 * because with no slots IsFull is true and RunAPlane ignores its plane. RunAPlane and StopAPlane
 * then change count and sum together, while FixedUpdate polls the boost and redraws the rate when
 * it flips.
 */
#include "game/screens/run_slot_manager.h"

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/economy/coin_format.h"
#include "game/economy/const.h"
#include "game/screens/home_controller.h"
#include "game/screens/lap_reward.h"
#include "game/screens/parking_manager.h"
#include "game/screens/slot_spawn.h"
#include "game/core/utils.h"
#include "game/widgets/music.h"

namespace game {

namespace {
size_t AirlineIndex() {
  // Levels are clamped to 1..6 and shifted to an index: 0 gives 0, 3 gives 2, 9 gives 5.
  int32_t level = Utils::GetUnlockedAirlineLevel();
  return static_cast<size_t>(level < 1 ? 0 : (level > 6 ? 5 : level - 1));
}
}  // namespace

void RunSlot::UpdateSprite(bool hasPlane) {
  if (!arrow) return;
  arrow->SetSprite(hasPlane ? full : empty);
  size_t i = AirlineIndex();
  if (i < colors.size()) arrow->SetColor(colors[i]);
}

// With n = 4 the column runs from -0.825 to 0.825, since (0 - 1.5) * 0.55 = -0.825.
engine::Vec3 RunSlotManager::SlotPosition(int32_t i, int32_t n) {
  return {0, (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * 0.55f, 0};
}

platform::Decimal RunSlotManager::ShownRate(const platform::Decimal& base, bool speedX2, int32_t airlineLevel) {
  float m = (speedX2 ? 2.f : 1.f) * Const::AirlineIncrease(airlineLevel);
  return base * platform::Decimal(m);
}

void RunSlotManager::SetEarningPerSec(const platform::Decimal& value) {
  earningPerSec = value;
  UpdateEarningSpeedText();
}

void RunSlotManager::InitSlots() {
  // A second run would append another set of slots and zero the rate. ParkingManager has to exist
  // by the first call, as it supplies the slot count.
  if (_haveInit) return;
  _haveInit = true;
  earningPerSec = platform::Decimal::Zero;
  UpdateEarningSpeedText();
  int32_t n = ParkingManager::Ins ? ParkingManager::Ins->PlaceCount() : 0;
  for (int32_t i = 0; i < n; ++i) SpawnASlot();
  UpdatePosition();
  UpdateStartGoal();
}

RunSlot* RunSlotManager::SpawnASlot() { return SpawnSlot(slotTemplate, transform(), "RunSlot", listSlot); }

void RunSlotManager::UpdatePosition() {
  int32_t n = static_cast<int32_t>(listSlot.size());
  for (int32_t i = 0; i < n; ++i) listSlot[static_cast<size_t>(i)]->transform()->SetLocalPosition(SlotPosition(i, n));
}

void RunSlotManager::UpdateState() {
  // Slots light up from index 0, whatever the plane's parking slot: numRun = 2 lights slots 0 and
  // 1.
  for (size_t i = 0; i < listSlot.size(); ++i) listSlot[i]->UpdateSprite(static_cast<int32_t>(i) < numRun);
}

void RunSlotManager::UpdateStartGoal() {
  UpdateState();
  size_t i = AirlineIndex();
  if (goal && i < goalSprites.size()) goal->SetSprite(goalSprites[i]);
  UpdateEarningSpeedText();
}

void RunSlotManager::UpdateEarningSpeedText() {
  HomeController* home = HomeController::Ins;
  if (!home || !home->earningPerSecTxt) return;
  CoinFormat::FormatCoin(home->earningPerSecTxt, ShownRate(earningPerSec, Utils::IsSpeedX2(), Utils::GetUnlockedAirlineLevel()),
                    2, "/s", true);
}

void RunSlotManager::RunAPlane(const platform::Decimal& earning) {
  if (IsFull()) return;
  earningPerSec += earning;
  UpdateEarningSpeedText();
  ++numRun;
  UpdateState();
}

// Expects the amount given to RunAPlane for the same plane, or the sum drifts from the planes
// still flying.
void RunSlotManager::StopAPlane(const platform::Decimal& earning) {
  if (numRun == 0) return;
  earningPerSec -= earning;
  if (earningPerSec < platform::Decimal::Zero) earningPerSec = platform::Decimal::Zero;
  UpdateEarningSpeedText();
  --numRun;
  UpdateState();
}

void RunSlotManager::ShowGoalAnimation(const platform::Decimal& paid) {
  if (!goal) return;
  if (auto* anim = goal->GetComponent<engine::Animator>()) anim->Play("ReachToGoal");
  HomeController* home = HomeController::Ins;
  if (!home) return;
  home->ShowCoinEffect(goal->transform()->position(), false);
  LapReward::Show(goal->transform()->position(), paid, home->coinIcon.get(),
                  dynamic_cast<engine::RectTransform*>(home->transform()));
}

// hasSpeedX2 starts false, so a boost already active at the first tick counts as a change and
// starts its music.
void RunSlotManager::FixedUpdate() {
  bool now = Utils::IsSpeedX2();
  if (hasSpeedX2 == now) return;
  UpdateEarningSpeedText();
  hasSpeedX2 = now;
  if (Music::instance) Music::instance->Play(now ? Music::Type::SpeedX2 : Music::Type::MainMusic);
}

}  // namespace game
