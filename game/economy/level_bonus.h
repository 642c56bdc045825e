// What reaching a player level pays: coins or rubies, and at the slot levels one more parking slot and
// one more runway slot. The home screen's level-up dialog shows it and grants it.
#pragma once

#include <cstdint>

#include "platform/decimal.h"

namespace game {

// What a level pays.
struct LevelReward {
  platform::Decimal coins;  // 0 when the level pays rubies
  int32_t rubies = 0;
  bool addPark = false;
  bool writeCoinText = true;  // level 2 keeps the dialog's default coin text
  bool slotAdded = false;     // Grant: the field has one more slot (the screen lays its rows out again)
};

class LevelBonus {
 public:
  static constexpr int32_t kMaxPlaces = 12;

  static LevelReward RewardFor(int32_t level);
  // Pays the level's reward and adds its slot to the stored count (what opening the dialog does,
  // without the dialog); `slotAdded` tells whether it did.
  static LevelReward Grant(int32_t level);
};

}  // namespace game
