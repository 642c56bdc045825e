#include "game/economy/level_up_bonus.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/ui/text.h"
#include "game/client/stat_event.h"
#include "game/economy/coin_format.h"
#include "game/economy/const.h"
#include "game/economy/currency_controller.h"
#include "game/economy/player_level.h"
#include "game/foundation/pref_store.h"
#include "game/foundation/utils.h"
#include "game/localization/localized_util.h"
#include "game/ui/common_tip.h"
#include "game/ui/mod_menu.h"
#include "game/ui/sound.h"

namespace game {

void LevelUpBonus::Show(int32_t level) {
  if (ModMenu::Ins) ModMenu::Ins->Overlay({"UI/AlphaBG", kTemplate}, {level});
}

LevelReward LevelUpBonus::RewardFor(int32_t level) {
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

LevelReward LevelUpBonus::Grant(int32_t level) {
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

void LevelUpBonus::OnUIShowArgs(int32_t newLevel) {
  if (Sound::instance) Sound::instance->Play(Sound::Others::LevelUp, 1);
  if (levelTxt) levelTxt->SetText(std::to_string(newLevel));
  LevelReward r = RewardFor(newLevel);
  _addPark = r.addPark;
  _addRuby = r.rubies > 0;
  _value = r.coins;
  if (parkItem) parkItem->SetActive(_addPark);
  if (airlineItem) airlineItem->SetActive(_addPark);
  if (_addRuby) {
    if (rubyTxt) rubyTxt->SetText(std::to_string(r.rubies));
  } else if (r.writeCoinText) {
    CoinFormat::FormatCoin(coinTxt.get(), _value, 2, {}, false);
  }
  if (rubyItem) rubyItem->SetActive(_addRuby);
  if (coinItem) coinItem->SetActive(!_addRuby);
  try {
    Grant(newLevel);
  } catch (const engine::PrefsError& e) {
    engine::Log::Error("The bonus of level " + std::to_string(newLevel) + " is not saved and stays owed: " + e.what());
    CommonTip::Show(LocalizedUtil::t("SaveFailed"));
  }
}

void LevelUpBonus::ClaimClick() {
  if (ModMenu::Ins) ModMenu::Ins->Back(true);
}

}  // namespace game
