// The client host for tests: a plug-in that records every bridge call and answers like a device
// (or, when told, never answers "init"), an analytics SDK that records what it is sent, and a helper
// that installs both and starts the host.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/client/client.h"
#include "game/online/orvane_center.h"
#include "platform/analytics/analytics_sdk.h"
#include "platform/native/native_plugin.h"

namespace client_test {

class RecordingPlugin : public platform::NativePlugin {
 public:
  struct CallRecord {
    std::string method;
    std::vector<std::string> args;
  };

  void SetCallback(std::shared_ptr<platform::NativeCallbackProxy> p) override { proxy = std::move(p); }
  std::string Call(const std::string& method, const platform::NativeArgs& args) override {
    CallRecord r{method, {}};
    for (size_t i = 0; i < args.size(); ++i) r.args.push_back(platform::ArgText(args, i));
    calls.push_back(r);
    if (method == "init" && answerInit) Answer(static_cast<int32_t>(platform::ArgInteger(args, 0, -1)), initAnswer);
    if (onCall) onCall(r);
    auto it = results.find(method);
    return it == results.end() ? std::string() : it->second;
  }
  void Pump() override { queue.Drain(); }
  // Hands an answer over, delivered at the next Pump.
  void Answer(int32_t id, std::string content) {
    queue.Post([this, id, content = std::move(content)] {
      if (proxy) proxy->onCallback(id, content);
    });
  }
  void Event(std::string evt, std::string content) {
    queue.Post([this, evt = std::move(evt), content = std::move(content)] {
      if (proxy) proxy->onEvent(evt, content);
    });
  }
  int Count(const std::string& method) const {
    int n = 0;
    for (const auto& c : calls) n += c.method == method;
    return n;
  }
  const CallRecord* Last(const std::string& method) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->method == method) return &*it;
    return nullptr;
  }
  std::vector<std::string> Methods() const {
    std::vector<std::string> m;
    for (const auto& c : calls) m.push_back(c.method);
    return m;
  }

  std::vector<CallRecord> calls;
  bool answerInit = true;
  std::string initAnswer = R"({"Config":{},"LoginData":{}})";
  std::map<std::string, std::string> results;
  std::function<void(const CallRecord&)> onCall;
  std::shared_ptr<platform::NativeCallbackProxy> proxy;
  platform::HandOverQueue queue;
};

class RecordingAnalytics : public platform::AnalyticsSdk {
 public:
  struct Record {
    std::string kind, name;
    platform::AnalyticsParams params;
  };
  void OnStart(const std::string& appKey, const std::string& channel) override {
    records.push_back({"session_start", appKey + "|" + channel, {}});
  }
  void OnEnd() override { records.push_back({"session_end", "", {}}); }
  void SetAccount(const std::string& id) override { records.push_back({"account", id, {}}); }
  void SetAccountName(const std::string& name) override { records.push_back({"account_name", name, {}}); }
  void Event(const std::string& id, const platform::AnalyticsParams* params) override {
    records.push_back({"event", id, params ? *params : platform::AnalyticsParams{}});
    if (onEvent) onEvent(id, params ? *params : platform::AnalyticsParams{});
  }
  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& r : records) n += r.kind == kind;
    return n;
  }
  std::vector<Record> records;
  std::function<void(const std::string&, const platform::AnalyticsParams&)> onEvent;
};

// Installs the recording plug-in and SDK; Start() makes the host and starts it (the plug-in's "init"
// answer is delivered by the Pump inside). Uninstalls both when it goes (the host itself dies with
// the world).
struct ClientHarness {
  ClientHarness() {
    platform::NativePlugin::SetIns(plugin);
    platform::AnalyticsSdk::SetIns(analytics);
    game::OrvaneCenter::ResetForTests();
  }
  ~ClientHarness() {
    if (platform::NativePlugin::Ins() == plugin.get()) platform::NativePlugin::SetIns(nullptr);
    if (platform::AnalyticsSdk::Ins() == analytics.get()) platform::AnalyticsSdk::SetIns(nullptr);
    game::OrvaneCenter::ResetForTests();
  }
  game::Client* Start() {
    game::Client* c = game::Client::Create();
    c->Init([this] { ++readyCalls; });
    plugin->Pump();
    return c;
  }
  std::shared_ptr<RecordingPlugin> plugin = std::make_shared<RecordingPlugin>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  int readyCalls = 0;
};

}  // namespace client_test
