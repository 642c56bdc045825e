#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "tests/support/test_harness.h"
#include "engine/time.h"
#include "engine/timer.h"

namespace {

using engine::GameObject;

struct Owner : engine::Component {};

// Records the matching clock after each of three waits in a row. The vector is passed by pointer
// and must outlive the routine.
engine::Routine Waits(std::vector<double>* marks, float seconds, bool real) {
  for (int i = 0; i < 3; ++i) {
    if (real) co_await engine::WaitForSecondsRealtime(seconds);
    else co_await engine::WaitForSeconds(seconds);
    marks->push_back(real ? engine::Time::realtimeSinceStartup() : engine::Time::time());
  }
}

engine::Routine Inner(std::vector<int>* log) {
  log->push_back(1);
  co_await engine::NextFrame();
  log->push_back(2);
}

// Awaiting Inner runs it at once up to its own wait. When Inner ends, Outer goes on in the same
// frame, so 2 and 3 are logged together; it then stays parked until the log holds more than 10
// entries.
engine::Routine Outer(std::vector<int>* log) {
  log->push_back(0);
  co_await Inner(log);
  log->push_back(3);
  co_await engine::WaitUntil([log] { return log->size() > 10; });
  log->push_back(99);
}

TEST(RoutineTest, GameTimeWaitsFollowTheTimeScale) {
  engine::TestHarness h;
  auto* o = GameObject::Create("O")->AddComponent<Owner>();
  std::vector<double> marks;
  o->StartRoutine(Waits(&marks, 0.01f, false));
  engine::Time::SetTimeScale(0.01f);
  h.StepSeconds(0.5, 0.1f);  // 0.005 s of game time
  EXPECT_TRUE(marks.empty());
  h.StepSeconds(0.6, 0.1f);  // 0.011 s in all
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_GE(marks[0], 0.01 - 1e-9);
  engine::Time::SetTimeScale(1);
  // At normal scale each 0.1 s step exceeds the 0.01 s wait, so three steps are enough for the two
  // waits left.
  h.Step(0.1f, 3);
  EXPECT_EQ(marks.size(), 3u);
}

TEST(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
  engine::TestHarness h;
  auto* o = GameObject::Create("O")->AddComponent<Owner>();
  std::vector<double> marks;
  engine::Time::SetTimeScale(0);
  o->StartRoutine(Waits(&marks, 1.0f, true));
  h.StepSeconds(0.95, 0.05f);
  EXPECT_TRUE(marks.empty());
  h.StepSeconds(2.1, 0.05f);
  ASSERT_EQ(marks.size(), 3u);
  // A wait can end only on a frame, so the third mark may be off by about one 0.05 s step.
  EXPECT_NEAR(marks[2], 3.0, 0.051);
  EXPECT_EQ(engine::Time::time(), 0.0);
}

TEST(RoutineTest, NestedRoutinesAndConditions) {
  engine::TestHarness h;
  auto* o = GameObject::Create("O")->AddComponent<Owner>();
  std::vector<int> log;
  o->StartRoutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<int>{0, 1}));  // runs at once up to the first wait
  h.Step();
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
  h.Step(0.1f, 5);
  EXPECT_EQ(log.size(), 4u);
  // Eleven entries make the condition true; the padding values themselves do not matter.
  log.resize(11);
  h.Step();
  EXPECT_EQ(log.back(), 99);
  EXPECT_EQ(engine::World::Get().RoutineCount(), 0u);
}

TEST(RoutineTest, NeverResumesAfterTheOwnerIsDestroyedOrDeactivated) {
  engine::TestHarness h;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto* oa = a->AddComponent<Owner>();
  auto* ob = b->AddComponent<Owner>();
  int fired = 0;
  engine::Timer::Schedule(oa, 0.5f, [&] { ++fired; });
  engine::Timer::Schedule(ob, 0.5f, [&] { ++fired; });
  auto* oc = GameObject::Create("C")->AddComponent<Owner>();
  // Adds 100 so that the total tells the timers apart: exactly 100 means this one fired once and
  // the other two never did.
  engine::Timer::Schedule(oc, 0.5f, [&] { fired += 100; });
  h.Step(0.1f);
  engine::Destroy(a);
  b->SetActive(false);
  h.StepSeconds(1.0, 0.1f);
  b->SetActive(true);  // reactivation does not bring the timer back
  h.StepSeconds(1.0, 0.1f);
  EXPECT_EQ(fired, 100);
  // Starting on an inactive object is refused.
  b->SetActive(false);
  engine::LogCapture log;
  EXPECT_EQ(engine::Timer::Schedule(ob, 0.1f, [&] { ++fired; }), 0u);
  EXPECT_TRUE(log.Contains("inactive"));
}

TEST(RoutineTest, ATimerTaskThatThrowsIsLoggedAndTheLoopGoesOn) {
  engine::TestHarness h;
  auto* o = GameObject::Create("O")->AddComponent<Owner>();
  engine::LogCapture log;
  engine::Timer::Schedule(o, 0.1f, [] { throw std::runtime_error("boom"); });
  h.StepSeconds(0.3, 0.05f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_EQ(engine::World::Get().RoutineCount(), 0u);
}

// The stop comes from inside the running body, which carries on to its next wait and is not
// resumed from there, so the increment is never reached.
engine::Routine StopsItself(Owner* o, int* after) {
  co_await engine::NextFrame();
  o->StopAllRoutines();
  co_await engine::NextFrame();
  ++*after;
}

TEST(RoutineTest, ARoutineCanStopItselfSafely) {
  engine::TestHarness h;
  auto* o = GameObject::Create("O")->AddComponent<Owner>();
  int after = 0;
  o->StartRoutine(StopsItself(o, &after));
  h.Step(0.1f, 4);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine::World::Get().RoutineCount(), 0u);
}

engine::Routine Ticks(std::vector<int>* log, int tag) {
  for (;;) {
    co_await engine::NextFrame();
    log->push_back(tag);
  }
}

// Stops another routine when its frame goes (a local's destructor), while its owner's routines end.
struct StopsOnExit {
  Owner* owner;
  engine::RoutineId other;
  ~StopsOnExit() { owner->StopRoutine(other); }
};
engine::Routine GuardedWait(Owner* o, engine::RoutineId other) {
  StopsOnExit guard{o, other};
  for (;;) co_await engine::NextFrame();
}

TEST(RoutineTest, ManyOwnersResumeInStartOrderAndStoppingOneOwnerEndsOnlyItsOwn) {
  engine::TestHarness h;
  std::vector<Owner*> owners;
  for (int i = 0; i < 100; ++i) owners.push_back(GameObject::Create("O")->AddComponent<Owner>());
  std::vector<int> log;
  // Two routines per owner, started alternately over the owners: tags 0..199 in start order.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 100; ++i) owners[static_cast<size_t>(i)]->StartRoutine(Ticks(&log, round * 100 + i));
  h.Step(0.02f);
  std::vector<int> all(200);
  for (int i = 0; i < 200; ++i) all[static_cast<size_t>(i)] = i;
  EXPECT_EQ(log, all);

  // Every owner but the last stops its routines (the table drops the ended ones); the last's two go on.
  for (int i = 0; i < 99; ++i) owners[static_cast<size_t>(i)]->StopAllRoutines();
  EXPECT_EQ(engine::World::Get().RoutineCount(), 2u);
  log.clear();
  h.Step(0.02f, 2);
  EXPECT_EQ(log, (std::vector<int>{99, 199, 99, 199}));

  // A routine whose end stops a routine of its own owner: stopping them all ends both, once.
  Owner* last = owners.back();
  last->StopAllRoutines();
  engine::RoutineId plain = last->StartRoutine(Ticks(&log, 7));
  last->StartRoutine(GuardedWait(last, plain));
  last->StartRoutine(Ticks(&log, 8));
  EXPECT_EQ(engine::World::Get().RoutineCount(), 3u);
  last->StopAllRoutines();
  EXPECT_EQ(engine::World::Get().RoutineCount(), 0u);
  last->StopRoutine(plain);  // an id that ended is harmless
  log.clear();
  h.Step(0.02f, 2);
  EXPECT_TRUE(log.empty());
  // The owner's list is usable again afterwards.
  last->StartRoutine(Ticks(&log, 5));
  h.Step(0.02f);
  EXPECT_EQ(log, (std::vector<int>{5}));
}

engine::Routine EndsAtOnce() { co_return; }

// Before its first wait it starts routines that end at once, enough for the table to close up under
// it (it moves from the 11th slot to the first), and then routines that tick every frame, which take
// the slots after it; then it waits a second.
engine::Routine MovesThenWaits(Owner* o, std::vector<double>* marks, std::vector<int>* ticks) {
  for (int i = 0; i < 55; ++i) o->StartRoutine(EndsAtOnce());
  for (int i = 0; i < 12; ++i) o->StartRoutine(Ticks(ticks, i));
  co_await engine::WaitForSeconds(1.0f);
  marks->push_back(engine::Time::time());
  co_await engine::WaitForSeconds(1000.0f);
  marks->push_back(-1);
}

TEST(RoutineTest, AWaitKeepsItsTimeWhenTheTableClosesUpAndAnOwnerEndsItsWaitingRoutines) {
  engine::TestHarness h;
  auto* o = GameObject::Create("O")->AddComponent<Owner>();
  for (int i = 0; i < 10; ++i) o->StartRoutine(EndsAtOnce());  // empty slots ahead of it
  std::vector<double> marks;
  std::vector<int> ticks;
  o->StartRoutine(MovesThenWaits(o, &marks, &ticks));
  EXPECT_EQ(engine::World::Get().RoutineCount(), 13u);
  h.StepSeconds(0.5, 0.1f);
  EXPECT_TRUE(marks.empty());
  std::vector<int> perTicker(12);
  for (int t : ticks) ++perTicker[static_cast<size_t>(t)];
  EXPECT_EQ(perTicker, std::vector<int>(12, 5));  // none took on the waiting one's time
  h.StepSeconds(0.7, 0.1f);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0], 1.0, 0.11);
  // Far from due, it still ends with its owner, in the frame that destroys it.
  engine::Destroy(o->gameObject());
  h.Step(0.1f);
  EXPECT_EQ(engine::World::Get().RoutineCount(), 0u);
  EXPECT_EQ(marks.size(), 1u);
}

}  // namespace
