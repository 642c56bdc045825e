/*
 * Checks tweens that drive a transform along a path, or a rect's size and anchored position, by
 * stepping a manual clock and reading the result at chosen moments. Linear easing makes each
 * expected value plain proportion of time.
 */
#include <gtest/gtest.h>

#include "engine/tween/path_tween.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_tweens.h"
#include "tween_fixture.h"

using namespace engine;

// With Up the object's y axis leads, so travel along +x needs -90 degrees; with Right its x axis
// leads and the same travel needs 0.
TEST_F(TweenTest, PathMovesAtEvenSpeedFacingAlongIt) {
  struct Case {
    PathFacing facing;
    float alongX, alongY;
  } cases[] = {{PathFacing::Up, -90, 0}, {PathFacing::Right, 0, 90}};
  for (const Case& c : cases) {
    t->SetPosition({0, 0, 0});
    t->SetRotation(0);
    // Corners (2,0) and (2,2): 4 units in 4 s.
    DOPath(t, {{2, 0, 0}, {2, 2, 0}}, 4, {.facing = c.facing}).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Run(1);
    EXPECT_NEAR(t->position().x, 1, 1e-4f);
    EXPECT_NEAR(DeltaAngle(c.alongX, t->rotation()), 0, 1e-3f);
    // Three of four units are covered: two along x, then one up y.
    Run(2);
    EXPECT_NEAR(t->position().x, 2, 1e-4f);
    EXPECT_NEAR(t->position().y, 1, 1e-4f);
    EXPECT_NEAR(DeltaAngle(c.alongY, t->rotation()), 0, 1e-3f);
    Run(2);  // 5 s: on the way back, down the second leg
    EXPECT_NEAR(t->position().y, 1, 1e-4f);
    EXPECT_NEAR(DeltaAngle(c.alongY + 180, t->rotation()), 0, 1e-3f);
    // At 8 s both loops have ended, so the next case starts with no tween moving the object.
    Run(3);
    EXPECT_NEAR(t->position().x, 0, 1e-4f);
  }
}

TEST_F(TweenTest, SpeedBasedReturnAndCurvedClosedLap) {
  // Straight back to the slot at 20 units per second.
  t->SetPosition({0, 0, 0});
  // Being speed based, 20 is units per second, so 10 units take 0.5 s.
  Tween back = DOPath(t, {{0, 10, 0}}, 20, {.facing = PathFacing::Up}).SetSpeedBased().SetEase(Ease::Linear);
  Run(0.25f);
  EXPECT_NEAR(t->position().y, 5, 1e-4f);
  EXPECT_NEAR(DeltaAngle(0, t->rotation()), 0, 1e-3f);
  Run(0.25f);
  EXPECT_FALSE(back.IsActive());

  // A closed Catmull-Rom lap goes through its waypoints and ends at its start.
  t->SetPosition({0, 0, 0});
  float nearest = 1e9f;
  DOPath(t, {{4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 2,
         {.type = PathType::CatmullRom, .facing = PathFacing::Up, .closed = true})
      .SetEase(Ease::Linear)
      .OnUpdate([&] { nearest = std::min(nearest, Vec3::Distance(t->position(), {4, 4, 0})); });
  // Small frames make the samples dense enough for the 0.1 check: the lap is at least 16 units in
  // 2 s, about a unit per fixture frame.
  h.Step(1.f / 64, 128);
  EXPECT_LT(nearest, 0.1f);
  EXPECT_NEAR(t->position().x, 0, 1e-3f);
  EXPECT_NEAR(t->position().y, 0, 1e-3f);
}

TEST_F(TweenTest, RectTransformSizeAndAnchoredPosition) {
  auto* ui = CreateUIObject("Panel");
  auto* rt = static_cast<RectTransform*>(ui->transform());
  rt->SetSizeDelta({100, 100});
  DOSizeDelta(rt, {300, 200}, 1).SetEase(Ease::Linear);
  DOAnchorPosY(rt, 40, 1).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_NEAR(rt->sizeDelta().x, 200, 1e-3f);
  EXPECT_NEAR(rt->sizeDelta().y, 150, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 20, 1e-3f);
}
