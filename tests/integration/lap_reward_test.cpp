// What a finished lap shows: "+amount" over the finish line, one label however many laps finish
// while it shows, and coins that fly to the coin counter, never more than a handful at once.
#include <gtest/gtest.h>

#include "home_fixture.h"
#include "engine/ui/text.h"
#include "game/screens/home_controller.h"
#include "game/screens/lap_reward.h"

namespace {

using namespace game;

class LapRewardTest : public HomeFixture {};

TEST_F(LapRewardTest, OneLabelAddsTheLapsAndTheCoinsReachTheCounter) {
  Open();
  HomeController* home = HomeController::Ins;
  ASSERT_TRUE(home && home->coinIcon);
  auto* layer = dynamic_cast<engine::RectTransform*>(home->transform());
  const engine::Vec3 finish{2, 7, 0};
  LapReward::Show(finish, platform::Decimal(1200), home->coinIcon.get(), layer);
  ASSERT_TRUE(LapReward::Label());
  EXPECT_EQ(LapReward::Label()->GetText(), "+1.20K");
  EXPECT_EQ(LapReward::CoinsInFlight(), 4);
  Seconds(0.3);
  LapReward::Show(finish, platform::Decimal(1800), home->coinIcon.get(), layer);
  EXPECT_EQ(LapReward::Label()->GetText(), "+3.00K");
  EXPECT_EQ(layer->gameObject()->GetComponentsInChildren<LapReward>().size(), 1u);
  // A burst of laps: the coins in flight stay capped.
  for (int i = 0; i < 10; ++i) LapReward::Show(finish, platform::Decimal(1000), home->coinIcon.get(), layer);
  EXPECT_EQ(LapReward::CoinsInFlight(), LapReward::kMaxCoinsInFlight);
  EXPECT_EQ(LapReward::Label()->GetText(), "+13.00K");

  // The first coins arrive: the counter pops, then settles.
  Seconds(0.7);
  EXPECT_LT(LapReward::CoinsInFlight(), LapReward::kMaxCoinsInFlight);
  Seconds(1.5);
  EXPECT_EQ(LapReward::CoinsInFlight(), 0);
  EXPECT_EQ(LapReward::Label(), nullptr);
  EXPECT_FLOAT_EQ(home->coinIcon->localScale().x, 1.f);
  // A lap after that starts a label of its own, with the coins that flew before.
  LapReward::Show(finish, platform::Decimal(5), home->coinIcon.get(), layer);
  EXPECT_EQ(LapReward::Label()->GetText(), "+5");
  EXPECT_EQ(LapReward::CoinsInFlight(), LapReward::kCoinsPerLap);
  EXPECT_EQ(LapReward::CoinsMade(layer), LapReward::kMaxCoinsInFlight);
}

}  // namespace
