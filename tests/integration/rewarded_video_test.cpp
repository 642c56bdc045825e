// Every rewarded-video button of the home screen against the desktop plug-in's scripted outcomes
// (watched to the end, closed early, failed, none ready): the reward only for a video watched to the
// end, the matching tip otherwise, the dialog left open to try again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "feature_fixture.h"
#include "game/economy/game_data.h"
#include "game/screens/gift_box.h"
#include "game/screens/run_slot_manager.h"
#include "game/core/c_utils.h"
#include "game/core/pref_store.h"
#include "game/core/time_util.h"
#include "game/client/ad_button.h"

namespace {

using namespace game;
using platform::Decimal;

class RewardedVideos : public FeatureFixture {
 protected:
  // Taps the video button and waits for the video's end (a second) and its answer.
  void Watch(const std::string& button) {
    TapUI(button);
    Seconds(1.6);
  }
  void ExpectTip(const Outcome& o) {
    if (*o.tip) {
      EXPECT_EQ(LastTip(), LocalizedUtil::t(o.tip));
    }
  }
};

TEST_F(RewardedVideos, RubyScreenGivesTenRubiesAndStartsItsCooldown) {
  for (const Outcome& o : Outcomes()) {
    SCOPED_TRACE(o.name);
    Fresh();
    UseDesktopAds(o.ads);
    OpenWith(Planes(2), 4);
    TapUI("RubyShopButton");
    Seconds(0.5);
    const int64_t tapped = TimeUtil::Timestamp();
    Watch("AdButton");
    ExpectTip(o);
    EXPECT_EQ(Events().back(), o.rewarded ? "钻石" : "观看视频 位置=商店");  // the rubies come after it
    EXPECT_EQ(CurrencyController::GetRuby(), o.rewarded ? 10 : 0);
    EXPECT_EQ(PrefStore::GetLong(AdButton::WatchAdTime, 0), o.rewarded ? tapped + 1 : 0);  // the end of the video
    EXPECT_EQ(Shown("AdButton/Free"), !o.rewarded);
    if (o.rewarded) {
      EXPECT_EQ(LastTip(), LocalizedUtil::t("GotDiamondsByFree", 10));
      EXPECT_EQ(TextOf("AdButton/Wait/Time"), "20:00");
    }
  }
}

TEST_F(RewardedVideos, OfflineVideoPaysTheBaseAmountAgain) {
  for (const Outcome& o : Outcomes()) {
    SCOPED_TRACE(o.name);
    Fresh();
    UseDesktopAds(o.ads);
    OpenWith("{\"listPlanes\":[{\"level\":2,\"flying\":true,\"parkingIndex\":0}],\"listBoxes\":[]}", 4);
    Seconds(1.0);  // the plane back in the air and the start's own check done
    // An hour away: 10 coins a second at 50 %.
    CUtils::SetActionTime("offline_earning");
    harness.clock.Advance(3600);
    HomeController::Ins->OnApplicationPause(false);
    Seconds(0.6);
    ASSERT_TRUE(Shown("OfflineEarning"));
    Decimal before = CurrencyController::GetTotalCoin();
    Watch("AdButton");
    ExpectTip(o);
    EXPECT_EQ(Events().back(), "离线奖励加倍 加倍方式=视频双倍");  // also without a video
    Decimal paid = CurrencyController::GetTotalCoin() - before;
    Decimal laps = paid - (o.rewarded ? Decimal(18000) : Decimal(0));
    // The first pass after take-off (16) or a whole lap (58) may end meanwhile.
    EXPECT_TRUE(laps == Decimal(0) || laps == Decimal(16) || laps == Decimal(58)) << paid.ToString();
    EXPECT_EQ(Shown("OfflineEarning"), !o.rewarded);
    if (o.rewarded) {
      EXPECT_EQ(LastTip(), LocalizedUtil::t("TwoOfflineBonus"));
    }
  }
}

TEST_F(RewardedVideos, SeniorBoxVideoGivesThePlanesAndStartsTheSharedCooldown) {
  for (const Outcome& o : Outcomes()) {
    SCOPED_TRACE(o.name);
    Fresh();
    UseDesktopAds(o.ads);
    OpenWith(Planes(2), 4, 7);
    HomeController::Ins->SpawnABox(ParkingManager::Ins->GetPlace(3), 0, true);
    Seconds(0.3);
    Draws({10, 49});  // the planes, for a video
    Tap(PixelOfWorld(SlotAt(3)));
    Seconds(0.5);
    ASSERT_TRUE(Shown("GiftBoxDialog/Panel/AdButton"));
    const int64_t tapped = TimeUtil::Timestamp();
    Watch("AdButton");
    ExpectTip(o);
    EXPECT_EQ(Shown("GiftBoxDialog"), !o.rewarded);
    EXPECT_EQ(ParkingManager::Ins->GetPlace(3)->GetBox() == nullptr, o.rewarded);
    EXPECT_EQ(PlaneAt(2) != nullptr, o.rewarded);
    EXPECT_EQ(GameData::Ins->FreeUpgradeAdTime(), o.rewarded ? tapped + 1 : 0);
    EXPECT_EQ(GiftBoxController::Ins->pause, !o.rewarded);
  }
}

TEST_F(RewardedVideos, FreeUpgradeVideoRaisesThePlane) {
  for (const Outcome& o : Outcomes()) {
    SCOPED_TRACE(o.name);
    Fresh();
    UseDesktopAds(o.ads);
    OpenWith("{\"listPlanes\":[{\"level\":8,\"flying\":false,\"parkingIndex\":2}],\"listBoxes\":[]}");
    CurrencyController::AddCoin(Decimal(100000));
    Draws({4, 20});  // an upgrade, for a video
    TapUI("BuyButton");
    Seconds(0.6);
    ASSERT_TRUE(Shown("FreeUpgrade/Panel/AdButton"));
    const int64_t tapped = TimeUtil::Timestamp();
    Watch("AdButton");
    ExpectTip(o);
    EXPECT_EQ(Shown("FreeUpgrade"), !o.rewarded);
    ASSERT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(PlaneAt(0)->level, o.rewarded ? 2 : 1);
    EXPECT_EQ(GameData::Ins->FreeUpgradeAdTime(), o.rewarded ? tapped + 1 : 0);
    auto events = Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "观看视频 位置=免费升级"), events.end());
  }
}

}  // namespace
