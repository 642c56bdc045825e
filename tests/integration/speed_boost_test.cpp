// The speed boost from the home screen: the button's countdown, the dialog's timer, bar and needle,
// and the purchase with its extension rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "feature_fixture.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/speed_button.h"
#include "game/screens/speed_x2_dialog.h"
#include "game/core/time_util.h"

namespace {

using namespace game;

class SpeedBoost : public FeatureFixture {
 protected:
  void OpenDialog() {
    TapUI("SpeedButton");
    Seconds(1.2);  // the needle's slow turn
    ASSERT_TRUE(Shown("SpeedX2Dialog"));
  }
  static SpeedX2Dialog* Dialog() { return Get("SpeedX2Dialog")->GetComponent<SpeedX2Dialog>(); }
  static float Needle() {
    float a = Dialog()->pointer->localRotation();
    return std::remainder(a, 360.f);
  }
};

TEST(SpeedTimeFormat, SwitchesToHoursAtAnHourAndCountsHoursOnPastADay) {
  EXPECT_EQ(SpeedButton::FormatTime(150), "02:30");
  EXPECT_EQ(SpeedButton::FormatTime(3599), "59:59");
  EXPECT_EQ(SpeedButton::FormatTime(3600), "01:00:00");
  EXPECT_EQ(SpeedButton::FormatTime(3700), "01:01:40");
  EXPECT_EQ(SpeedButton::FormatTime(86399), "23:59:59");
  EXPECT_EQ(SpeedButton::FormatTime(97200 + 61), "27:01:01");
}

TEST_F(SpeedBoost, IdleButtonAndDialogKeepTheirRestingLook) {
  OpenWith(Planes(2), 4);
  EXPECT_TRUE(Shown("SpeedButton/Idle"));
  EXPECT_FALSE(Shown("SpeedButton/TimePill"));
  OpenDialog();
  EXPECT_EQ(TextOf("SpeedX2Dialog/Panel/TimerBack/Timer"), "00:00");
  EXPECT_EQ(Dialog()->progress->sizeDelta().x, 0.f);
  EXPECT_NEAR(Needle(), 90.f, 0.01f);
}

TEST_F(SpeedBoost, PurchasesExtendWhatIsLeftAndThirtyRubiesAreEnough) {
  OpenWith(Planes(2), 4);
  CurrencyController::SetRuby(29);
  OpenDialog();
  TapUI("RubyButton");
  EXPECT_EQ(LastTip(), LocalizedUtil::t("NoEnoughDiamonds"));
  EXPECT_EQ(Utils::GetSpeedX2Time(), 0);

  // Long over: 150 s from now.
  CurrencyController::SetRuby(60);
  Utils::SetSpeedX2Time(TimeUtil::Timestamp() - 10000);
  int64_t now = TimeUtil::Timestamp();
  TapUI("RubyButton");
  EXPECT_EQ(Utils::GetSpeedX2Time(), now + 150);
  EXPECT_EQ(CurrencyController::GetRuby(), 30);
  EXPECT_TRUE(Shown("SpeedButton/TimePill"));  // the button shows the boost at once
  EXPECT_EQ(TextOf("SpeedButton/TimePill/Time"), "02:30");
  EXPECT_EQ(TextOf("SpeedX2Dialog/Panel/TimerBack/Timer"), "02:30");

  // 40 s left: 190 s from now, and the last 30 rubies go.
  Utils::SetSpeedX2Time(TimeUtil::Timestamp() + 40);
  now = TimeUtil::Timestamp();
  TapUI("RubyButton");
  EXPECT_EQ(Utils::GetSpeedX2Time(), now + 190);
  EXPECT_EQ(CurrencyController::GetRuby(), 0);
}

TEST_F(SpeedBoost, TimerBarAndNeedleFollowTheTimeLeft) {
  OpenWith(Planes(2), 4);
  Utils::SetSpeedX2Time(TimeUtil::Timestamp() + 3600);
  EXPECT_EQ(TextOf("SpeedButton/TimePill/Time"), "01:00:00");
  OpenDialog();  // 1.2 s later: 3599 s... left
  EXPECT_EQ(TextOf("SpeedX2Dialog/Panel/TimerBack/Timer"), "59:59");
  EXPECT_EQ(TextOf("SpeedButton/TimePill/Time"), "59:59");
  EXPECT_EQ(Dialog()->progress->sizeDelta().x, 890.f);  // full from 20 minutes
  EXPECT_EQ(Dialog()->progress->sizeDelta().y, 40.f);
  EXPECT_NEAR(Needle(), -90.f, 0.01f);

  // Ten minutes left: half the bar, the needle straight up.
  Utils::SetSpeedX2Time(TimeUtil::Timestamp() + 601);
  Seconds(1.5);
  EXPECT_NEAR(Dialog()->progress->sizeDelta().x, 445.f, 1.f);
  EXPECT_NEAR(Needle(), 0.f, 0.5f);

  // The end: the button hides its timer at 0 s left, the dialog shows 00:00 and stops.
  Utils::SetSpeedX2Time(TimeUtil::Timestamp() + 2);
  Seconds(2.05);
  EXPECT_FALSE(Shown("SpeedButton/TimePill"));
  EXPECT_TRUE(Shown("SpeedButton/Idle"));
  Seconds(1.5);
  EXPECT_EQ(TextOf("SpeedX2Dialog/Panel/TimerBack/Timer"), "00:00");
  EXPECT_EQ(Dialog()->progress->sizeDelta().x, 0.f);
}

TEST_F(SpeedBoost, TheBoostSurvivesARestart) {
  OpenWith(Planes(2), 4);
  Utils::SetSpeedX2Time(TimeUtil::Timestamp() + 500);
  engine::World::Get().BroadcastQuit();
  engine::World::Get().Reset();
  ResetGame();
  harness.clock.Advance(100);
  Open();
  EXPECT_EQ(TextOf("SpeedButton/TimePill/Time"), "06:40");
}

}  // namespace
