#include "game/economy/level_bonus.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "game/core/stat_event.h"
#include "game/economy/const.h"
#include "game/economy/currency_controller.h"
#include "game/economy/player_level.h"
#include "game/core/pref_store.h"
#include "game/core/utils.h"

namespace game {

LevelReward LevelBonus::RewardFor(int32_t level) {
  LevelReward r;
  r.addPark = Const::IsAddParkLevel(level);
  if (level == 2) {
    r.coins = platform::Decimal(1000);
    r.writeCoinText = false;
  } else if (level % 2 != 0) {
    // The power of two in single precision, then 7 significant digits: 2^24 pays 16777220000.
    float power = std::pow(2.0f, static_cast<float>(level - 1));
    try {
      r.coins = platform::Decimal(1000) * platform::Decimal(power);
    } catch (const std::overflow_error&) {
      // From level 89 on the reward is past the largest amount (only a hand-edited level gets there):
      // it pays the largest amount instead of stopping the game at every start.
      r.coins = platform::Decimal::MaxValue;
    }
  } else {
    r.rubies = 50;
  }
  return r;
}

LevelReward LevelBonus::Grant(int32_t level) {
  LevelReward r = RewardFor(level);
  // The level's slot, unless the field already has every slot the level gives.
  bool addSlot = r.addPark && Utils::GetNumOfPlaces() < std::min(kMaxPlaces, Utils::SlotsFor(level));
  {
    // The slot, the reward and the paid mark: one commit (a refusal throws and pays nothing; the
    // bonus stays owed and opens again at the next start).
    auto tx = PrefStore::Transaction();
    if (addSlot) Utils::SetNumOfPlaces(Utils::GetNumOfPlaces() + 1);
    if (r.rubies > 0) CurrencyController::ChangeRuby(r.rubies);
    else CurrencyController::AddCoin(r.coins);
    PlayerLevel::BonusPaid(level);
  }
  if (addSlot && addSlots) addSlots();
  StatEvent::PlayerLevel.Trigger({{"等级", std::to_string(level)}});
  return r;
}

}  // namespace game
