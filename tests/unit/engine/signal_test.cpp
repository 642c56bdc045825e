/*
 * Connects lambdas that record their calls to engine::Signal objects, emits, and compares the
 * record with the expected order. A listener lives as long as its Connection: disconnecting it or
 * letting it go out of scope ends the calls. The plain signal tests need no frames, since Emit
 * calls the listeners before it returns. The component and frame-phase tests add a TestHarness,
 * because destruction and phases take effect only when a frame is stepped.
 */
#include "engine/signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/object.h"
#include "tests/support/test_harness.h"

namespace {

using engine::Connection;
using engine::Signal;

// The inner block ends b by scope and Disconnect ends a by hand, so the three emits reach two
// listeners, then one, then none.
TEST(SignalTest, CallsListenersInOrderAndStopsWhenTheConnectionEnds) {
  Signal<int> s;
  std::vector<std::string> calls;
  Connection a = s.Connect([&](int v) { calls.push_back(std::string("a").append(std::to_string(v))); });
  {
    Connection b = s.Connect([&](int v) { calls.push_back(std::string("b").append(std::to_string(v))); });
    s.Emit(1);
  }
  s.Emit(2);
  a.Disconnect();
  s.Emit(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
  EXPECT_TRUE(s.empty());
}

// The listener list changes while it is being walked. A listener removed before its turn is
// skipped, and one connected during the call waits for the next Emit, which is why "late" appears
// only in the second record.
TEST(SignalTest, DisconnectingAndConnectingDuringACall) {
  Signal<> s;
  std::vector<std::string> calls;
  std::optional<Connection> second, late;
  Connection first = s.Connect([&] {
    calls.push_back("first");
    second.reset();  // removes the next listener before it runs
    // Without the guard, the second Emit would connect again and replace the listener under test.
    if (!late) late.emplace(s.Connect([&] { calls.push_back("late"); }));
  });
  second.emplace(s.Connect([&] { calls.push_back("second"); }));
  // Declared before it is connected so that the lambda can capture it by reference; the assignment
  // fills it before the first Emit.
  Connection self;
  self = s.Connect([&] {
    calls.push_back("self");
    self.Disconnect();
  });
  s.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
  calls.clear();
  s.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(SignalTest, AThrowingListenerIsLoggedAndTheOthersRun) {
  engine::LogCapture log;
  Signal<> s;
  int after = 0;
  Connection a = s.Connect([] { throw std::runtime_error("boom"); });
  // An int is not a std::exception and has no what(), so this covers the path for exceptions of
  // unknown type. Both failures must log the same phrase, hence the count of two.
  Connection b = s.Connect([] { throw 7; });
  Connection c = s.Connect([&] { ++after; });
  s.Emit();
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_EQ(log.Count("A signal listener failed"), 2u);
}

TEST(SignalTest, ConnectionsOutliveTheirSignalAndMove) {
  Connection kept;
  {
    auto s = std::make_unique<Signal<>>();
    kept = s->Connect([] {});
    EXPECT_TRUE(kept.connected());
    // A move hands over the listener and leaves the source unconnected. Moving it back into the
    // outer variable lets the connection outlast the signal, which dies with the block.
    Connection moved = std::move(kept);
    EXPECT_FALSE(kept.connected());
    EXPECT_TRUE(moved.connected());
    kept = std::move(moved);
  }
  EXPECT_FALSE(kept.connected());
  kept.Disconnect();  // harmless once the signal is gone
}

TEST(SignalTest, AListenerThatDestroysTheSignalDuringTheCall) {
  auto s = std::make_unique<Signal<>>();
  int calls = 0;
  Connection a = s->Connect([&] {
    ++calls;
    // The signal goes away while its own Emit is still on the stack. The call must end there
    // without reaching b, so the count stays at 1.
    s.reset();
  });
  Connection b = s->Connect([&] { ++calls; });
  s->Emit();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(a.connected());
}

TEST(SignalTest, ConnectionsEndTogether) {
  Signal<int> s;
  int sum = 0;
  {
    engine::Connections group;
    // The group owns both connections and ends them at the block's close. The first Emit adds 1 +
    // 10 = 11, and the second adds nothing.
    group += s.Connect([&](int v) { sum += v; });
    group += s.Connect([&](int v) { sum += 10 * v; });
    s.Emit(1);
  }
  s.Emit(1);
  EXPECT_EQ(sum, 11);
}

}  // namespace

namespace {

using engine::App;
using engine::Phase;
using engine::Signal;

// Lower order numbers run first, listeners connected without one fall between -10 and 10, and
// equal numbers keep the order of connection, as the two at 10 show. The listener added at -20
// misses the running call and leads the next one.
TEST(SignalTest, OrderedListenersAndOneConnectedDuringTheCallTakesItsPlaceAfter) {
  Signal<> s;
  std::vector<std::string> calls;
  engine::Connection added;
  engine::Connection late = s.Connect([&] { calls.push_back("late"); }, 10);
  engine::Connection middle = s.Connect([&] {
    calls.push_back("middle");
    // A Connection tests false until it holds a listener, so only the first Emit adds one.
    if (!added) added = s.Connect([&] { calls.push_back("first"); }, -20);
  });
  engine::Connection early = s.Connect([&] { calls.push_back("early"); }, -10);
  engine::Connection alsoLate = s.Connect([&] { calls.push_back("also late"); }, 10);
  s.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "middle", "late", "also late"}));
  calls.clear();
  s.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "early", "middle", "late", "also late"}));
}

// Listens to a signal through a connection its component keeps.
class Ear : public engine::Component {
 public:
  std::vector<int>* heard = nullptr;
  Signal<int>* signal = nullptr;
  std::function<void()> onDestroy;
  void Listen() {
    // The lambda captures this, so the connection must not outlive the component. Keep ties the
    // two together.
    Keep(signal->Connect([this](int v) { heard->push_back(v); }));
  }

 protected:
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

TEST(SignalTest, AComponentsKeptConnectionsEndWithIt) {
  engine::TestHarness h;
  Signal<int> s;
  std::vector<int> heard;
  auto make = [&](engine::GameObject* g) {
    Ear* e = g->AddComponent<Ear>();
    e->heard = &heard;
    e->signal = &s;
    e->Listen();
    return e;
  };
  // The object destroyed as a whole, and a component destroyed alone.
  engine::GameObject* whole = engine::GameObject::Create("Whole");
  make(whole);
  Ear* alone = make(engine::GameObject::Create("Host"));
  s.Emit(1);
  engine::Destroy(whole);
  engine::Destroy(alone);
  s.Emit(2);  // destruction waits for the end of the frame
  h.Step();
  s.Emit(3);
  // Two ears hear 1 and 2, giving four entries. The 3 comes after the step has carried out both
  // destructions, so it reaches no one.
  EXPECT_EQ(heard, (std::vector<int>{1, 1, 2, 2}));
  EXPECT_TRUE(s.empty());

  // Two on one object: the first's connections end right after its OnDestroy, before the second's
  // OnDestroy runs (which still hears, and whose new listener for the first ends at once).
  engine::GameObject* pair = engine::GameObject::Create("Pair");
  Ear* first = make(pair);
  Ear* second = make(pair);
  heard.clear();
  // Runs inside the second's OnDestroy. If the first's old connection or this new one were still
  // live, 4 would be recorded more than once.
  second->onDestroy = [first, &s] {
    first->Listen();
    s.Emit(4);
  };
  engine::Destroy(pair);
  h.Step();
  s.Emit(5);
  EXPECT_EQ(heard, std::vector<int>{4});
  EXPECT_TRUE(s.empty());
}

TEST(SignalTest, FramePhaseListenersRunInOrderSurviveAThrowAndStopWhenRemoved) {
  engine::TestHarness h;
  engine::LogCapture log;
  std::vector<std::string> calls;
  // Declared ahead of the listener that captures it, and connected only after that listener
  // exists.
  engine::Connection removed;
  engine::Connection last = App::OnPhase(Phase::Late).Connect([&] { calls.push_back("last"); }, 5);
  engine::Connection thrower = App::OnPhase(Phase::Late).Connect([&] {
    calls.push_back("thrower");
    removed.Disconnect();
    // Thrown after the removal, so one frame shows both effects: the listener at the default order
    // is skipped, and the one at 5 still runs after the failure.
    throw std::runtime_error("late step failed");
  }, -5);
  removed = App::OnPhase(Phase::Late).Connect([&] { calls.push_back("removed"); });
  h.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"thrower", "last"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "late step failed"));
  thrower.Disconnect();
  calls.clear();
  h.Step();
  EXPECT_EQ(calls, std::vector<std::string>{"last"});
}

}  // namespace
