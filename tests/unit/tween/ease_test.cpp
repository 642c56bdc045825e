/*
 * Checks the easing formulas and the keyframe curves as pure functions of time, with no tween or
 * scene running. Single points are compared with values worked out from the formulas, and the ends
 * and peaks of whole curves are then checked for the shape that callers rely on.
 */
#include <gtest/gtest.h>

#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

using engine::Ease;
using engine::EaseValue;

TEST(EaseTest, KnownValues) {
  // The values can be worked out by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InCirc at 0.6 is
  // 1 - sqrt(1 - 0.36) = 0.2, and InExpo at 0.5 is 2^-5 = 0.03125.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},    {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InCirc, 0.6f, 0.2f},        {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::Unset, 0.5f, 0.75f},        // the default ease is OutQuad
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseRunsFromZeroToOneAndPunchReturnsToZero) {
  // The loop counts through the enumerators, so their values from Linear to Spring have to stay
  // consecutive. An ease added between them is tested too and has to end at 1. Punch ends at 0 and
  // is therefore checked apart.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::Spring); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5f) << i;
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5f) << i;
  }
  EXPECT_EQ(EaseValue(Ease::Punch, 0), 0);
  EXPECT_EQ(EaseValue(Ease::Punch, 1), 0);
  EXPECT_GT(EaseValue(Ease::Punch, 0.05f), 0.3f);
}

// Peaks are sought over 99 inner points, as these curves pass 1 before they settle on it. Code
// that uses them must not assume a result between 0 and 1.
TEST(EaseTest, OvershootingEasesLeaveTheRange) {
  float backPeak = 0, elasticPeak = 0, springPeak = 0;
  for (int i = 1; i < 100; ++i) {
    float t = i / 100.f;
    backPeak = std::max(backPeak, EaseValue(Ease::OutBack, t));
    elasticPeak = std::max(elasticPeak, EaseValue(Ease::OutElastic, t));
    springPeak = std::max(springPeak, EaseValue(Ease::Spring, t));
  }
  EXPECT_NEAR(backPeak, 1.1, 0.01);  // the classic 10 % overshoot
  EXPECT_GT(elasticPeak, 1.3f);
  EXPECT_GT(springPeak, 1.0f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.5f, 3.f), EaseValue(Ease::OutBack, 0.5f));  // more overshoot
}

TEST(AnimationCurveTest, HermiteSegmentsAndClamping) {
  auto line = engine::AnimationCurve::Linear(0, 0, 1, 2);
  EXPECT_NEAR(line.Evaluate(0.25f), 0.5f, 1e-6f);
  // With flat ends the curve is 3t^2 - 2t^3, which at 0.25 gives 0.1875 - 0.03125 = 0.15625.
  // Outside the keys the nearest end value holds.
  auto smooth = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_EQ(smooth.Evaluate(-1), 0);
  EXPECT_EQ(smooth.Evaluate(2), 1);
  engine::AnimationCurve up;
  up.AddKey({1, 5, 0, 0});
  up.AddKey({0, 1, 0, 0});  // out of order: kept sorted
  // Both tangents are flat, so halfway between the values 1 and 5 the curve is at 3. A curve
  // without keys gives 0.
  EXPECT_NEAR(up.Evaluate(0.5f), 3, 1e-6f);
  EXPECT_EQ(engine::AnimationCurve().Evaluate(0.5f), 0);
}
