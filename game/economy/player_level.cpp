#include "game/economy/player_level.h"

#include <cmath>
#include <limits>

#include "game/core/pref_store.h"
#include "game/core/utils.h"

namespace game {

void PlayerLevel::Start() {
  // Bonuses owed from an earlier run first, then whatever the stored experience still reaches.
  int32_t owed = PendingBonusLevel();
  int32_t level = Utils::GetPlayerLevel();
  if (owed > 0)
    for (int32_t l = owed; l <= level; ++l) RequestBonus(l);
  Shown().Emit();
  // A merge whose level-up the store refused: the label and the bar show the stored level again.
  rollback_ = PrefStore::RolledBack().Connect([this] { ShowStored(); });
  UpdateProgress(0);
}

void PlayerLevel::ShowStored() { Shown().Emit(); }

engine::Signal<>& PlayerLevel::Shown() {
  static engine::Signal<> shown;
  return shown;
}

void PlayerLevel::UpdateProgress(int32_t point) {
  // The experience, a level-up and its threshold: one commit (inside a merge, part of the merge's).
  auto tx = PrefStore::Transaction();
  int64_t xp = static_cast<int64_t>(Utils::GetXPPoint()) + point;
  int32_t pass = Utils::GetPassLevelPoint();
  if (xp >= pass) {
    LevelUp();
    // Doubled in single precision; a threshold past the integer range stays at its largest value.
    float doubled = static_cast<float>(pass) * 2.0f;
    int32_t next = doubled >= 2147483520.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(doubled);
    Utils::SetPassLevelPoint(next);
    xp -= pass;
  }
  int32_t stored = static_cast<int32_t>(std::min<int64_t>(xp, std::numeric_limits<int32_t>::max()));
  if (stored != Utils::GetXPPoint()) Utils::SetXPPoint(stored);  // showing the bar writes nothing
  Shown().Emit();
  tx.Commit();
}

void PlayerLevel::LevelUp() {
  int32_t newLevel = Utils::GetPlayerLevel() + 1;
  if (PendingBonusLevel() <= 0) Utils::SetInt(kPendingBonusKey, newLevel);
  Utils::SetPlayerLevel(newLevel);
  RequestBonus(newLevel);
  Shown().Emit();
  PrefStore::Save();
}

int32_t PlayerLevel::PendingBonusLevel() {
  const int32_t level = Utils::GetPlayerLevel();
  // 0 (nothing owed) or a level reached. A damaged entry is owed from the first level whose slot the
  // field still lacks; otherwise nothing (at worst a bonus is lost, never paid twice).
  auto owedBySlots = [level](std::optional<int32_t>) {
    std::optional<int32_t> slots = PrefStore::ReadInt("num_of_places", nullptr);
    for (int32_t l = 2; slots && l <= level; ++l)
      if (Utils::SlotsFor(l) > *slots) return l;
    return 0;
  };
  return Utils::GetCheckedInt(kPendingBonusKey, 0, [level](int32_t v) { return v == 0 || (v >= 2 && v <= level); },
                              owedBySlots, "a level whose bonus is owed");
}

void PlayerLevel::BonusPaid(int32_t level) {
  int32_t owed = PendingBonusLevel();
  if (owed <= 0 || level < owed) return;
  Utils::SetInt(kPendingBonusKey, level < Utils::GetPlayerLevel() ? level + 1 : 0);
}

int32_t PlayerLevel::MergePoints(int32_t level) {
  return static_cast<int32_t>(std::pow(1.5f, static_cast<float>(level)));
}

engine::Signal<int32_t>& PlayerLevel::BonusRequested() {
  static engine::Signal<int32_t> requested;
  return requested;
}

void PlayerLevel::RequestBonus(int32_t level) { BonusRequested().Emit(level); }

}  // namespace game
