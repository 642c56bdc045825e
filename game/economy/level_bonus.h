// What reaching a player level pays: coins or rubies, and at the slot levels one more parking slot and
// one more runway slot. The level-up dialog (game/screens/level_up_bonus.h) shows it and grants it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/decimal.h"

namespace game {

// What a level pays.
struct LevelReward {
  platform::Decimal coins;  // 0 when the level pays rubies
  int32_t rubies = 0;
  bool addPark = false;
  bool writeCoinText = true;  // level 2 keeps the dialog's default coin text
};

class LevelBonus {
 public:
  static constexpr int32_t kMaxPlaces = 12;

  // Adds one runway slot and one parking slot and lays both rows out again; the field connects it.
  static inline std::function<void()> addSlots;

  static LevelReward RewardFor(int32_t level);
  // Pays the level's reward and adds its slot (what opening the dialog does, without the dialog).
  static LevelReward Grant(int32_t level);
};

}  // namespace game
