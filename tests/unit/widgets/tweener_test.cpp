// Tween components: timing, ease types, styles, delays, time scale, finishing and the press effects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/test_harness.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/sprite_renderer.h"
#include "game/widgets/button_effects.h"
#include "game/widgets/sprite_frame_anim.h"
#include "game/widgets/tween_colors.h"
#include "game/widgets/tween_transforms.h"
#include "game/widgets/tween_values.h"

namespace {

using game::EaseType;
using game::TweenerBase;

// Runs the tween components, the press effects and the sprite frame player on simulated time in
// 0.01 s steps, and reads the values they write to their targets. Timings are chosen to land
// between events or safely past them, and most checks on a moving value allow a tolerance for the
// step size. The time scale is global, so the tween fixture sets it back to 1 after each test.
// Components take their fields before the first step, since several of them act on those fields
// when they start.
class TweenerTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Time::SetTimeScale(1); }
  engine::GameObject* Make() { return engine::CreateUIObject("Target"); }
  void Run(double seconds) { h.StepSeconds(seconds, 0.01f); }
  engine::TestHarness h;
};

TEST_F(TweenerTest, EaseTableEndsAndShapes) {
  for (int i = 0; i < game::kEaseTypeCount; ++i) {
    auto e = static_cast<EaseType>(i);
    EXPECT_NEAR(game::Ease(e, 0), 0, 1e-4f) << i;
    // Punch swings around zero and comes back to it, so it is the one curve that does not end at
    // 1.
    EXPECT_NEAR(game::Ease(e, 1), e == EaseType::punch ? 0 : 1, 1e-3f) << i;
  }
  // Pins the number itself: adding or removing an ease type before `linear` would shift it and
  // fail here.
  EXPECT_EQ(static_cast<int>(EaseType::linear), 21);
  EXPECT_FLOAT_EQ(game::Ease(EaseType::linear, 0.3f), 0.3f);
  // Worked values: 0.5² = 0.25 going in, 1 - 0.5² = 0.75 going out, and 4 x 0.25³ = 0.0625 in the
  // first half of the cubic.
  EXPECT_FLOAT_EQ(game::Ease(EaseType::easeInQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(game::Ease(EaseType::easeOutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(game::Ease(EaseType::easeInOutCubic, 0.25f), 0.0625f);
  EXPECT_LT(game::Ease(EaseType::easeInBack, 0.2f), 0) << "back eases pull away first";
  EXPECT_GT(game::Ease(EaseType::easeOutBack, 0.8f), 1);
  EXPECT_NE(game::Ease(EaseType::punch, 0.1f), 0);
}

TEST_F(TweenerTest, OnceWithDelayFinishesAndDisables) {
  auto* go = Make();
  auto* t = go->AddComponent<game::TweenPosition>();
  t->from = {0, 0, 0};
  t->to = {100, 0, 0};
  t->duration = 0.5f;
  t->delay = 0.2f;
  t->easeType = EaseType::easeInQuad;
  int finished = 0;
  t->AddOnFinished([&] { ++finished; });
  Run(0.19);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0) << "nothing moves during the delay";
  Run(0.25);  // about 0.25 s into the tween: half way, eased to a quarter
  // 0.44 s minus the 0.2 s delay is 0.24 s of 0.5 s, a factor of 0.48. Squared that is about 0.23,
  // so x is near 23.
  EXPECT_NEAR(go->transform()->localPosition().x, 25, 4);
  Run(0.3);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 100);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t->enabled());
  // A finished tween is disabled, so more time must not report the end a second time.
  Run(0.5);
  EXPECT_EQ(finished, 1);

  // Reverse play runs back to `from`.
  t->delay = 0;
  t->PlayReverse();
  EXPECT_EQ(t->direction(), -1);
  Run(0.6);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenerTest, LoopAndPingPongStyles) {
  auto* a = Make();
  auto* loop = a->AddComponent<game::TweenScale>();
  loop->from = {1, 1, 1};
  loop->to = {2, 2, 2};
  loop->style = TweenerBase::Style::Loop;
  auto* b = Make();
  // Added before the Graphic it fades, so the tween must look for its target later than the moment
  // it is added.
  auto* ping = b->AddComponent<game::TweenAlpha>();
  b->AddComponent<engine::Graphic>();
  ping->from = 0;
  ping->to = 1;
  ping->style = TweenerBase::Style::PingPong;
  // Neither tween sets a duration and one pass takes 1 s. At 1.25 s the loop has wrapped to 0.25,
  // while the ping-pong has turned back to 2 - 1.25 = 0.75.
  Run(1.25);
  EXPECT_NEAR(loop->tweenFactor(), 0.25f, 0.02f);
  EXPECT_NEAR(a->transform()->localScale().x, 1.25f, 0.02f);
  EXPECT_NEAR(ping->tweenFactor(), 0.75f, 0.02f) << "reflected at 1";
  EXPECT_EQ(ping->direction(), -1);
  EXPECT_NEAR(b->GetComponent<engine::Graphic>()->color.a, 0.75f, 0.02f);
  Run(1.0);
  EXPECT_NEAR(ping->tweenFactor(), 0.25f, 0.02f) << "reflected at 0 and going up again";
  EXPECT_EQ(ping->direction(), 1);
  EXPECT_TRUE(loop->enabled() && ping->enabled()) << "repeating styles never finish";
}

TEST_F(TweenerTest, TimeScaleAndZeroDuration) {
  // The game clock stands still while the harness goes on stepping. Only the second tween clears
  // ignoreTimeScale, so it is the only one that stays at its start.
  engine::Time::SetTimeScale(0);
  auto* go = Make();
  auto* unscaled = go->AddComponent<game::TweenWidth>();
  unscaled->from = 100;
  unscaled->to = 200;
  unscaled->duration = 1;
  auto* other = Make();
  auto* scaled = other->AddComponent<game::TweenHeight>();
  scaled->from = 100;
  scaled->to = 200;
  scaled->ignoreTimeScale = false;
  Run(0.5);
  auto* r = static_cast<engine::RectTransform*>(go->transform());
  EXPECT_NEAR(r->size().x, 150, 2) << "ignores the paused game clock";
  EXPECT_NEAR(scaled->tweenFactor(), 0, 1e-6f) << "follows the game clock";

  // Begin with no duration jumps to the end at once.
  auto* c = game::TweenScale::Begin(Make(), 0, {3, 3, 3});
  EXPECT_FALSE(c->enabled());
  EXPECT_FLOAT_EQ(c->transform()->localScale().x, 3);
}

TEST_F(TweenerTest, BeginStartsFromTheCurrentValueAndResetRewinds) {
  auto* go = Make();
  go->transform()->SetLocalPosition({10, 0, 0});
  auto* t = game::TweenPosition::Begin(go, 1, {20, 0, 0});
  EXPECT_EQ(t->from, engine::Vec3(10, 0, 0));
  Run(0.5);
  EXPECT_NEAR(go->transform()->localPosition().x, 15, 0.2f);
  // Begin again reuses the component, from where it is now.
  auto* again = game::TweenPosition::Begin(go, 1, {0, 0, 0});
  EXPECT_EQ(again, t);
  EXPECT_NEAR(t->from.x, 15, 0.2f);
  t->ResetToBeginning();
  EXPECT_NEAR(go->transform()->localPosition().x, t->from.x, 1e-4f);
  EXPECT_EQ(go->GetComponents<game::TweenPosition>().size(), 1u);
}

TEST_F(TweenerTest, PressEffectScalesAndRestoresOnDisable) {
  auto* button = Make();
  auto* fx = button->AddComponent<game::UIButtonScale>();
  // Lets the effect start before it is pressed, while the object still has its resting scale.
  h.Step(0.01f);
  engine::PointerEventData e;
  fx->OnPointerDown(e);
  Run(0.2);
  EXPECT_NEAR(button->transform()->localScale().x, 0.95f, 1e-4f);
  fx->OnPointerUp(e);
  // Stops part of the way back to 1, so that disabling has an unfinished tween to cut short.
  Run(0.05);
  float mid = button->transform()->localScale().x;
  EXPECT_GT(mid, 0.95f);
  EXPECT_LT(mid, 1.f);
  // Disabling writes the start scale at once and stops the helper tween as well; otherwise the
  // button could stay stuck at a size in between.
  fx->SetEnabled(false);
  EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1) << "disabling puts the start value back";
  EXPECT_FALSE(button->GetComponent<game::TweenScale>()->enabled());

  auto* moving = Make();
  auto* off = moving->AddComponent<game::UIButtonOffset>();
  h.Step(0.01f);
  off->OnPointerDown(e);
  Run(0.3);
  // The object rested at the origin, so its position equals the press offset.
  EXPECT_EQ(moving->transform()->localPosition(), engine::Vec3(2, -2, 0));
}

}  // namespace

namespace {

class FrameAnimTest : public ::testing::Test {
 protected:
  engine::TestHarness h;
};

TEST_F(FrameAnimTest, LoopsWithAColdPauseAndPlaysOnceToTheLastFrame) {
  auto* go = engine::GameObject::Create("Anim");
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  auto* a = go->AddComponent<game::SpriteFrameAnim>();
  for (const char* n : {"f0", "f1", "f2"}) a->sprite_frames.push_back(engine::Sprite::Placeholder(n));
  // Set before the first step, because the player looks at play_onload when it starts.
  a->play_onload = true;
  a->is_loop = true;
  a->ColdTime = 0.2f;
  h.Step(0.01f);
  EXPECT_TRUE(a->is_playing);
  EXPECT_EQ(r->sprite->name(), "f0");
  // About 0.15 s have passed, which falls in the second frame.
  h.StepSeconds(0.14, 0.01f);
  EXPECT_EQ(r->sprite->name(), "f1");
  h.StepSeconds(0.17, 0.01f);  // past the third frame: back to the first and pausing
  EXPECT_EQ(r->sprite->name(), "f0");
  EXPECT_GT(a->_coldTime, 0);
  // The 0.2 s pause began after the third frame, a little before the 0.32 s mark, so 0.15 s more
  // does not use it up.
  h.StepSeconds(0.15, 0.01f);
  EXPECT_EQ(r->sprite->name(), "f0") << "still in the pause between loops";

  // Called during the pause, it starts a fresh single run. 0.5 s is more than the three frames
  // need, and the end sets played_time back to 0.
  a->play_once();
  h.StepSeconds(0.5, 0.01f);
  EXPECT_FALSE(a->is_playing);
  EXPECT_EQ(r->sprite->name(), "f2") << "the last frame stays";
  EXPECT_FLOAT_EQ(a->played_time, 0);
}

TEST_F(FrameAnimTest, OneFrameNeverPlays) {
  auto* go = engine::GameObject::Create("Anim");
  go->AddComponent<engine::SpriteRenderer>();
  auto* a = go->AddComponent<game::SpriteFrameAnim>();
  a->sprite_frames.push_back(engine::Sprite::Placeholder("only"));
  a->play_onload = true;
  h.Step(0.01f);
  EXPECT_FALSE(a->is_playing);
  // Explicit play calls are refused as well, not just the automatic start. The frame index stays
  // at -1, meaning that no frame was ever shown.
  a->play_loop();
  a->play_once();
  h.StepSeconds(0.3, 0.01f);
  EXPECT_FALSE(a->is_playing);
  EXPECT_EQ(a->currentFrame(), -1);
}

}  // namespace
