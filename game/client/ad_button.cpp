/*
 * Runs a rewarded-video button from one stored value, the time of the last reward. Start loads it
 * and SetFree shows either the badge or the countdown, whose routine calls SetFree again when the
 * wait is over. A click goes through RewardedVideo to PayReward, which changes the view only after
 * the reward is stored.
 */
#include "game/client/ad_button.h"

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/client/ads_module.h"
#include "game/core/stat_event.h"
#include "game/economy/currency_controller.h"
#include "game/core/game_config.h"
#include "game/core/pref_store.h"
#include "game/core/time_util.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"
#include "game/client/rewarded_video.h"

namespace game {

// With a last reward at 10000 this is false at 11199 and true from 11200. Nothing stored reads as
// 0.
bool AdButton::CanWatchAd() const { return TimeUtil::Timestamp() >= _watchTime + M20; }

int64_t AdButton::SurplusTime() const { return _watchTime + M20 - TimeUtil::Timestamp(); }

void AdButton::Start() {
  _watchTime = PrefStore::GetLong(WatchAdTime, 0);
  ClampWatchTime();
  SetFree(CanWatchAd());
}

// With 10000 stored and the clock back at 6400, the wait would be 4800 seconds; clamped, it is
// 1200.
void AdButton::ClampWatchTime() {
  int64_t now = TimeUtil::Timestamp();
  if (_watchTime <= now) return;
  _watchTime = now;
  PrefStore::SetLong(WatchAdTime, _watchTime);
}

void AdButton::SetFree(bool show) {
  if (free) free->SetActive(show);
  if (time) time->gameObject()->SetActive(!show);
  if (timeBack) timeBack->SetActive(!show);
  if (back && readySprite && waitSprite) back->sprite = show ? readySprite : waitSprite;
  // Stopping the old routine first keeps repeated calls from leaving two countdowns running.
  // Routine ids start at 1, so 0 means none.
  if (_countdown) StopRoutine(_countdown);
  _countdown = 0;
  if (!show) _countdown = StartRoutine(Countdown());
}

void AdButton::AdBtnClick() {
  if (TimeUtil::Timestamp() < _watchTime + M20) return;
  StatEvent::WatchVideo.Trigger({{"位置", std::string("商店")}});
  // The button may be destroyed before the callback runs; the checked handle is then empty and
  // PayReward is not called.
  engine::Ref<AdButton> self(this);
  RewardedVideo::Watch(this, AdsModule::ADPlace_Charge, [self] {
    if (self) self->PayReward();
  });
}

// The rubies and the cooldown's start are one commit; refused, the tip says so and nothing changes.
void AdButton::PayReward() {
  // AdFinish changes the member as well as the store, and the transaction does not cover the
  // member, so the catch block puts it back.
  const int64_t before = _watchTime;
  try {
    auto tx = PrefStore::Transaction();
    VideoReward();
    AdFinish();
  } catch (const engine::PrefsError& e) {
    _watchTime = before;
    engine::Log::Error(std::string("The video's rubies are not saved and were not given: ") + e.what());
    CommonTip::Show(LocalizedUtil::t("SaveFailed"));
    return;
  }
  CommonTip::Show(LocalizedUtil::t("GotDiamondsByFree", ConfigController::Config().rewardedVideoAmount));
  SetFree(false);
}

void AdButton::VideoReward() { CurrencyController::ChangeRuby(ConfigController::Config().rewardedVideoAmount); }

void AdButton::AdFinish() {
  _watchTime = TimeUtil::Timestamp();
  PrefStore::SetLong(WatchAdTime, _watchTime);
}

void AdButton::ShowSurplus() {
  if (time) time->SetText(TimeUtil::FormatTime(SurplusTime(), "mm:ss"));
}

engine::Routine AdButton::Countdown() {
  ShowSurplus();
  co_await engine::WaitForSeconds(1.f);
  for (;;) {
    ClampWatchTime();
    ShowSurplus();
    if (SurplusTime() <= 0) {
      // Cleared before SetFree, which would otherwise stop the very routine that is calling it.
      _countdown = 0;
      SetFree(true);
      co_return;
    }
    co_await engine::WaitForSeconds(1.f);
  }
}

}  // namespace game
