// Usage reporting against a small game service on a loopback port: sessions continued or closed by the
// alive stamp, reports with and without the package data, records queued while a report is in flight,
// answers that are not JSON, the heartbeat interval remembered, and a damaged session entry.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "tests/support/test_harness.h"
#include "game/core/http_manager.h"
#include "game/core/service_urls.h"
#include "game/core/jarray.h"
#include "game/core/jobject.h"
#include "game/core/pref_store.h"
#include "game/core/utils.h"
#include "game/online/orvane_center.h"
#include "tests/support/loopback_server.h"

namespace {

using game::JObject;
using game::OrvaneCenter;
using game::PrefStore;
using testing_support::PumpUntil;

constexpr int64_t kStart = 1767225600;  // the harness clock's start, in seconds

class TestConfig : public game::OrvaneConfig {
 public:
  std::string appId = "APPID0123456789ABCDEF0123456789AB";
  std::string AppID() const override { return appId; }
  std::string UDID() const override { return "udid-1"; }
  std::string PkgType() const override { return "desktop"; }
  std::string PkgVersion() const override { return "12.0"; }
  game::JObjectPtr DeviceInfo() const override { return JObject::Parse(R"({"os":"Linux"})"); }
};

// Runs OrvaneCenter against a real HTTP server. The handler runs on the server's side while the
// test steps the game, so what both touch (apis, bodies, reply) is guarded by the mutex.
class OrvaneCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::OpenInMemory();
    game::Utils::ResetForTests();
    OrvaneCenter::ResetForTests();
    // The action and its payload are pushed together, so the same index in apis and bodies belongs
    // to one request. The reply is read at the time of the answer, so a test changes later answers
    // by assigning it.
    server.server().Post("/api", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      apis.push_back(req.get_param_value("A"));
      bodies.push_back(JObject::OptParse(req.get_param_value("P")));
      res.set_content(reply, "application/json");
    });
    server.server().set_keep_alive_max_count(1);  // so Stop() does not wait for an idle connection
    server.Start();
    game::ServiceUrls::SetBase(server.Url(""));
  }
  void TearDown() override {
    OrvaneCenter::ResetForTests();
    engine::World::Get().Reset();
    server.Stop();
    game::ServiceUrls::SetBase("");
    engine::PlayerPrefs::Close();
  }
  // A new process: the statics forgotten, the store kept.
  void Restart() {
    // The server, apis and bodies live on through a restart, so counts of requests add up over a
    // whole test.
    OrvaneCenter::ResetForTests();
    engine::World::Get().Reset();
  }
  std::shared_ptr<TestConfig> config = std::make_shared<TestConfig>();
  // Counts reports alone; heartbeats ("Client.Alive") land in the same list.
  size_t Reports() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::count(apis.begin(), apis.end(), "Client.Report");
  }
  // Both conditions are needed: after a refused report nothing is in flight, yet its records are
  // still queued.
  bool Idle() { return !OrvaneCenter::SendingList() && OrvaneCenter::LogList().empty(); }
  // A failed ASSERT here leaves just this helper; the test that called it goes on.
  void PumpUntilSent() {
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }, [&] { h.Step(0.05f); }));
  }
  // The types come in the order of the records, so comparing the result also checks their order. A
  // body without "logs" gives an empty list.
  std::vector<std::string> Types(const game::JObjectPtr& report) {
    std::vector<std::string> out;
    auto logs = (*report)["logs"]->GetArray();
    for (int32_t i = 0; logs && i < logs->Count(); ++i) out.push_back((*(*logs)[i])["type"]->OptString());
    return out;
  }
  // At least one request must have arrived, since back() on an empty vector is undefined. It
  // returns the latest body of whichever action, so a heartbeat could take the place of a report.
  game::JObjectPtr LastBody() {
    std::lock_guard<std::mutex> lock(mutex);
    return bodies.back();
  }

  // Members are destroyed in reverse order, so the mutex and the lists go before the server;
  // TearDown has to stop the server first, because its handler uses them.
  engine::TestHarness h;
  testing_support::LoopbackServer server;
  std::mutex mutex;
  std::vector<std::string> apis;
  std::vector<game::JObjectPtr> bodies;
  // An hbTime of 0 keeps heartbeats off, so that by default reports are what the server sees.
  std::string reply = R"({"P":{"hbTime":0,"config":{"SupportQRCode":true}}})";
};

TEST_F(OrvaneCenterTest, FirstReportCarriesThePackageAndBringsTheConfigurationBack) {
  std::vector<std::string> delivered;
  // Connected before Init, because Init itself already delivers the cached configuration.
  engine::Connection heard =
      OrvaneCenter::OnConfigInited.Connect([&](const game::JObjectPtr& c) { delivered.push_back(c->ToString()); });
  OrvaneCenter::Init(config);
  EXPECT_EQ(delivered, std::vector<std::string>{"{}"}) << "the cached (empty) configuration at once";
  EXPECT_EQ(OrvaneCenter::SessionID().size(), 32u);
  PumpUntilSent();
  auto first = LastBody();
  EXPECT_EQ(Types(first), std::vector<std::string>{"open"});
  EXPECT_EQ((*first)["appId"]->OptString(), config->appId);
  EXPECT_EQ((*first)["udid"]->OptString(), "udid-1");
  EXPECT_EQ((*first)["pkgVersion"]->OptString(), "12.0");
  EXPECT_EQ((*(*first)["info"])["os"]->OptString(), "Linux");
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[1], R"({"SupportQRCode":true})");
  // The configuration is stored as well as delivered, and the acknowledged queue is stored as an
  // empty array, so a new start would not send the record again.
  EXPECT_EQ(PrefStore::GetString("X_CONFIG"), R"({"SupportQRCode":true})");
  EXPECT_EQ(PrefStore::GetString("X_SESSION_LOG"), "[]");

  // Without an "open" record the report carries only the records and the time.
  OrvaneCenter::SetAccount("u42", "Ann");
  PumpUntilSent();
  auto second = LastBody();
  EXPECT_EQ(Types(second), std::vector<std::string>{"login"});
  std::vector<std::string> keys;
  for (const auto& [k, v] : *second) keys.push_back(k);
  // The exact list shows that appId, udid and the other package data are left out of a report
  // without "open".
  EXPECT_EQ(keys, (std::vector<std::string>{"logs", "time"}));
  EXPECT_EQ((*(*(*second)["logs"])[0])["uid"]->OptString(), "u42");
}

TEST_F(OrvaneCenterTest, ResumeKeepsTheSessionForThirtySecondsAndClosesItAfter) {
  OrvaneCenter::Init(config);
  PumpUntilSent();
  std::string first = OrvaneCenter::SessionID();
  // Moves the wall clock without stepping the game, so the whole gap lies between the alive stamp
  // and the resume.
  auto pauseFor = [&](int seconds) {
    engine::App::SetPaused(true);  // writes the alive stamp
    h.clock.SetUnixMillis(h.clock.UnixMillis() + seconds * 1000LL);
    engine::App::SetPaused(false);
  };
  // The limit is inclusive: a gap of 30 seconds keeps the session, 31 ends it. The second pause
  // writes its own stamp, so the gaps do not add up.
  pauseFor(30);
  EXPECT_EQ(OrvaneCenter::SessionID(), first);
  EXPECT_TRUE(OrvaneCenter::LogList().empty());
  pauseFor(31);
  EXPECT_NE(OrvaneCenter::SessionID(), first);
  PumpUntilSent();
  auto report = LastBody();
  EXPECT_EQ(Types(report), (std::vector<std::string>{"close", "open"}));
  // The "close" record carries the ID of the session it ends, not that of the new one.
  EXPECT_EQ((*(*(*report)["logs"])[0])["sid"]->OptString(), first);
}

TEST_F(OrvaneCenterTest, AStampOutsideTheSessionStartsANewOneWithoutClosing) {
  // The session starts at kStart - 50. The first stamp lies 50 seconds before that, the second
  // 10,000 seconds ahead of the clock, so neither can tell when the session ended.
  for (int64_t stamp : {kStart - 100, kStart + 10'000}) {
    PrefStore::SetString("X_SESSION_NOW", "oldsession," + std::to_string(kStart - 50));
    PrefStore::SetString("X_ALIVE", std::to_string(stamp));
    // Clears the "open" record the previous pass left in the store, so that the count of one below
    // is exact.
    PrefStore::SetString("X_SESSION_LOG", "[]");
    Restart();
    OrvaneCenter::Init(config);
    EXPECT_NE(OrvaneCenter::SessionID(), "oldsession");
    ASSERT_EQ(OrvaneCenter::LogList().size(), 1u) << stamp;
    EXPECT_EQ((*OrvaneCenter::LogList()[0])["type"]->OptString(), "open");
  }
}

TEST_F(OrvaneCenterTest, ARecordQueuedInFlightIsKeptBehindItAndSentNext) {
  OrvaneCenter::Init(config);
  h.Step(0.05f);  // the report leaves
  ASSERT_TRUE(OrvaneCenter::SendingList());
  OrvaneCenter::SetTodayValid();
  // The stored list holds the record in flight as well as the new one, so a process that ends
  // before the answer loses neither.
  auto stored = game::JToken::Parse(PrefStore::GetString("X_SESSION_LOG"))->AsArray();
  ASSERT_EQ(stored->Count(), 2);
  EXPECT_EQ((*(*stored)[0])["type"]->OptString(), "open");
  EXPECT_EQ((*(*stored)[1])["type"]->OptString(), "valid");
  PumpUntilSent();
  // Two reports, the second with "valid" alone: the acknowledged "open" is not sent twice.
  EXPECT_EQ(Reports(), 2u);
  EXPECT_EQ(Types(LastBody()), std::vector<std::string>{"valid"});
}

TEST_F(OrvaneCenterTest, OnlyAnAcknowledgementDropsTheRecordsEveryOtherAnswerKeepsThem) {
  // A captive portal's page, an empty body, an error text, an answer without its "P" object.
  for (const char* answer : {"<html>Sign in to the network</html>", "", R"({"E":"busy"})", R"({"ok":true})"}) {
    SCOPED_TRACE(answer);
    Restart();
    PrefStore::SetString("X_SESSION_LOG", "[]");
    {
      std::lock_guard<std::mutex> lock(mutex);
      reply = answer;
    }
    size_t before = Reports();
    OrvaneCenter::Init(config);
    // The count rises on the server before the client has handled the answer, hence the second
    // condition. Idle() would not do here, since the queue is meant to stay filled.
    ASSERT_TRUE(PumpUntil([&] { return Reports() > before && !OrvaneCenter::SendingList(); }, [&] { h.Step(0.05f); }));
    ASSERT_EQ(OrvaneCenter::LogList().size(), 1u) << "the open record is kept";
    EXPECT_NE(PrefStore::GetString("X_SESSION_LOG").find("\"open\""), std::string::npos);
    {
      std::lock_guard<std::mutex> lock(mutex);
      // An answer with a "P" object acknowledges the records even when it brings no configuration.
      reply = R"({"P":{"hbTime":0}})";
    }
    PumpUntilSent();  // the retry after the pause is acknowledged
    EXPECT_EQ(Types(LastBody()), std::vector<std::string>{"open"});
    EXPECT_EQ(PrefStore::GetString("X_SESSION_LOG"), "[]");
  }

  // The service is gone: the record stays, persisted, and goes out once the service is back.
  engine::LogCapture capture;
  server.Stop();
  OrvaneCenter::SetTodayValid();
  // With the server stopped no request is counted, so the log line is what shows that the attempt
  // has ended.
  ASSERT_TRUE(PumpUntil([&] { return capture.Contains("[OrvaneCenter] Report failed: "); }, [&] { h.Step(0.05f); }));
  EXPECT_FALSE(OrvaneCenter::SendingList());
  ASSERT_EQ(OrvaneCenter::LogList().size(), 1u);
  EXPECT_NE(PrefStore::GetString("X_SESSION_LOG").find("\"valid\""), std::string::npos);
}

TEST_F(OrvaneCenterTest, ABacklogOverTheBodyLimitGoesOutInBatchesOldestFirst) {
  // A service that refuses bodies over 1 MiB, as the local services do.
  server.Stop();
  testing_support::LoopbackServer limited;
  limited.server().Post("/api", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mutex);
    // A refused body is not recorded, so the records counted at the end come from accepted
    // requests.
    if (req.body.size() > 1024 * 1024) {
      res.status = 413;
      return;
    }
    apis.push_back(req.get_param_value("A"));
    bodies.push_back(JObject::OptParse(req.get_param_value("P")));
    res.set_content(reply, "application/json");
  });
  limited.server().set_keep_alive_max_count(1);
  limited.Start();
  game::ServiceUrls::SetBase(limited.Url(""));
  // Over 1 MiB of records: many offline sessions, each with a long account name.
  std::string backlog = "[";
  // The names alone make 1500 x 700 = 1,050,000 bytes, just over the limit of 1,048,576. Each
  // record's time is its index, which later shows order, loss and repeats.
  const int kRecords = 1500;
  for (int i = 0; i < kRecords; ++i)
    backlog += std::string(i ? "," : "") + R"({"type":"login","sid":"s","time":)" + std::to_string(i) +
               R"(,"uid":"u","name":")" + std::string(700, 'n') + "\"}";
  // Stored before Init, which loads the queue from there and adds its own "open" record behind it.
  PrefStore::SetString("X_SESSION_LOG", backlog + "]");
  OrvaneCenter::Init(config);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }, [&] { h.Step(0.05f); }, 20.0));
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_GT(bodies.size(), 2u);
  std::vector<int64_t> times;
  for (const auto& body : bodies) {
    auto logs = (*body)["logs"]->GetArray();
    // Leaves out the "open" record Init added. A missing time would read as -1, which matches no
    // index.
    for (int32_t i = 0; logs && i < logs->Count(); ++i)
      if ((*(*logs)[i])["type"]->OptString() == "login") times.push_back((*(*logs)[i])["time"]->OptInt(-1));
  }
  // An ASSERT, because the loop below indexes up to kRecords; a lost or repeated record would
  // change the size.
  ASSERT_EQ(times.size(), static_cast<size_t>(kRecords)) << "every record once";
  for (int i = 0; i < kRecords; ++i) ASSERT_EQ(times[i], i) << "oldest first";
  limited.Stop();
}

TEST_F(OrvaneCenterTest, TheHeartbeatIntervalIsRememberedAcrossStarts) {
  reply = R"({"P":{"hbTime":5}})";
  OrvaneCenter::Init(config);
  PumpUntilSent();
  EXPECT_EQ(OrvaneCenter::HbInterval(), 5);
  // A little more than the interval of 5 seconds, so one heartbeat is due.
  h.StepSeconds(5.2, 0.05f);
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return std::count(apis.begin(), apis.end(), "Client.Alive") >= 1;
  }, [&] { h.Step(0.01f); }));
  reply = R"({"P":{"hbTime":0}})";
  // Queues a record so that a report goes out, whose answer brings the new interval.
  OrvaneCenter::SetTodayValid();
  PumpUntilSent();
  EXPECT_EQ(OrvaneCenter::HbInterval(), 0);
  Restart();
  PrefStore::SetString("X_SESSION_LOG", "[]");
  OrvaneCenter::Init(config);
  // Checked before the game is stepped again, so the value comes from the store and not from a new
  // answer.
  EXPECT_EQ(OrvaneCenter::HbInterval(), 0) << "0 is remembered, heartbeats stay off";
  // The default of -1 tells a stored 0 from a missing entry.
  EXPECT_EQ(PrefStore::GetInt("X_HB_INTERVAL", -1), 0);
}

// The feedback page's address carries the key the report answers hand the device, also after a start
// whose report has not been answered yet.
TEST_F(OrvaneCenterTest, TheFeedbackAddressCarriesTheDevicesKey) {
  reply = R"({"P":{"hbTime":0,"feedbackKey":"k-0123"}})";
  OrvaneCenter::Init(config);
  PumpUntilSent();
  // The uid is empty because no account has been set.
  EXPECT_NE(OrvaneCenter::FeedBackURL().find("udid=udid-1&uid=&key=k-0123"), std::string::npos)
      << OrvaneCenter::FeedBackURL();
  Restart();
  OrvaneCenter::Init(config);
  EXPECT_NE(OrvaneCenter::FeedBackURL().find("&key=k-0123"), std::string::npos) << OrvaneCenter::FeedBackURL();
}

// The reports that name the device carry a secret it made once and keeps across starts, so that the
// service can tell the device from someone who only knows its id; a damaged one is made anew.
TEST_F(OrvaneCenterTest, ReportsCarryTheDevicesOwnSecretKeptAcrossStarts) {
  auto opened = [&] {
    PumpUntilSent();
    auto report = LastBody();
    // The last record is checked, since a "close" for the previous session may come before "open".
    EXPECT_EQ(Types(report).back(), "open");
    return (*report)["deviceSecret"]->OptString();
  };
  auto startLater = [&] {  // a new process a minute later: a new session, whose report names the device
    Restart();
    // 60 seconds is past the 30 a session survives.
    h.clock.SetUnixMillis(h.clock.UnixMillis() + 60'000);
    OrvaneCenter::Init(config);
  };
  OrvaneCenter::Init(config);
  std::string secret = opened();
  EXPECT_EQ(secret.size(), 32u);
  EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos) << secret;
  startLater();
  EXPECT_EQ(opened(), secret);

  // Five characters instead of 32, so the stored value cannot be taken for a secret.
  PrefStore::SetString("X_DEVICE_SECRET", "short");
  startLater();
  std::string fresh = opened();
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_NE(fresh, secret);
  // The new secret is written back, so the next start finds it.
  EXPECT_EQ(PrefStore::GetString("X_DEVICE_SECRET"), fresh);
}

TEST_F(OrvaneCenterTest, ADamagedSessionEntryStartsANewSessionAndKeepsTheQueue) {
  PrefStore::SetString("X_SESSION_NOW", "abc,notanumber");
  PrefStore::SetString("X_CONFIG", "{\"SupportQRCode\":tr");  // cut short: logged and kept too
  // This entry is intact: damage to the others must not cost the queued records.
  PrefStore::SetString("X_SESSION_LOG", R"([{"type":"login","time":5,"sid":"abc","uid":"u","name":"n"}])");
  engine::LogCapture capture;
  OrvaneCenter::Init(config);
  EXPECT_TRUE(capture.Contains("X_SESSION_NOW"));
  // The damaged text is kept under a second key, so it can still be looked at after the entry is
  // replaced.
  EXPECT_EQ(PrefStore::GetString("X_SESSION_NOW_corrupt"), "abc,notanumber");
  EXPECT_EQ(PrefStore::GetString("X_CONFIG_corrupt"), "{\"SupportQRCode\":tr");
  // The stored "login" keeps its place ahead of the "open" of the new session.
  ASSERT_EQ(OrvaneCenter::LogList().size(), 2u);
  EXPECT_EQ((*OrvaneCenter::LogList()[0])["type"]->OptString(), "login");
  EXPECT_EQ((*OrvaneCenter::LogList()[1])["type"]->OptString(), "open");
}

TEST_F(OrvaneCenterTest, OfflineNothingIsSentAndRecordsPileUp) {
  // An empty base address means offline; it replaces the one SetUp has set.
  game::ServiceUrls::SetBase("");
  OrvaneCenter::Init(config);
  OrvaneCenter::SetAccount("u", "n");
  h.StepSeconds(1.0, 0.05f);
  EXPECT_EQ(Reports(), 0u);
  // The "open" from Init and the "login" from SetAccount, both still waiting.
  EXPECT_EQ(OrvaneCenter::LogList().size(), 2u);
  EXPECT_EQ(OrvaneCenter::CheckUpdateURL(), "");
}

}  // namespace
