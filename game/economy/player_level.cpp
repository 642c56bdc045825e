#include "game/economy/player_level.h"

#include <cmath>
#include <limits>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pref_store.h"
#include "game/core/utils.h"

namespace game {

void PlayerLevel::Start() {
  // Bonuses owed from an earlier run first, then whatever the stored experience still reaches.
  int32_t owed = PendingBonusLevel();
  int32_t level = Utils::GetPlayerLevel();
  if (owed > 0)
    for (int32_t l = owed; l <= level; ++l) RequestBonus(l);
  if (levelTxt) levelTxt->SetText(std::to_string(level));
  // A merge whose level-up the store refused: the label and the bar show the stored level again.
  PrefStore::OnRollback("PlayerLevel", [] {
    if (Ins) Ins->ShowStored();
  });
  UpdateProgress(0);
}

void PlayerLevel::ShowStored() {
  if (levelTxt) levelTxt->SetText(std::to_string(Utils::GetPlayerLevel()));
  if (levelProgress)
    levelProgress->SetSizeDelta(
        {static_cast<float>(Utils::GetXPPoint()) / static_cast<float>(Utils::GetPassLevelPoint()) * kBarWidth,
         kBarHeight});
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
  if (levelProgress)
    levelProgress->SetSizeDelta({static_cast<float>(stored) / static_cast<float>(Utils::GetPassLevelPoint()) * kBarWidth,
                                 kBarHeight});
}

void PlayerLevel::LevelUp() {
  int32_t newLevel = Utils::GetPlayerLevel() + 1;
  if (PendingBonusLevel() <= 0) Utils::SetInt(kPendingBonusKey, newLevel);
  Utils::SetPlayerLevel(newLevel);
  RequestBonus(newLevel);
  if (levelTxt) levelTxt->SetText(std::to_string(newLevel));
  PrefStore::Save();
}

int32_t PlayerLevel::PendingBonusLevel() { return Utils::GetInt(kPendingBonusKey, 0); }

void PlayerLevel::BonusPaid(int32_t level) {
  int32_t owed = PendingBonusLevel();
  if (owed <= 0 || level < owed) return;
  Utils::SetInt(kPendingBonusKey, level < Utils::GetPlayerLevel() ? level + 1 : 0);
}

int32_t PlayerLevel::MergePoints(int32_t level) {
  return static_cast<int32_t>(std::pow(1.5f, static_cast<float>(level)));
}

void PlayerLevel::RequestBonus(int32_t level) {
  if (showBonusWhenIdle) showBonusWhenIdle(level);
}

}  // namespace game
