/*
 * Fills a statistics panel from the player's current progress. UpdateInfo rewrites the whole
 * panel; between those calls a CoinChanged handler, held from Start to OnDestroy, redraws the
 * balance, and FixedUpdate redraws the rate when the boost flips.
 */
#include "game/screens/career_stats_info.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/economy/const.h"
#include "game/economy/currency_controller.h"
#include "game/economy/plane_sprite.h"
#include "game/screens/feature_layout.h"
#include "game/screens/shop_home_calls.h"
#include "game/core/utils.h"
#include "game/localization/localized_util.h"

namespace game {

platform::Decimal StatsInfo::ShownEarningRate(const platform::Decimal& earningPerSec, bool speedX2,
                                              int32_t airlineLevel) {
  // With the boost on and an airline multiplier of 1.5, m is 3, so 100 per second is shown as 300.
  float m = (speedX2 ? 2.0f : 1.0f) * Const::AirlineIncrease(airlineLevel);
  return earningPerSec * platform::Decimal::FromFloat(m);
}

void StatsInfo::Start() {
  engine::Ref<StatsInfo> self(this);
  coinListener_ = CurrencyController::CoinChanged.Add([self] {
    if (self) self->ShowCoins();
  });
}

void StatsInfo::OnDestroy() {
  if (coinListener_) CurrencyController::CoinChanged.Remove(coinListener_);
  coinListener_ = 0;
}

void StatsInfo::FixedUpdate() {
  // Polled every step, but the text is formatted only on a flip. The flag starts false, so a boost
  // already running causes one redraw at the first step.
  if (hasSpeedX2 == Utils::IsSpeedX2()) return;
  ShowEarningRate();
  hasSpeedX2 = Utils::IsSpeedX2();
}

void StatsInfo::UpdateInfo() {
  if (unlockedPlane && PlaneSprite::Ins) {
    // Levels count from 1 and sprites from 0: level 5 takes sprite 4, while the badge below takes
    // the level itself.
    unlockedPlane->sprite = PlaneSprite::Ins->GetSpriteByIndex(Utils::GetUnlockedPlaneLevel() - 1, PlaneType::Side);
    if (unlockedPlane->sprite) unlockedPlane->SetNativeSize();
    feature_layout::ShowLevel(unlockedBadge.get(), nullptr, Utils::GetUnlockedPlaneLevel());
  }
  if (levelTxt) levelTxt->SetText(LocalizedUtil::t("Level") + " " + std::to_string(Utils::GetPlayerLevel()));
  ShowCoins();
  ShowEarningRate();
}

void StatsInfo::ShowCoins() { CoinFormat::FormatCoin(totalEarningTxt.get(), CurrencyController::GetTotalCoin(), 2, {}, false); }

void StatsInfo::ShowEarningRate() {
  CoinFormat::FormatCoin(earningPerSecondTxt.get(),
                    ShownEarningRate(home_calls::EarningPerSec(), Utils::IsSpeedX2(), Utils::GetUnlockedAirlineLevel()),
                    2, {}, false);
}

}  // namespace game
