// Analytics: the stat events' parameters as the SDK gets them, the game service's view of the
// installation, and the desktop's JSON-lines file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/prefs_store.h"
#include "tests/support/test_harness.h"
#include "game/client/client.h"
#include "game/core/jvalue.h"
#include "game/online/orvane_center.h"
#include "platform/analytics/analytics_sdk.h"
#include "tests/support/client_support.h"

namespace {

// The fixture tests run with in-memory preferences and a client harness that records analytics
// calls: each starts the client, sets off events or reads the game service's view, then inspects
// client.analytics->records. The two plain tests need no client. They drive the JSON-lines sink
// directly, let it go out of scope and read back what it wrote under the temporary directory.
// Their paths carry the process id, so test processes running side by side do not share files.
class Analytics : public ::testing::Test {
 protected:
  void SetUp() override { engine::PlayerPrefs::OpenInMemory(); }
  void TearDown() override { engine::PlayerPrefs::Close(); }
  // Declared before the client, so it is built first and destroyed last; SetUp runs after both
  // exist and TearDown before either goes.
  engine::TestHarness harness;
  client_test::ClientHarness client;
};

TEST_F(Analytics, StatEventParametersKeepNumbersAndTextAndTurnTheRestIntoText) {
  client.Start();
  auto obj = game::JObject::Parse(R"({"a":1})");
  game::StatEvent::Diamond.Trigger({{"消耗钻石", int64_t{-30}},
                                     {"text", std::string("购买5级飞机")},
                                     {"int", int32_t{7}},
                                     {"unsigned", uint64_t{18446744073709551615ull}},
                                     {"float", 1.5f},
                                     {"double", 2.25},
                                     {"decimal", platform::Decimal::Parse("12.50")},
                                     {"bool", true},
                                     {"object", game::JTokenPtr(obj)}});
  // A reference into records, so it is read in full before the next event is added, which could
  // move the element.
  const auto& r = client.analytics->records.back();
  EXPECT_EQ(r.kind, "event");
  EXPECT_EQ(r.name, "钻石");
  ASSERT_EQ(r.params.size(), 9u);
  EXPECT_EQ(r.params[0].first, "消耗钻石");
  EXPECT_EQ(std::get<int64_t>(r.params[0].second), -30);
  EXPECT_EQ(std::get<std::string>(r.params[1].second), "购买5级飞机");
  // std::get throws when another alternative is held, so these lines check the stored type as well
  // as the value: an int32_t 7 arrives widened to int64_t.
  EXPECT_EQ(std::get<int64_t>(r.params[2].second), 7);
  // This is 2^64 - 1, which int64_t cannot hold, so unsigned values need their own alternative.
  EXPECT_EQ(std::get<uint64_t>(r.params[3].second), 18446744073709551615ull);
  EXPECT_EQ(std::get<float>(r.params[4].second), 1.5f);
  EXPECT_EQ(std::get<double>(r.params[5].second), 2.25);
  EXPECT_EQ(std::get<platform::Decimal>(r.params[6].second), platform::Decimal::Parse("12.50"));
  EXPECT_EQ(std::get<std::string>(r.params[7].second), "True");
  EXPECT_EQ(std::get<std::string>(r.params[8].second), R"({"a":1})");
  // No parameters at all.
  game::Client::Ins()->Analytcs->Event("plain", "", nullptr);
  EXPECT_TRUE(client.analytics->records.back().params.empty());
  // Without a host nothing is sent.
  engine::World::Get().Reset();
  // Counted after the reset, so that anything recorded during the teardown itself does not matter.
  size_t before = client.analytics->records.size();
  game::StatEvent::PlaneSold.Trigger({{"解锁等级", std::string("3")}});
  EXPECT_EQ(client.analytics->records.size(), before);
}

TEST_F(Analytics, TheGameServiceViewOfThisInstallation) {
  // Both answers are set before Start, so they are in place whenever the start sequence asks for
  // them.
  client.plugin->results["getPkgType"] = "apk";
  client.plugin->results["getDeviceInfo"] = R"({"OS":"Linux"})";
  game::Client* c = client.Start();
  const game::OrvaneConfig* o = c->Analytcs->Orvane();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(game::OrvaneCenter::AppConfig().get(), o) << "the usage reporting started with this view";
  EXPECT_EQ(o->AppID().size(), 32u);
  EXPECT_EQ(o->PkgType(), "apk");
  EXPECT_EQ((*o->DeviceInfo())["OS"]->OptString(), "Linux");
  // Changed after the view was made, so PkgVersion has to read the configuration when called: 12
  // becomes "12.0".
  c->Config->VersionCode = 12;
  EXPECT_EQ(o->PkgVersion(), "12.0");  // no patch installed
  // The account is the device id, named "none".
  EXPECT_EQ(o->UDID(), client.analytics->records.at(1).name);
  EXPECT_EQ(client.analytics->records.at(2).name, "none");
}

TEST(JsonLinesAnalytics, OneObjectALineWithoutSecrets) {
  auto path = std::filesystem::temp_directory_path() / ("aero_analytics_" + std::to_string(::getpid()) + ".jsonl");
  std::filesystem::remove(path);
  {
    // The fixed clock gives milliseconds since 1970: 1767225600 s is midnight UTC on 2026-01-01,
    // and the remaining 123 ms become ".123Z".
    platform::JsonLinesAnalytics sdk(path.string(), [] { return int64_t{1767225600123}; });
    sdk.OnStart("desktop", "desktop");
    sdk.SetAccount("abc");
    platform::AnalyticsParams p{{"解锁等级", std::string("3")}, {"count", int64_t{2}}, {"userPassword", std::string("hunter2")},
                                {"access_token", std::string("t0k3n")}, {"rate", 0.5}};
    sdk.Event("飞机出售", &p);
    sdk.OnEnd();
  }
  // The sink was destroyed at the end of the block above, so its output is complete before it is
  // read.
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::filesystem::remove(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], R"({"time":"2026-01-01T00:00:00.123Z","kind":"session_start","name":"","parameters":{"app_key":"desktop","channel":"desktop"}})");
  EXPECT_EQ(lines[1], R"({"time":"2026-01-01T00:00:00.123Z","kind":"account","name":"abc","parameters":{}})");
  // Parsed instead of compared as text, so the test does not fix how the two secret parameters are
  // left out, only that their values appear nowhere in the line.
  game::JObjectPtr event = game::JObject::Parse(lines[2]);
  EXPECT_EQ((*event)["name"]->OptString(), "飞机出售");
  EXPECT_EQ(event->Get("parameters.解锁等级")->OptString(), "3");
  EXPECT_EQ(event->Get("parameters.count")->OptInt(0), 2);
  EXPECT_EQ(event->Get("parameters.rate")->OptDouble(0), 0.5);
  EXPECT_EQ(lines[2].find("hunter2"), std::string::npos);
  EXPECT_EQ(lines[2].find("t0k3n"), std::string::npos);
  EXPECT_NE(lines[3].find("\"session_end\""), std::string::npos);
}

// At its size cap the sink goes on in a new file: three older files are kept, the oldest lines dropped.
TEST(JsonLinesAnalytics, RotatesAtItsCapKeepingThreeOldFiles) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("aero_analytics_rot_" + std::to_string(::getpid()));
  // Every file found in the directory is checked below, so leftovers would break the list of
  // names.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path path = dir / "analytics.jsonl";
  {
    // With a cap of 1000 bytes a file takes about 12 lines. Sixty lines come to some 4700 bytes,
    // more than four files can hold, so the first one must go.
    platform::JsonLinesAnalytics sdk(path.string(), [] { return int64_t{1767225600123}; }, 1000);
    for (int i = 0; i < 60; ++i) sdk.Event(std::string("e").append(std::to_string(i)), nullptr);  // about 80 bytes a line
  }
  std::vector<std::string> names;
  std::string all;
  for (const auto& f : fs::directory_iterator(dir)) {
    names.push_back(f.path().filename().string());
    // The 100 bytes above the cap leave room for one line that crosses it.
    EXPECT_LE(fs::file_size(f.path()), 1100u) << names.back();
    std::ifstream in(f.path());
    all += std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"analytics.jsonl", "analytics.jsonl.1", "analytics.jsonl.2",
                                             "analytics.jsonl.3"}));
  EXPECT_EQ(all.find("\"e0\""), std::string::npos);  // the first file was dropped
  EXPECT_NE(all.find("\"e59\""), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
