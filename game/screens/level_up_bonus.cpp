/*
 * Fills the dialog from RewardFor and grants the same level's reward while opening, so the claim
 * button has nothing left to pay and just goes back.
 */
#include "game/screens/level_up_bonus.h"

#include <string>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"
#include "game/client/mod_menu.h"
#include "game/widgets/sound.h"

namespace game {

void LevelUpBonus::Show(int32_t level) {
  if (ModMenu::Ins) ModMenu::Ins->Overlay({"UI/AlphaBG", kTemplate}, {level});
}

void LevelUpBonus::OnUIShowArgs(int32_t newLevel) {
  if (Sound::instance) Sound::instance->Play(Sound::Others::LevelUp, 1);
  if (levelTxt) levelTxt->SetText(std::to_string(newLevel));
  LevelReward r = LevelBonus::RewardFor(newLevel);
  _addPark = r.addPark;
  _addRuby = r.rubies > 0;
  _value = r.coins;
  if (parkItem) parkItem->SetActive(_addPark);
  if (airlineItem) airlineItem->SetActive(_addPark);
  // Rubies and coins exclude each other: with 50 rubies the ruby row reads 50 and the coin row is
  // hidden; with 0 the coin row shows, keeping its present text unless writeCoinText is set.
  if (_addRuby) {
    if (rubyTxt) rubyTxt->SetText(std::to_string(r.rubies));
  } else if (r.writeCoinText) {
    CoinFormat::FormatCoin(coinTxt.get(), _value, 2, {}, false);
  }
  if (rubyItem) rubyItem->SetActive(_addRuby);
  if (coinItem) coinItem->SetActive(!_addRuby);
  // Granted after the rows are filled, so a failed save still leaves the reward on view, with a
  // tip over it.
  try {
    LevelBonus::Grant(newLevel);
  } catch (const engine::PrefsError& e) {
    engine::Log::Error("The bonus of level " + std::to_string(newLevel) + " is not saved and stays owed: " + e.what());
    CommonTip::Show(LocalizedUtil::t("SaveFailed"));
  }
}

void LevelUpBonus::ClaimClick() {
  if (ModMenu::Ins) ModMenu::Ins->Back(true);
}

}  // namespace game
