// Offline earnings on the real home screen across restarts on the same store: when the dialog opens,
// what it pays at once (capped at two hours), and the ruby triple.
#include <gtest/gtest.h>

#include <string>

#include "engine/app.h"
#include "engine/time.h"
#include "feature_fixture.h"
#include "game/economy/coin_format.h"
#include "game/screens/offline_earning.h"
#include "game/screens/run_slot_manager.h"
#include "game/core/c_utils.h"

namespace {

using namespace game;
using platform::Decimal;

// One flying level-2 plane: 10 coins a second on the runway.
constexpr const char* kField =
    "{\"listPlanes\":[{\"level\":2,\"flying\":true,\"parkingIndex\":0},{\"level\":1,\"flying\":false,"
    "\"parkingIndex\":1}],\"listBoxes\":[]}";

class OfflineEarnings : public FeatureFixture {
 protected:
  // Quits the game, `away` seconds pass, and the game starts again on the same store.
  void RestartAfter(double away) {
    engine::World::Get().BroadcastQuit();
    engine::World::Get().Reset();
    ResetGame();
    harness.clock.Advance(away);
    Open();
    Seconds(1.2);  // the restored plane takes off, the check runs and the dialog opens 0.5 s later
  }
  // The game is killed (no pause, no quit), `away` seconds pass, and it starts again.
  void CrashRestartAfter(double away) {
    engine::World::Get().Reset();
    ResetGame();
    harness.clock.Advance(away);
    Open();
    Seconds(1.2);
  }
};

TEST_F(OfflineEarnings, OpensAfterMoreThanAMinutePaysAtOnceAndStopsAtTwoHours) {
  OpenWith(kField, 4);
  Seconds(1.0);
  ASSERT_EQ(RunSlotManager::Ins->earningPerSec, Decimal(10));
  const struct {
    double away;
    bool dialog;
    int64_t paid;  // rate 50 %: 5 coins a second away
  } cases[] = {{60, false, 0}, {61, true, 305}, {7200, true, 36000}, {3 * 3600, true, 36000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.away) + " s away");
    Decimal before = CurrencyController::GetTotalCoin();
    RestartAfter(c.away);
    ASSERT_EQ(RunSlotManager::Ins->earningPerSec, Decimal(10));
    EXPECT_EQ(Shown("OfflineEarning"), c.dialog);
    EXPECT_EQ(HomeController::Ins->OfflineEarnShow, c.dialog);
    // Coins from laps flown in the 1.2 s after the start are none: a lap takes 5.875 s.
    EXPECT_EQ(CurrencyController::GetTotalCoin() - before, Decimal(c.paid));
    if (c.dialog) {
      EXPECT_EQ(TextOf("OfflineEarning/Panel/Amount/Row/Value"), CoinFormat::FormatCoin(Decimal(c.paid), 2));
      TapUI("ClaimButton");
      Seconds(0.6);
      EXPECT_FALSE(Shown("OfflineEarning"));
      EXPECT_FALSE(HomeController::Ins->OfflineEarnShow);
    }
  }
}

TEST_F(OfflineEarnings, TenRubiesTripleTheAmountAndAResumeWhileOpenOffersNothingMore) {
  OpenWith(kField, 4);
  Seconds(1.0);
  Decimal start = CurrencyController::GetTotalCoin();
  CurrencyController::SetRuby(9);
  RestartAfter(7200);
  ASSERT_TRUE(Shown("OfflineEarning"));
  EXPECT_EQ(CurrencyController::GetTotalCoin() - start, Decimal(36000));
  TapUI("RubyButton");
  EXPECT_EQ(LastTip(), LocalizedUtil::t("NoEnoughDiamonds"));
  EXPECT_EQ(CurrencyController::GetRuby(), 9);
  EXPECT_TRUE(Shown("OfflineEarning"));

  // Paused and resumed two minutes later while the dialog is open: no second dialog.
  HomeController::Ins->OnApplicationPause(true);
  harness.clock.Advance(120);
  HomeController::Ins->OnApplicationPause(false);
  Seconds(0.8);
  EXPECT_EQ(ModMenu::Ins->TopPageGroupCount(), 2u);

  CurrencyController::SetRuby(10);
  Decimal beforeTap = CurrencyController::GetTotalCoin();
  TapUI("RubyButton");
  EXPECT_EQ(LastTip(), LocalizedUtil::t("ThreeOfflineBonus"));
  EXPECT_EQ(CurrencyController::GetTotalCoin() - beforeTap, Decimal(72000));  // 108000 in all
  EXPECT_EQ(CurrencyController::GetRuby(), 0);
  Seconds(0.6);
  EXPECT_FALSE(Shown("OfflineEarning"));
}

TEST_F(OfflineEarnings, AnEmptyRunwayOrTheCloseButtonOfferNothingTwice) {
  OpenWith(Planes(2), 4);
  RestartAfter(600);
  EXPECT_FALSE(Shown("OfflineEarning"));  // nothing flies

  Drag(PixelOfWorld(SlotAt(0)), PixelOfWorld(RunSlotManager::Ins->transform()->position()));
  ASSERT_EQ(RunSlotManager::Ins->numRun, 1);
  RestartAfter(600);
  ASSERT_TRUE(Shown("OfflineEarning"));
  TapUI("CloseButton");  // the base amount is already paid
  Seconds(0.6);
  EXPECT_FALSE(HomeController::Ins->OfflineEarnShow);
  HomeController::Ins->OnApplicationPause(true);
  harness.clock.Advance(300);
  HomeController::Ins->OnApplicationPause(false);
  Seconds(0.8);
  EXPECT_TRUE(Shown("OfflineEarning"));  // the next absence is offered again
}

// A crash right after the payment, or after a while of play, never pays that time again: the stamp
// is stored with the payment and follows the play time.
TEST_F(OfflineEarnings, ACrashAfterThePayOrDuringPlayPaysNoAbsenceTwice) {
  OpenWith(kField, 4);
  Seconds(1.0);
  RestartAfter(7200);
  ASSERT_TRUE(Shown("OfflineEarning"));
  EXPECT_EQ(engine::PlayerPrefs::GetString("TotalCoin"), CurrencyController::GetTotalCoin().ToString());

  Decimal before = CurrencyController::GetTotalCoin();
  CrashRestartAfter(30);
  EXPECT_FALSE(Shown("OfflineEarning"));
  EXPECT_EQ(CurrencyController::GetTotalCoin(), before);

  Seconds(100);  // laps pay for the time played
  before = CurrencyController::GetTotalCoin();
  CrashRestartAfter(20);  // at most one stamp interval and the 20 s are counted: under the minute
  EXPECT_FALSE(Shown("OfflineEarning"));
  EXPECT_EQ(CurrencyController::GetTotalCoin(), before);

  CrashRestartAfter(600);  // a real absence after a crash is paid once
  EXPECT_TRUE(Shown("OfflineEarning"));
  EXPECT_GE(CurrencyController::GetTotalCoin() - before, Decimal(3000));
}

// A doubling the store refuses shows the failure tip and changes nothing; at the coin ceiling the
// doubling offers are not there to take.
TEST_F(OfflineEarnings, ARefusedDoublingChangesNothingAndTheCeilingOffersNone) {
  OpenWith(kField, 4);
  Seconds(1.0);
  CurrencyController::SetRuby(10);
  RestartAfter(7200);
  ASSERT_TRUE(Shown("OfflineEarning"));
  Decimal coins = CurrencyController::GetTotalCoin();
  const std::string path = (dir / "prefs.db").string();
  setenv("AERO_PREFS_FAULT", "fail-from:1", 1);
  ASSERT_TRUE(engine::PlayerPrefs::Open(path));
  unsetenv("AERO_PREFS_FAULT");
  TapUI("RubyButton");
  EXPECT_EQ(LastTip(), LocalizedUtil::t("Purchase_Fail"));
  EXPECT_EQ(CurrencyController::GetRuby(), 10);
  EXPECT_EQ(CurrencyController::GetTotalCoin(), coins);
  Seconds(0.6);
  EXPECT_TRUE(Shown("OfflineEarning"));
  ASSERT_TRUE(engine::PlayerPrefs::Open(path));
  TapUI("ClaimButton");
  Seconds(0.6);

  CurrencyController::SetTotalCoin(Decimal::MaxValue);
  RestartAfter(7200);
  ASSERT_TRUE(Shown("OfflineEarning"));
  EXPECT_TRUE(Shown("OfflineEarning/Panel/ClaimButton"));
  EXPECT_FALSE(Shown("OfflineEarning/Panel/RubyButton"));
  EXPECT_FALSE(Shown("OfflineEarning/Panel/AdButton"));
  engine::GameObject::Find("OfflineEarning")->GetComponent<OfflineEarning>()->RubyClick();
  EXPECT_EQ(CurrencyController::GetRuby(), 10);
  EXPECT_EQ(CurrencyController::GetTotalCoin(), Decimal::MaxValue);
}

// A change of time zone (or of daylight saving) between quit and start moves no absence.
TEST_F(OfflineEarnings, ATimeZoneChangeBetweenTwoStartsPaysOnlyTheTimeAway) {
  OpenWith(kField, 4);
  Seconds(1.0);
  const struct {
    int32_t offset;  // the device's zone at the next start
    double away;
    int64_t paid;
  } cases[] = {{3 * 3600, 20, 0}, {-3 * 3600, 20, 0}, {-3600, 120, 600}, {5 * 3600 + 1800, 90, 450}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " s zone, " + std::to_string(c.away) + " s away");
    Decimal before = CurrencyController::GetTotalCoin();
    engine::World::Get().BroadcastQuit();
    engine::World::Get().Reset();
    ResetGame();
    harness.clock.SetLocalOffsetSeconds(c.offset);
    harness.clock.Advance(c.away);
    Open();
    Seconds(1.2);
    EXPECT_EQ(Shown("OfflineEarning"), c.paid > 0);
    EXPECT_EQ(CurrencyController::GetTotalCoin() - before, Decimal(c.paid));
    if (c.paid > 0) TapUI("ClaimButton");
    Seconds(0.6);
  }
}

// A pause stops the world: no game time, no laps while paused; the resume pays the gap once.
TEST_F(OfflineEarnings, APauseStopsTheFieldAndTheResumePaysTheGapOnce) {
  OpenWith(kField, 4);
  Seconds(2.0);
  Decimal before = CurrencyController::GetTotalCoin();
  engine::App::SetPaused(true);
  double gameTime = engine::Time::time();
  Seconds(62);  // frames go on (the window draws), the clock moves 62 s
  EXPECT_EQ(engine::Time::time(), gameTime);
  EXPECT_EQ(CurrencyController::GetTotalCoin(), before);  // no lap was flown
  engine::App::SetPaused(false);
  Seconds(0.6);
  ASSERT_TRUE(Shown("OfflineEarning"));
  EXPECT_EQ(CurrencyController::GetTotalCoin() - before, Decimal(310));  // 62 s at 5 coins a second
  TapUI("ClaimButton");
  Seconds(5.4);  // 8 s of play in all: one 5.875 s lap at 10 coins a second, in whole coins
  EXPECT_EQ(CurrencyController::GetTotalCoin() - before, Decimal(310 + 58));
}


// A pause while the offline dialog still waits to open keeps the absence owed: the resume pays it
// together with that pause, once.
TEST_F(OfflineEarnings, APauseBeforeTheDialogOpensIsPaidWithTheAbsence) {
  OpenWith(kField, 4);
  Seconds(2.0);
  Decimal before = CurrencyController::GetTotalCoin();
  engine::App::SetPaused(true);
  Seconds(62);
  engine::App::SetPaused(false);
  Seconds(0.2);  // the dialog waits half a second before it opens
  ASSERT_FALSE(Shown("OfflineEarning"));
  engine::App::SetPaused(true);
  Seconds(100);
  engine::App::SetPaused(false);
  Seconds(0.6);
  ASSERT_TRUE(Shown("OfflineEarning"));
  EXPECT_EQ(CurrencyController::GetTotalCoin() - before, Decimal(810));  // 162 s at 5 coins a second
  TapUI("ClaimButton");
  Seconds(0.6);
  EXPECT_FALSE(Shown("OfflineEarning")) << "paid once";
}

}  // namespace
