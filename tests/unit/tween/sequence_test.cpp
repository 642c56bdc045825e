/*
 * Checks sequences by advancing a manual clock to chosen moments and comparing tweened floats,
 * positions and callback logs with values worked out by hand. Each test builds a timeline, calls
 * Run, and reads the result, so the numbers depend on the total time run so far, not on the last
 * step alone. Linear easing turns elapsed time into plain fractions. The tweens write to locals
 * captured by reference, which must outlive every frame that is run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

using namespace engine;

namespace {
// A null target keeps these tweens out of reach of a kill by target, which the test with a mixed
// sequence relies on.
Tween Value(float& v, float to, float duration) {
  return Tweens::To<float>(nullptr, [&v] { return v; }, [&v](float x) { v = x; }, to, duration).SetEase(Ease::Linear);
}
}  // namespace

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallbackOrder) {
  std::vector<std::string> log;
  float a = 0, b = 0, c = 0;
  Sequence s = Tweens::Sequence();
  s.Append(Value(a, 1, 1).OnComplete([&] { log.push_back("a"); }))
      .Join(Value(b, 2, 0.5f).OnComplete([&] { log.push_back("b"); }))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log.push_back("cb"); })
      .Append(Value(c, 1, 0.5f).OnComplete([&] { log.push_back("c"); }));
  s.OnComplete([&] { log.push_back("seq"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2);
  Run(0.25f);
  EXPECT_NEAR(a, 0.25f, 1e-5f);
  EXPECT_NEAR(b, 1, 1e-5f);
  Run(1.125f);  // 1.375: inside the interval
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  // At 1.75 s the interval has ended at 1.5, so c is 0.25 into its 0.5 s.
  Run(0.375f);
  EXPECT_NEAR(c, 0.5f, 1e-5f);
  Run(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "cb", "c", "seq"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, TipFadeReadsEachStartWhenItsTurnComes) {
  float alpha = 0;
  bool hidden = false;
  Sequence s = Tweens::Sequence();
  s.Append(Value(alpha, 1, 0.25f)).AppendInterval(1.25f).Append(Value(alpha, 0, 0.5f)).AppendCallback([&] {
    hidden = true;
  });
  Run(0.125f);
  EXPECT_NEAR(alpha, 0.5f, 1e-5f);
  Run(1.5f);  // 1.625: the second fade started from 1
  EXPECT_NEAR(alpha, 0.75f, 1e-5f);
  EXPECT_FALSE(hidden);
  Run(0.375f);
  EXPECT_EQ(alpha, 0);
  EXPECT_TRUE(hidden);
}

TEST_F(TweenTest, EndlessRestartingSequenceReplaysFromTheStart) {
  // The finger hint: jump to the start, move to the end in 0.8 s, wait 0.1 s, again.
  int jumps = 0;
  Sequence s = Tweens::Sequence();
  s.AppendCallback([&] {
     ++jumps;
     t->SetPosition({0, 0, 0});
   })
      .Append(DOMoveX(t, 8, 0.75f).SetEase(Ease::Linear))
      .AppendInterval(0.25f);
  s.SetLoops(-1, LoopType::Restart);
  Run(0.125f);
  EXPECT_EQ(jumps, 1);
  Run(1.25f);  // 1.375: 0.375 into the second loop
  EXPECT_EQ(jumps, 2);
  EXPECT_NEAR(t->position().x, 4, 1e-4f);
  // 9.375 s in all: nine loops of 1 s are over and the tenth has jumped, so x is 8 * 0.375 / 0.75
  // = 4.
  Run(8.0f);
  EXPECT_EQ(jumps, 10);
  EXPECT_NEAR(t->position().x, 4, 1e-4f);
  s.Kill();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, YoyoNestedPrependInsert) {
  float a = 0, b = 0, c = 0, d = 0;
  Sequence inner = Tweens::Sequence();
  inner.Append(Value(b, 1, 0.5f)).Append(Value(c, 1, 0.5f));
  Sequence outer = Tweens::Sequence();
  // Each prepend shifts what is already there. The result is a at 0.5 to 1.5, d at 1.0, b at 1.5
  // to 2.0 and c at 2.0 to 2.5.
  outer.Append(inner).Prepend(Value(a, 1, 1)).Insert(0.5f, Value(d, 1, 0)).PrependInterval(0.5f);
  outer.SetLoops(2, LoopType::Yoyo);
  EXPECT_FLOAT_EQ(outer.Duration(false), 2.5f);
  Run(0.875f);
  EXPECT_NEAR(a, 0.375f, 1e-5f);
  EXPECT_EQ(d, 0);
  Run(0.125f);  // 1.0: a half way, the instant set done, b untouched
  EXPECT_NEAR(a, 0.5f, 1e-5f);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(b, 0);
  Run(1.25f);  // 2.25: b done, c half
  EXPECT_EQ(b, 1);
  EXPECT_NEAR(c, 0.5f, 1e-5f);
  Run(0.5f);  // 2.75: backwards, 0.25 from the end: c half
  EXPECT_NEAR(c, 0.5f, 1e-5f);
  // 5.0 s is two passes of 2.5 s, so the backward pass has undone even the zero-length set of d.
  Run(2.25f);  // the start again
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(d, 0);
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, KillByTargetInsideASequenceStopsOnlyThatTarget) {
  float v = 0;
  bool done = false;
  Sequence s = Tweens::Sequence();
  s.Append(DOMoveX(t, 4, 1).SetEase(Ease::Linear)).Join(Value(v, 1, 1)).OnComplete([&] { done = true; });
  Run(0.25f);
  // x stays at 4 * 0.25 = 1 while the joined v plays on and still completes the sequence at 1 s.
  EXPECT_EQ(Tweens::Kill(t), 1);
  Run(0.25f);
  EXPECT_NEAR(t->position().x, 1, 1e-4f);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  Run(0.5f);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, SequenceLinkedToItsOwnerDiesWithIt) {
  int calls = 0;
  auto* owner = GameObject::Create("Tip");
  Sequence s = Tweens::Sequence();
  s.AppendInterval(0.5f).AppendCallback([&] { ++calls; });
  s.SetTarget(owner);
  Run(0.25f);
  Destroy(owner);
  // This reaches 0.75 s, past the callback due at 0.5, so a zero count shows that the owner's end
  // stopped it.
  Run(0.5f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(s.IsActive());
}
