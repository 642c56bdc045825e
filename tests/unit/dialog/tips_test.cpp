#include <gtest/gtest.h>

#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/u_resources.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/wait_tip.h"
#include "tests/unit/dialog/dialog_fixture.h"

namespace dialog_test {
namespace {

constexpr float kFrame = 1.f / 60.f;

class TipTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    engine::Tweens::Install();
  }
  static bool Visible(const engine::GameObject* g, const engine::CanvasGroup* group) {
    return g->activeInHierarchy() && group->alpha > 0.001f;
  }
};

TEST_F(TipTest, ASecondTipReplacesTheFirstAndStartsItsFadeAgain) {
  game::CommonTip::Show("First");
  game::CommonTip* tip = game::CommonTip::Ins;
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->gameObject()->transform()->parent(), menu->transform());  // under "Canvas"
  harness.StepSeconds(1.0, kFrame);
  EXPECT_NEAR(tip->CanvasGroup->alpha, 1.f, 1e-4f);

  menu->Overlay({"Test/A"});  // a dialog opened meanwhile does not hide the next tip
  game::CommonTip::Show("Second");
  EXPECT_EQ(game::CommonTip::Ins, tip);
  EXPECT_EQ(tip->Content->text, "Second");
  EXPECT_EQ(tip->CanvasGroup->alpha, 0.f);
  EXPECT_EQ(tip->transform()->GetSiblingIndex(), menu->transform()->childCount() - 1);

  // The first tip's end (2 s after it began) passes without effect; the second runs its full 2 s.
  harness.StepSeconds(0.1, kFrame);
  EXPECT_GT(tip->CanvasGroup->alpha, 0.f);
  EXPECT_LT(tip->CanvasGroup->alpha, 1.f);
  harness.StepSeconds(1.8, kFrame);
  EXPECT_TRUE(tip->gameObject()->activeSelf());
  EXPECT_GT(tip->CanvasGroup->alpha, 0.f);
  harness.StepSeconds(0.2, kFrame);
  EXPECT_FALSE(tip->gameObject()->activeSelf());

  // Kept for the next tip.
  game::CommonTip::Show("Third");
  EXPECT_EQ(game::CommonTip::Ins, tip);
  EXPECT_TRUE(tip->gameObject()->activeSelf());
}

TEST_F(TipTest, WaitTipShownAndHiddenWithinASecondIsNeverVisible) {
  game::UResources::Instantiate("UI/WaitTip", menu->transform());
  game::WaitTip* wait = game::WaitTip::Ins;
  ASSERT_NE(wait, nullptr);
  EXPECT_FALSE(wait->gameObject()->activeSelf());
  engine::Time::SetTimeScale(0.01f);  // the delay runs on real time

  game::WaitTip::Show();
  for (int i = 0; i < 57; ++i) {  // 0.95 s
    harness.Step(kFrame);
    ASSERT_FALSE(Visible(wait->gameObject(), wait->CanvasGroup)) << "frame " << i;
  }
  game::WaitTip::Hide();
  for (int i = 0; i < 120; ++i) {
    harness.Step(kFrame);
    ASSERT_FALSE(Visible(wait->gameObject(), wait->CanvasGroup)) << "frame " << i;
  }
  EXPECT_FALSE(wait->gameObject()->activeSelf());

  // Left showing, it appears after one second of real time and is opaque 0.1 s later.
  game::WaitTip::Show();
  harness.StepSeconds(0.98, kFrame);
  EXPECT_FALSE(Visible(wait->gameObject(), wait->CanvasGroup));
  harness.StepSeconds(0.2, kFrame);
  EXPECT_TRUE(wait->gameObject()->activeInHierarchy());
  EXPECT_NEAR(wait->CanvasGroup->alpha, 1.f, 1e-4f);

  // Hidden again: transparent, so the next Show starts from nothing.
  game::WaitTip::Hide();
  EXPECT_EQ(wait->CanvasGroup->alpha, 0.f);
  engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace dialog_test
