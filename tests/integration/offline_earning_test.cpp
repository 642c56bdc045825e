// Offline earnings on the real home screen across restarts on the same store: when the dialog opens,
// what it pays at once (capped at two hours), and the ruby triple.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
