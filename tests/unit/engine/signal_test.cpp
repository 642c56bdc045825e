#include "engine/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"

namespace {

using engine::Connection;
using engine::Signal;

TEST(SignalTest, CallsListenersInOrderAndStopsWhenTheConnectionEnds) {
  Signal<int> s;
  std::vector<std::string> calls;
  Connection a = s.Connect([&](int v) { calls.push_back("a" + std::to_string(v)); });
  {
    Connection b = s.Connect([&](int v) { calls.push_back("b" + std::to_string(v)); });
    s.Emit(1);
  }
  s.Emit(2);
  a.Disconnect();
  s.Emit(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
  EXPECT_TRUE(s.empty());
}

TEST(SignalTest, DisconnectingAndConnectingDuringACall) {
  Signal<> s;
  std::vector<std::string> calls;
  std::optional<Connection> second, late;
  Connection first = s.Connect([&] {
    calls.push_back("first");
    second.reset();  // removes the next listener before it runs
    if (!late) late.emplace(s.Connect([&] { calls.push_back("late"); }));
  });
  second.emplace(s.Connect([&] { calls.push_back("second"); }));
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
    group += s.Connect([&](int v) { sum += v; });
    group += s.Connect([&](int v) { sum += 10 * v; });
    s.Emit(1);
  }
  s.Emit(1);
  EXPECT_EQ(sum, 11);
}

}  // namespace
