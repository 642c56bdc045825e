// The game reports its sessions to the real game service: three starts of the game, the service
// stopped during the second, and every record arrives once; an account logs in by itself after a
// restart with the stored credentials (with the account service switched on, and in the default
// configuration), and neither the log nor analytics.jsonl holds a secret.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <regex>
#include <thread>

#include "engine/prefs_store.h"
#include "tests/support/test_harness.h"
#include "game/core/encrypted_prefs.h"
#include "game/core/http_manager.h"
#include "game/core/service_urls.h"
#include "game/client/zephra_login.h"
#include "game/core/jobject.h"
#include "game/core/utils.h"
#include "platform/url_encode.h"
#include "services_process.h"

namespace {

using e2e::ServicesProcess;
using e2e::TempDir;

constexpr int64_t kT0 = 1798000000;

int RunGame(const std::filesystem::path& data, const std::string& services, int64_t now, const std::string& tag) {
  std::vector<std::string> argv = {e2e::BinPath("aerodrome"), "--headless", "--data-dir", data.string(), "--seconds",
                                   "3", "--dt", "0.05", "--now", std::to_string(now)};
  if (!services.empty()) {
    argv.push_back("--services");
    argv.push_back(services);
  }
  return e2e::RunProgram(argv, data.parent_path() / ("game-" + tag + ".log"));
}

std::vector<std::pair<std::string, int64_t>> Records(const std::filesystem::path& db) {
  std::vector<std::pair<std::string, int64_t>> out;
  sqlite3* h = nullptr;
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(h, "SELECT type, time FROM records WHERE type IN ('open','close') ORDER BY time, type DESC", -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_int64(s, 1));
  sqlite3_finalize(s);
  sqlite3_close(h);
  return out;
}

TEST(Reporting, EveryRecordArrivesOnceAcrossRestartsAndAStoppedService) {
  TempDir root("reporting");
  auto data = root / "game";
  std::filesystem::create_directories(data);
  std::string base;
  {
    ServicesProcess s(root / "services", root / "services1.log");
    base = s.base();
    ASSERT_EQ(RunGame(data, base, kT0, "1"), 0) << e2e::ReadAll(root / "game-1.log");
  }
  // The service is down: the second session's records stay in the store.
  ASSERT_EQ(RunGame(data, base, kT0 + 100, "2"), 0) << e2e::ReadAll(root / "game-2.log");
  EXPECT_NE(e2e::ReadAll(data / "logs" / "aerodrome.log").find("[OrvaneCenter] Report failed: "), std::string::npos);
  {
    // Back on the same port: the third start sends what piled up.
    int port = std::atoi(base.substr(base.rfind(':') + 1).c_str());
    // (The WebSocket peer on any free port: the one after the HTTP port may be held by a closed
    // connection of the earlier runs.)
    ServicesProcess s(root / "services", root / "services2.log", {"--port", std::to_string(port), "--ws-port", "0"});
    ASSERT_EQ(RunGame(data, base, kT0 + 200, "3"), 0) << e2e::ReadAll(root / "game-3.log");
  }
  auto records = Records(root / "services" / "game" / "game.db");
  // Three sessions opened; the first two closed at their last alive stamp (about 3 s after they began).
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0], (std::pair<std::string, int64_t>{"open", kT0}));
  EXPECT_EQ(records[1].first, "close");
  EXPECT_NEAR(records[1].second, kT0 + 3, 1);
  EXPECT_EQ(records[2], (std::pair<std::string, int64_t>{"open", kT0 + 100}));
  EXPECT_EQ(records[3].first, "close");
  EXPECT_NEAR(records[3].second, kT0 + 103, 1);
  EXPECT_EQ(records[4], (std::pair<std::string, int64_t>{"open", kT0 + 200}));
}

// A text value of the game's own store (prefs.db), or of any SQLite file: the first column of `sql`.
std::string Text(const std::filesystem::path& db, const std::string& sql) {
  std::string out;
  sqlite3* h = nullptr;
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr);
  if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(h);
  return out;
}

// The game's report hands the service the device's secret and gets its feedback key back; with that
// key the feedback page shows the device's messages, and without it (only the device's id) it does not.
TEST(Reporting, TheGameGetsItsFeedbackKeyAndThePageOpensWithIt) {
  TempDir root("feedback-key");
  auto data = root / "game";
  std::filesystem::create_directories(data);
  ServicesProcess s(root / "services", root / "services.log");
  ASSERT_EQ(RunGame(data, s.base(), kT0, "1"), 0) << e2e::ReadAll(root / "game-1.log");
  std::string key = Text(data / "prefs.db", "SELECT value FROM prefs WHERE key='X_FEEDBACK_KEY'");
  std::string udid = Text(root / "services" / "game" / "game.db", "SELECT udid FROM sessions");
  ASSERT_EQ(key.size(), 32u);
  ASSERT_FALSE(udid.empty());
  EXPECT_EQ(Text(root / "services" / "game" / "game.db", "SELECT COUNT(*) FROM device_secrets"), "1");

  httplib::Client c("127.0.0.1", s.port());
  auto sent = c.Post("/feedback", httplib::Params{{"appId", "APP"}, {"udid", udid}, {"key", key},
                                                  {"message", "the third level is too hard"}});
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->status, 200);
  auto own = c.Get(("/feedback?udid=" + platform::UrlEncode(udid) + "&key=" + key).c_str());
  ASSERT_TRUE(own);
  EXPECT_NE(own->body.find("the third level is too hard"), std::string::npos);
  auto stranger = c.Get(("/feedback?udid=" + platform::UrlEncode(udid)).c_str());
  ASSERT_TRUE(stranger);
  EXPECT_EQ(stranger->body.find("the third level is too hard"), std::string::npos);
}

TEST(Reporting, StoredCredentialsLogInAfterARestartAndStayOutOfLogs) {
  TempDir root("login");
  auto data = root / "game";
  std::filesystem::create_directories(data);
  ServicesProcess s(root / "services", root / "services.log");
  std::string openId;
  {
    // A player registers (as the account dialog does); the credentials go to the encrypted store.
    ASSERT_TRUE(engine::PlayerPrefs::Open((data / "prefs.db").string()));
    game::Utils::ResetForTests();
    engine::TestHarness h;
    game::ServiceUrls::SetBase(s.base());
    game::ZephraLogin::SetAppID("VINTRA-APP");
    game::JObjectPtr result;
    bool answered = false;
    game::ZephraLogin::Register("sky_pilot", "Secret@42", [&](game::JObjectPtr r) {
      result = r;
      answered = true;
    });
    for (int i = 0; i < 400 && !answered; ++i) {
      h.Step(0.05f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(result) << s.Log();
    openId = (*result)["openid"]->OptString();
    EXPECT_EQ(game::ZephraLogin::Username(), "sky_pilot");
    engine::World::Get().Reset();
    game::ServiceUrls::SetBase("");
    game::ZephraLogin::ResetForTests();
    engine::PlayerPrefs::Close();
  }
  // The game starts with the account service switched on: the stored credentials log in by themselves.
  e2e::WriteAll(data / "native.json", R"({"Config":{"UseVintra":true,"VintraAppID":"VINTRA-APP"}})");
  ASSERT_EQ(RunGame(data, s.base(), kT0, "1"), 0) << e2e::ReadAll(root / "game-1.log");
  std::string services = s.Log();
  EXPECT_NE(services.find("POST /ucenter/user/login_with_username 200"), std::string::npos) << services;
  EXPECT_NE(services.find("[account] login " + openId), std::string::npos) << services;

  // In the default configuration (no native.json) the plug-in names an app id the services take,
  // and the login is kept: the stored credentials log in again.
  std::filesystem::remove(data / "native.json");
  ASSERT_EQ(RunGame(data, s.base(), kT0 + 60, "2"), 0) << e2e::ReadAll(root / "game-2.log");
  services = s.Log();
  std::string again = "[account] login " + openId;
  EXPECT_NE(services.find(again, services.find(again) + 1), std::string::npos) << services;

  std::string log = e2e::ReadAll(data / "logs" / "aerodrome.log");
  std::string analytics = e2e::ReadAll(data / "analytics.jsonl");
  ASSERT_FALSE(analytics.empty());
  std::regex token("[0-9a-f]{64}");
  for (const std::string* text : {&log, &analytics}) {
    EXPECT_EQ(text->find("Secret@42"), std::string::npos);
    EXPECT_FALSE(std::regex_search(*text, token)) << "a token in the log or analytics";
  }
}

}  // namespace
