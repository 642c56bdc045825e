/*
 * Exercises the tween engine through its public handles: start values, easing, loops, delays, time
 * scale, kills, callbacks, rotations and recycling. A test creates tweens, advances simulated
 * frames and compares the target's values or the recorded callbacks. Tweens live in global state,
 * so the fixture kills them around each test, and tests that run several cases let one tween end
 * before starting the next on the same property.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

using namespace engine;

namespace {
void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(TweenTest, MoveReadsItsStartWhenItStartsAndFollowsTheEase) {
  Tween a = DOMove(t, {4, 0, 0}, 1);  // default ease OutQuad
  t->SetPosition({2, 0, 0});          // moved before the tween's first step: that is the start
  Run(0.5f);
  // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, so x is 3.5. A start captured at creation
  // would have given 3.
  EXPECT_NEAR(t->position().x, 2 + 2 * 0.75f, 1e-4f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(t->position().x, 4);
  EXPECT_FALSE(a.IsActive());  // finished and killed

  DOLocalMoveY(t, 3, 1).SetEase(Ease::Linear);
  Run(0.25f);
  ExpectVec(t->localPosition(), {4, 0.75f, 0});
}

// At 1.25 s the second loop is a quarter done: Restart gives 0.25, Yoyo runs backwards and gives
// 0.75. Incremental starts its second loop from 1, so 1.5 s gives 1.5.
TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
  struct Case {
    LoopType type;
    float at, expected;
  } cases[] = {{LoopType::Restart, 1.25f, 0.25f}, {LoopType::Yoyo, 1.25f, 0.75f},
               {LoopType::Yoyo, 2.5f, 0.5f},      {LoopType::Incremental, 1.5f, 1.5f}};
  for (const Case& c : cases) {
    t->SetLocalPosition({});
    int steps = 0, completes = 0;
    DOLocalMoveX(t, 1, 1).SetEase(Ease::Linear).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
      ++completes;
    });
    Run(c.at);
    EXPECT_NEAR(t->localPosition().x, c.expected, 1e-4f) << static_cast<int>(c.type) << " at " << c.at;
    // Goes half a second past the 3 s end, so a surplus step or completion callback would be
    // counted too.
    Run(3.5f - c.at);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, EndlessYoyoPulseStaysExactOverManyLoops) {
  t->SetLocalScale({1, 1, 1});
  // A loop count of -1 never ends. Loop number 4000, counted from zero, is even and so runs
  // forward, and halfway from 1 to 0.8 is 0.9.
  DOScale(t, {0.8f, 0.8f, 1}, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Run(1000.125f);  // 4000 loops and a half-way point into a forward loop
  EXPECT_NEAR(t->localScale().x, 0.9f, 1e-3f);
  EXPECT_TRUE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, DelayThenSpeedBasedDuration) {
  // Here 5 is a speed: 10 units take 2 s, and the 0.5 s delay comes on top without being part of
  // Duration().
  Tween a = DOMoveX(t, 10, 5).SetSpeedBased().SetEase(Ease::Linear).SetDelay(0.5f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(t->position().x, 0);
  Run(1);
  EXPECT_NEAR(t->position().x, 5, 1e-4f);
  EXPECT_FLOAT_EQ(a.Duration(), 2);
  Run(1);
  EXPECT_FLOAT_EQ(t->position().x, 10);
  EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenTest, GameTimeStopsAtScaleZeroUnscaledGoesOn) {
  Time::SetTimeScale(0);
  float game = 0, real = 0;
  Tweens::To<float>(nullptr, [&] { return game; }, [&](float v) { game = v; }, 1.f, 1).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on unscaled time, while the one above follows the game's time
  // scale.
  Tweens::To<float>(nullptr, [&] { return real; }, [&](float v) { real = v; }, 1.f, 1)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  Run(0.5f);
  EXPECT_EQ(game, 0);
  EXPECT_NEAR(real, 0.5f, 1e-5f);
  Time::SetTimeScale(0.5f);
  Run(0.5f);
  // Only the second half second counts for the scaled tween, at half rate: 0.5 * 0.5 = 0.25. The
  // unscaled one has had the full second.
  EXPECT_NEAR(game, 0.25f, 1e-5f);
  EXPECT_NEAR(real, 1, 1e-5f);
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  std::vector<std::string> log;
  Tween a = DOMoveX(t, 8, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a.complete"); }).OnKill([&] {
    log.push_back("a.kill");
  });
  Run(0.25f);
  // A plain kill leaves the value where it was, 8 * 0.25 = 2, and raises the kill callback but not
  // the completion.
  a.Kill();
  Run(0.25f);
  EXPECT_FLOAT_EQ(t->position().x, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.kill"}));
  EXPECT_FALSE(a.IsActive());

  log.clear();
  Tween b = DOMoveY(t, 8, 1).OnComplete([&] { log.push_back("b.complete"); }).OnKill([&] { log.push_back("b.kill"); });
  Run(0.25f);
  // Killing with completion first jumps to the end value and reports completion, then the kill.
  // The count is 1 because the earlier x tween on this target is already gone.
  EXPECT_EQ(Tweens::Kill(t, true), 1);
  EXPECT_FLOAT_EQ(t->position().y, 8);
  EXPECT_EQ(log, (std::vector<std::string>{"b.complete", "b.kill"}));
  EXPECT_FALSE(b.IsActive());

  DOMoveX(t, 0, 1);
  DOMoveY(t, 0, 1).SetLoops(-1);
  // The endless tween counts like the finite one.
  EXPECT_EQ(Tweens::KillAll(), 2);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetIsNeverWrittenAgain) {
  struct Fader : Component {
    float alpha = 1;
  };
  auto* fader = go->AddComponent<Fader>();
  int writes = 0;
  bool completed = false;
  Tween a = Tweens::To<float>(
                fader, [fader] { return fader->alpha; },
                [fader, &writes](float v) {
                  ++writes;
                  fader->alpha = v;
                },
                0.f, 1)
                .OnComplete([&] { completed = true; });
  Run(0.25f);
  EXPECT_GT(writes, 0);
  Destroy(go);
  Run(0.125f);  // the object goes at the end of this frame
  // The count is taken after the object has gone; the second that follows runs past the tween's
  // planned end, so a late write or completion would show.
  int before = writes;
  Run(1);
  EXPECT_EQ(writes, before);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(a.IsActive());
  a.Kill(true);  // harmless on a dead handle

  // Inside a sequence the dead target's tween goes quiet while the rest plays on.
  auto* other = GameObject::Create("Other");
  auto* gone = other->AddComponent<Fader>();
  Transform* keeper = GameObject::Create("Keeper")->transform();
  int goneWrites = 0;
  bool seqDone = false;
  Sequence s = Tweens::Sequence();
  s.Append(Tweens::To<float>(
               gone, [gone] { return gone->alpha; }, [&goneWrites](float) { ++goneWrites; }, 0.f, 1))
      .Join(DOMoveX(keeper, 1, 1))
      .OnComplete([&] { seqDone = true; });
  Run(0.25f);
  Destroy(other);
  Run(0.125f);
  before = goneWrites;
  Run(1);
  EXPECT_EQ(goneWrites, before);
  EXPECT_TRUE(seqDone);
  EXPECT_FLOAT_EQ(keeper->position().x, 1);
}

TEST_F(TweenTest, ADestroyedTargetNoLongerMatchesByAddress) {
  // A new object may be made at a dead target's address before the tween step has dropped the dead
  // target's tweens; queries and kills by target must not take those tweens for the new object's.
  DOMoveX(t, 5, 10);
  engine::Object* dead = t;  // the helpers target the transform
  Destroy(go);
  Run(0.125f);  // deleted at the end of the frame, after this frame's tween step
  // The tween had 10 s to run, so it has not simply finished; the query must notice that its
  // target is dead.
  EXPECT_FALSE(Tweens::IsTweening(dead));
  EXPECT_EQ(Tweens::Kill(dead), 0);
}

TEST_F(TweenTest, HandlesStaySafeWhenTheirSlotIsReused) {
  Tween a = DOMoveX(t, 1, 0.125f);
  Run(0.125f);
  EXPECT_FALSE(a.IsActive());
  Tween b = DOMoveX(t, 5, 1);  // may take a's slot
  // The stale handle must do nothing, even if its old slot now holds b: b stays active with its
  // own duration.
  a.Kill();
  a.SetLoops(-1);
  EXPECT_TRUE(b.IsActive());
  EXPECT_EQ(b.Duration(), 1);
}

TEST_F(TweenTest, AFinishedTweenLetsGoOfItsCapturesAndTheNextWritesOnlyItsOwnValue) {
  auto box = std::make_shared<float>(0);
  // Getter and setter each hold a reference to the box, so a count of 1 afterwards proves that
  // both were released.
  Tweens::To<float>(nullptr, [box] { return *box; }, [box](float v) { *box = v; }, 10, 0.25f).SetEase(Ease::Linear);
  Run(0.25f);
  EXPECT_FLOAT_EQ(*box, 10);
  EXPECT_EQ(box.use_count(), 1);  // the ended tween holds nothing of it

  float other = 3;
  Tweens::To<float>(nullptr, [&] { return other; }, [&](float v) { other = v; }, 7, 0.5f).SetEase(Ease::Linear);
  Run(0.25f);
  // Halfway from 3 to 7 is 5. The box staying at 10 shows that the earlier setter is not called
  // again.
  EXPECT_FLOAT_EQ(other, 5);
  EXPECT_FLOAT_EQ(*box, 10);
}

TEST_F(TweenTest, RestartPauseAndPlay) {
  // Without auto kill the tween outlives its completion, which is what lets the same handle
  // restart it.
  Tween a = DOMoveX(t, 4, 1).SetEase(Ease::Linear).SetAutoKill(false);
  Run(1);
  EXPECT_TRUE(a.IsComplete());
  EXPECT_TRUE(a.IsActive());
  a.Restart();
  // Restart writes the start value at once, with no frame in between; Goto below does the same for
  // 0.25 s, giving 4 * 0.25 = 1.
  EXPECT_FLOAT_EQ(t->position().x, 0);
  Run(0.5f);
  EXPECT_NEAR(t->position().x, 2, 1e-4f);
  a.Pause();
  Run(0.5f);
  EXPECT_NEAR(t->position().x, 2, 1e-4f);
  EXPECT_FALSE(a.IsPlaying());
  a.Play();
  Run(0.25f);
  EXPECT_NEAR(t->position().x, 3, 1e-4f);
  a.Goto(0.25f);
  EXPECT_NEAR(t->position().x, 1, 1e-4f);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndReturns) {
  t->SetLocalScale({0.6f, 0.6f, 1});
  // From() swaps the ends: the given value is applied immediately and the tween returns to the
  // value found. The single number fills all three axes, so z also goes from 1.2 back to 1.
  DOScale(t, 1.2f, 0.5f).From();
  ExpectVec(t->localScale(), {1.2f, 1.2f, 1.2f});
  Run(0.5f);
  ExpectVec(t->localScale(), {0.6f, 0.6f, 1});

  t->SetLocalPosition({1, 1, 0});
  // With true the value is an offset from the current one: 1 + 1.2 = 2.2.
  DOLocalMoveY(t, 1.2f, 0.2f).From(true);  // drops in from 1.2 above
  EXPECT_FLOAT_EQ(t->localPosition().y, 2.2f);
  Run(0.25f);
  EXPECT_FLOAT_EQ(t->localPosition().y, 1);
}

// Fast takes the shorter arc: 350 to 10 is +20 through 360, and 10 to 350 is -20 through 0.
// FastBeyond360 keeps both full turns, so its half is 360. Add treats 90 as an amount, and 30 + 45
// = 75.
TEST_F(TweenTest, RotationsShortWayFullTurnsAndAdd) {
  struct Case {
    RotateMode mode;
    float from, to, half;
  } cases[] = {{RotateMode::Fast, 350, 10, 360},
               {RotateMode::Fast, 10, 350, 0},
               {RotateMode::FastBeyond360, 0, 720, 360},
               {RotateMode::Add, 30, 90, 75}};
  for (const Case& c : cases) {
    t->SetLocalEulerAngles({0, 0, c.from});
    DOLocalRotate(t, {0, 0, c.to}, 1, c.mode).SetEase(Ease::Linear);
    Run(0.5f);
    float z = t->localEulerAngles().z;
    EXPECT_NEAR(DeltaAngle(c.half, z), 0, 1e-3f) << static_cast<int>(c.mode) << " " << c.from << "->" << c.to;
    if (c.mode == RotateMode::FastBeyond360) {
      // DeltaAngle cannot tell 360 from 0, so the raw angle is compared to prove that the turn
      // really happened.
      EXPECT_NEAR(z, 360, 1e-3f);
    }
    Run(0.5f);
  }
}

TEST_F(TweenTest, ShakesAndPunchesEndWhereTheyBegan) {
  // A fixed seed makes the random shake repeat from run to run.
  Tweens::SetRandomSeed(7);
  t->SetLocalEulerAngles({0, 0, 15});
  bool moved = false, shaken = false;
  DOShakeRotation(t, 0.3f, {0, 0, 50}, 10, 180, false)
      .OnUpdate([&] {
        Vec3 e = t->localEulerAngles();
        // The strength is on z alone, so x and y must stay at 0 while z strays more than 5 degrees
        // from 15.
        moved |= std::fabs(e.z - 15) > 5;
        EXPECT_FLOAT_EQ(e.x, 0);
        EXPECT_FLOAT_EQ(e.y, 0);
      })
      .OnComplete([&] { shaken = true; });
  // Eight frames make 0.4 s, past the 0.3 s shake, so the final check sees the restored angle.
  h.Step(0.05f, 8);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(shaken);
  ExpectVec(t->localEulerAngles(), {0, 0, 15});

  t->SetLocalScale({1, 1, 1});
  float peak = 0;
  DOPunchScale(t, {0.5f, 0.5f, 0}, 1, 4).OnUpdate([&] { peak = std::max(peak, t->localScale().x); });
  // Shorter frames than the fixture's sample the swing closely enough to catch its peak, and 17 of
  // them reach 1.0625 s, past the end.
  h.Step(0.0625f, 17);
  EXPECT_GT(peak, 1.3f);
  ExpectVec(t->localScale(), {1, 1, 1});
}

TEST_F(TweenTest, CallbacksThatThrowOrKillEverythingAreSafe) {
  LogCapture capture;
  float v = 0;
  Tween made;
  // The exception must end up in the log and not stop the step, since the y tween's callback still
  // has to run in the same frame.
  DOMoveX(t, 1, 0.125f).OnComplete([] { throw std::runtime_error("boom"); });
  DOMoveY(t, 1, 0.125f).OnComplete([&] {
    // Kills everything while the step is still under way, then adds a tween from inside the
    // callback. The new one must survive the kill and wait for the next frame, where 0.125 of 0.25
    // s gives 0.5.
    Tweens::KillAll();
    made = Tweens::To<float>(nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.f, 0.25f).SetEase(Ease::Linear);
  });
  Tween other = DOMoveZ(t, 1, 1);
  Run(0.125f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
  EXPECT_FALSE(other.IsActive());
  EXPECT_TRUE(made.IsActive());
  EXPECT_EQ(v, 0);  // starts next frame
  Run(0.125f);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
}

// A callback runs where it is kept, never from a copy (its captures may be large), and stays for
// the next loop; one that sets a new callback on its own tween hands over to it.
TEST_F(TweenTest, CallbacksRunWithoutACopyAndMayReplaceThemselves) {
  struct Counted {
    int* copies;
    int* calls;
    char big[128] = {};  // too large to sit inside the callback's own room
    Counted(int* c, int* n) : copies(c), calls(n) {}
    // Declaring a copy constructor leaves the type without an implicit move, so moves are counted
    // here as well.
    Counted(const Counted& o) : copies(o.copies), calls(o.calls) { ++*copies; }
    void operator()() const { ++*calls; }
  };
  int copies = 0, calls = 0;
  Tween a = DOLocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear).SetLoops(4);
  a.OnStepComplete(Counted(&copies, &calls));
  // Storing the callback may copy it, so counting starts afresh here and covers only the running
  // of it.
  copies = 0;
  Run(1.f);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(copies, 0);

  std::vector<int> heard;
  Tween b = DOLocalMoveY(t, 1, 0.25f).SetEase(Ease::Linear).SetLoops(4);
  // The callback holds its own handle and replaces itself during the first loop. That call still
  // finishes as the old one, and the remaining three loops reach the new one, hence 1, 2, 2, 2.
  b.OnStepComplete([&heard, b]() mutable {
    heard.push_back(1);
    b.OnStepComplete([&heard] { heard.push_back(2); });
  });
  Run(1.f);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 2, 2}));
}

// A setter or callback that throws inside a direct call leaves the pool recycling: the calls raise,
// and tweens that finish afterwards still give their records back.
TEST_F(TweenTest, ThrowingSetterInDirectCallsKeepsRecycling) {
  // Not derived from std::exception, so it takes the catch-all route and is logged as unknown.
  struct Boom {};
  float v = 0;
  // The flag is captured by reference, so a test can let a tween start quietly and make its setter
  // throw later.
  auto throwing = [&](bool& armed) {
    return Tweens::To<float>(nullptr, [&] { return v; }, [&armed](float) { if (armed) throw Boom{}; }, 1.f, 1)
        .SetAutoKill(false);
  };
  bool armed = false;
  Tween a = throwing(armed);
  Tween b = throwing(armed);
  Tween c = throwing(armed);
  Tween d = throwing(armed);
  Run(0.25f);
  armed = true;
  // Direct calls pass the setter's exception on to their caller, unlike the frame step.
  EXPECT_THROW(a.Complete(), Boom);
  EXPECT_THROW(b.Restart(), Boom);
  EXPECT_THROW(c.Rewind(), Boom);
  EXPECT_THROW(d.Goto(0.5f), Boom);
  armed = false;
  Tweens::KillAll();
  const size_t pool = Tweens::PoolSize();
  // Each tween finishes within its one frame. If finished records were not reused, the pool would
  // grow by far more than the one extra allowed below.
  for (int i = 0; i < 50; ++i) {
    DOMoveX(t, static_cast<float>(i), 0.125f);
    Run(0.125f);
  }
  EXPECT_LE(Tweens::PoolSize(), pool + 1);
  // Kill with complete logs what is not a std::exception and kills the tween anyway.
  LogCapture capture;
  armed = true;
  Tween e = throwing(armed);
  Run(0.125f);  // the step's throw kills it
  EXPECT_FALSE(e.IsActive());
  armed = false;
  Tween f = throwing(armed);
  Run(0.125f);
  // Armed only after a quiet first frame, so the throw comes from the completing write inside
  // Kill, which logs it instead of raising it.
  armed = true;
  f.Kill(true);
  EXPECT_FALSE(f.IsActive());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "unknown exception"));
}

// SetUp has already installed the step once. If repeated installs added further steps, x would
// pass 0.25 after a quarter second.
TEST_F(TweenTest, InstallTwiceStepsOnce) {
  Tweens::Install();
  Tweens::Install();
  DOMoveX(t, 1, 1).SetEase(Ease::Linear);
  Run(0.25f);
  EXPECT_NEAR(t->position().x, 0.25f, 1e-5f);
}
