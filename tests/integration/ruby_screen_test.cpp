// The ruby screen opened from the home screen's ruby balance: the reward text, the "free" badge, the
// 20-minute countdown across restarts, and a device clock set back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feature_fixture.h"
#include "game/core/stat_event.h"
#include "game/core/pref_store.h"
#include "game/core/time_util.h"
#include "game/client/ad_button.h"

namespace {

using namespace game;

class RubyScreen : public FeatureFixture {
 protected:
  void OpenScreen() {
    TapUI("RubyShopButton");
    Seconds(0.5);
    ASSERT_TRUE(Shown("ShopRuby"));
  }
  void Restart(double after) {
    engine::World::Get().BroadcastQuit();
    engine::World::Get().Reset();
    ResetGame();
    harness.clock.Advance(after);
    Open();
  }
};

TEST_F(RubyScreen, FirstRunIsReadyAndAClickWithoutAVideoChangesNothing) {
  UseDesktopAds(R"({"VideoReady": false})");
  OpenWith(Planes(2), 4);
  OpenScreen();
  auto events = Events();
  EXPECT_EQ(TextOf("ShopRuby/Panel/RewardText"), "+10");
  EXPECT_TRUE(Shown("AdButton/Free"));
  EXPECT_FALSE(Shown("AdButton/Wait"));
  EXPECT_NE(std::find(events.begin(), events.end(), "打开窗口 类型=钻石商店"), events.end());
  TapUI("AdButton");
  EXPECT_EQ(LastTip(), LocalizedUtil::t("WatchAd_NoVideo"));
  EXPECT_EQ(Events().back(), "观看视频 位置=商店");  // reported before the readiness check
  EXPECT_EQ(CurrencyController::GetRuby(), 0);
  EXPECT_EQ(PrefStore::GetLong(AdButton::WatchAdTime, 0), 0);
  EXPECT_TRUE(Shown("AdButton/Free"));
}

TEST_F(RubyScreen, CooldownSurvivesARestartAndEndsOnTime) {
  OpenWith(Planes(2), 4);
  PrefStore::SetLong(AdButton::WatchAdTime, TimeUtil::Timestamp());  // a video just watched
  Restart(1200 - 75);
  OpenScreen();
  EXPECT_FALSE(Shown("AdButton/Free"));
  EXPECT_EQ(TextOf("AdButton/Wait/Time"), "01:15");
  size_t sent = Events().size();
  TapUI("AdButton");  // ignored while cooling down, without a tip
  EXPECT_EQ(Events().size(), sent);
  Seconds(73.0);
  EXPECT_FALSE(Shown("AdButton/Free"));
  Seconds(1.5);
  EXPECT_TRUE(Shown("AdButton/Free"));
}

TEST_F(RubyScreen, AClockSetBackRestartsTheCooldownFromNow) {
  OpenWith(Planes(2), 4);
  const int64_t now = TimeUtil::Timestamp();
  PrefStore::SetLong(AdButton::WatchAdTime, now + 5 * 3600);  // stored before the clock went back 5 h
  OpenScreen();
  EXPECT_EQ(TextOf("AdButton/Wait/Time"), "20:00");
  EXPECT_EQ(PrefStore::GetLong(AdButton::WatchAdTime, 0), now);
}

}  // namespace
