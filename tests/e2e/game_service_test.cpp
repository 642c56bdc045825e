// The game service as the game meets it: reports stored once each, the configuration file handed
// back, heartbeats, the feedback page, and bad requests answered without a crash.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "game/core/jobject.h"
#include "services_process.h"

namespace {

using e2e::ServicesProcess;
using e2e::TempDir;
namespace fs = std::filesystem;

// Runs the real service on a fresh directory for each test and talks to it over HTTP: form posts
// to /api with a call name in A and JSON in P, and requests to the feedback page. Api turns a
// reply into an Answer, OpenReport builds the usual report, and CountRows reads the service's
// SQLite file from outside, so a test compares what was answered with what was stored. Tests that
// need special headers, kept-alive connections or odd forms use an httplib client directly.
struct Answer {
  int status = 0;
  game::JObjectPtr body;
  std::string text;
};

// Makes a new connection for each call. Without a reply the result is a default Answer, status 0
// and no body, so a caller must know that a reply came before it follows body. The raw text is
// kept beside the parsed body for failure messages.
Answer Api(int port, const std::string& a, const std::string& p) {
  httplib::Client c("127.0.0.1", port);
  auto r = c.Post("/api", httplib::Params{{"A", a}, {"P", p}});
  if (!r) return {};
  return {r->status, game::JObject::OptParse(r->body), r->body};
}

constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";  // the secret dev-1 keeps

// A report that opens a session of dev-1, with the device's secret (or another, or none).
std::string OpenReport(const std::string& sid, int64_t time, const std::string& secret = kSecret) {
  // The one time serves both the record and the report. An empty secret leaves the deviceSecret
  // field out altogether instead of sending it empty. The strings are pasted in unescaped, so sid
  // and secret must hold no quotes or backslashes.
  return R"({"logs":[{"type":"open","sid":")" + sid + R"(","time":)" + std::to_string(time) +
         R"(}],"time":)" + std::to_string(time) +
         R"(,"appId":"APP","pkgType":"desktop","pkgVersion":"1","udid":"dev-1","info":{"os":"Linux"})" +
         (secret.empty() ? std::string() : R"(,"deviceSecret":")" + secret + "\"") + "}";
}

// Returns the first column of the first row, so it also reads single values such as a session's
// closed time. Without a row it returns -1, which keeps a failed query from passing for a count of
// 0.
int64_t CountRows(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  // A read-only open never creates the file, so a wrong path does not leave an empty database
  // behind. If the open or the prepare fails, s stays null: stepping it gives an error code, not
  // SQLITE_ROW, and finalizing it does nothing.
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr);
  int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  sqlite3_finalize(s);
  sqlite3_close(h);
  return n;
}

TEST(GameService, StoresEachRecordOnceAndAnswersWithTheConfigurationFile) {
  TempDir root("game");
  ServicesProcess s(root.path(), root / "services.log");
  Answer first = Api(s.port(), "Client.Report", OpenReport("aa11", 1000));
  ASSERT_EQ(first.status, 200) << first.text;
  auto p = (*first.body)["P"];
  // The fallbacks given to the Opt calls differ from the values expected: a missing hbTime would
  // read as -1, not 60, and fail the test.
  EXPECT_EQ((*p)["hbTime"]->OptInt(-1), 60);
  EXPECT_EQ((*(*(*p)["config"])["ChannelAd"])["merge"]->OptInt(-1), 3);

  // The same report again (its answer was lost on the way): still one record.
  ASSERT_EQ(Api(s.port(), "Client.Report", OpenReport("aa11", 1000)).status, 200);
  // A later report without an "open" record needs no package data; its record finds the device.
  Answer later = Api(s.port(), "Client.Report",
                     R"({"logs":[{"type":"login","time":1005,"sid":"aa11","uid":"u7","name":"Ann"},)"
                     R"({"type":"close","sid":"aa11","time":1100}],"time":1101})");
  ASSERT_EQ(later.status, 200) << later.text;
  EXPECT_FALSE((*later.body)["E"]->OptString().size()) << later.text;

  fs::path db = root / "game" / "game.db";
  // One open (sent twice), one login and one close make 3 rows. The next query shows that the last
  // two were filed under dev-1 although their report names no udid.
  EXPECT_EQ(CountRows(db, "SELECT COUNT(*) FROM records"), 3);
  EXPECT_EQ(CountRows(db, "SELECT COUNT(*) FROM records WHERE udid='dev-1'"), 3);
  // The session's end is the close record's own time, 1100, not the 1101 of the report that
  // carried it.
  EXPECT_EQ(CountRows(db, "SELECT closed FROM sessions WHERE sid='aa11'"), 1100);

  // A developer edits the configuration while the service runs.
  e2e::WriteAll(root / "game" / "config.json", R"({"hbTime":0,"config":{"SupportQRCode":true}})");
  // A report with no records still gets the configuration in its answer, so it serves here to read
  // the file's present state.
  Answer edited = Api(s.port(), "Client.Report", R"({"logs":[],"time":1200})");
  EXPECT_EQ((*(*edited.body)["P"])["hbTime"]->OptInt(-1), 0);
  EXPECT_TRUE((*(*(*edited.body)["P"])["config"])["SupportQRCode"]->OptBool(false));
  // A broken file is logged and the defaults serve.
  e2e::WriteAll(root / "game" / "config.json", "{not json");
  Answer broken = Api(s.port(), "Client.Report", R"({"logs":[],"time":1300})");
  EXPECT_EQ((*(*broken.body)["P"])["hbTime"]->OptInt(-1), 60);
  EXPECT_NE(s.Log().find("config.json ignored"), std::string::npos);

  Answer alive = Api(s.port(), "Client.Alive", R"({"sessionId":"aa11"})");
  EXPECT_TRUE((*alive.body)["P"]->OptBool(false));
  EXPECT_FALSE((*Api(s.port(), "Feedback.RedPoint", R"({"appId":"APP","udid":"dev-1","uid":""})").body)["P"]->OptBool(true));
}

TEST(GameService, RefusesBadRequestsWithAClearErrorAndKeepsRunning) {
  TempDir root("game-bad");
  ServicesProcess s(root.path(), root / "services.log");
  struct Row {
    const char* a;
    const char* p;
    const char* error;  // part of "E"
  } rows[] = {
      {"Client.Report", "{not json", "\"P\" is not JSON"},
      {"Client.Report", "[1,2]", "must be a JSON object"},
      {"No.Such", "{}", "unknown API"},
      {"Client.Report", R"({"logs":5,"time":1})", "\"logs\" must be an array"},
      {"Client.Report", R"({"logs":[{"type":"open","sid":"s","time":1}],"time":1})", "\"appId\" is missing"},
      {"Client.Alive", "{}", "\"sessionId\" is missing"},
  };
  for (const Row& r : rows) {
    Answer a = Api(s.port(), r.a, r.p);
    // The status is left open and only the text in "E" is fixed per row; a call without any reply
    // must stop here, since the next line follows body.
    ASSERT_NE(a.status, 0) << r.p;
    EXPECT_NE((*a.body)["E"]->OptString().find(r.error), std::string::npos) << r.p << " -> " << a.text;
  }
  // Api sends both fields each time, so a form without "A" needs a client of its own.
  httplib::Client c("127.0.0.1", s.port());
  auto noA = c.Post("/api", httplib::Params{{"P", "{}"}});
  ASSERT_TRUE(noA);
  EXPECT_EQ(noA->status, 400);
  // 3 << 20 is 3145728 bytes, three times the 1 MiB limit. A reply must still arrive, not just a
  // dropped connection.
  auto huge = c.Post("/api", std::string(3 << 20, 'x'), "application/x-www-form-urlencoded");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  EXPECT_TRUE(s.Running());
  // The open record refused for its missing appId must not have left a row behind.
  EXPECT_EQ(CountRows(root / "game" / "game.db", "SELECT COUNT(*) FROM records"), 0);
}

// Forms are read up to the 1 MiB body limit on every route, not the library's own 8 KiB form cap: a
// large backlog of records and the longest feedback message the page allows both arrive.
TEST(GameService, FormsUpToTheBodyLimitArrive) {
  TempDir root("game-big");
  ServicesProcess s(root.path(), root / "services.log");
  std::string logs = R"({"type":"open","sid":"big","time":1})";
  const std::string name(100, 'n');
  // The login times run from 2 to 1000, so no two records are alike; a repeated record would be
  // stored just once and spoil the count of 1000.
  for (int i = 0; i < 999; ++i)
    logs += R"(,{"type":"login","sid":"big","time":)" + std::to_string(2 + i) + R"(,"uid":"u","name":")" + name + "\"}";
  std::string report = R"({"logs":[)" + logs +
                       R"(],"time":2000,"appId":"APP","pkgType":"desktop","pkgVersion":"1","udid":"dev-big",)"
                       R"("deviceSecret":"secret-of-the-big-device"})";
  // Guards the test itself: a small report would pass under the 8 KiB cap too and prove nothing.
  // The names alone give 999 * 100 = 99900 bytes, and the JSON around them takes the report past
  // 100000.
  ASSERT_GT(report.size(), 100000u);
  Answer a = Api(s.port(), "Client.Report", report);
  ASSERT_EQ(a.status, 200) << a.text.substr(0, 200);
  EXPECT_FALSE((*a.body)["E"]->IsValid()) << a.text.substr(0, 200);
  EXPECT_EQ(CountRows(root / "game" / "game.db", "SELECT COUNT(*) FROM records"), 1000);

  // 4000 characters of three bytes each (12 KB) is the page's limit; one more is refused.
  httplib::Client c("127.0.0.1", s.port());
  std::string message;
  for (int i = 0; i < 4000; ++i) message += "\u2708";
  // The post must carry the device's key, or the page sent back would not show the message that is
  // looked for below.
  std::string key = (*(*a.body)["P"])["feedbackKey"]->OptString();
  auto sent = c.Post("/feedback", httplib::Params{{"appId", "APP"}, {"udid", "dev-big"}, {"key", key}, {"message", message}});
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 200) << sent->body.substr(0, 200);
  EXPECT_NE(sent->body.find(message), std::string::npos);
  // 4001 characters in 12001 bytes, far below the body limit, so it is the message length that is
  // refused. The single row counted at the end shows that this one was not stored.
  auto over = c.Post("/feedback", httplib::Params{{"appId", "APP"}, {"udid", "dev-big"}, {"message", message + "x"}});
  ASSERT_TRUE(over);
  EXPECT_EQ(over->status, 400);
  EXPECT_EQ(CountRows(root / "game" / "game.db", "SELECT COUNT(*) FROM feedback"), 1);
}

// Six threads send 250 reports each, every one with a session id of its own such as c3s17, so 6 *
// 250 = 1500 rows must exist; a smaller count means a lost write.
TEST(GameService, ConcurrentClientsLoseNoRecord) {
  TempDir root("game-soak");
  ServicesProcess s(root.path(), root / "services.log");
  constexpr int kClients = 6, kReports = 250;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kClients; ++t) {
    threads.emplace_back([&, t] {
      httplib::Client c("127.0.0.1", s.port());
      c.set_keep_alive(true);
      c.set_tcp_nodelay(true);
      for (int i = 0; i < kReports; ++i) {
        std::string sid = std::string("c").append(std::to_string(t)).append("s").append(std::to_string(i));
        auto r = c.Post("/api", httplib::Params{{"A", "Client.Report"}, {"P", OpenReport(sid, 5000 + i)}});
        if (!r || r->status != 200) ++failures;
      }
    });
  }
  // The joins come before the count, so no report is still under way when the rows are read.
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(CountRows(root / "game" / "game.db", "SELECT COUNT(*) FROM records"), kClients * kReports);
}

// A report is answered only once its records are committed: killed in the middle of a burst of reports,
// the service has kept every record it acknowledged, and started again it stores a resent one once.
TEST(GameService, AKillDuringABurstLosesNoAcknowledgedRecord) {
  TempDir root("game-kill");
  // One list per thread, all made before the threads start: each thread appends only to its own,
  // so no lock is needed. They stand outside the block because they are read after the service is
  // gone.
  std::vector<std::vector<std::string>> acknowledged(6);
  {
    // The inner block ends this process object before a second service starts on the same
    // directory.
    ServicesProcess s(root.path(), root / "services.log");
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
      threads.emplace_back([&, t] {
        httplib::Client c("127.0.0.1", s.port());
        c.set_keep_alive(true);
        c.set_tcp_nodelay(true);
        for (int i = 0; !stop; ++i) {
          std::string sid = "k";  // appended, not "k" + ...: GCC 12 warns falsely (-Wrestrict) on that
          sid += std::to_string(t) + "-" + std::to_string(i);
          auto r = c.Post("/api", httplib::Params{{"A", "Client.Report"}, {"P", OpenReport(sid, 100 + i)}});
          // The report in hand is not noted as acknowledged: it may or may not have been committed
          // before the kill, which is where the slack in the upper bound below comes from.
          if (!r) break;  // the service is gone
          if (r->status == 200 && r->body.find("\"hbTime\"") != std::string::npos) {
            acknowledged[t].push_back(sid);
            ++answered;
          }
        }
      });
    }
    while (answered < 300) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // SIGKILL cannot be caught, so the service gets no chance to flush or shut down in order. It
    // comes after at least 300 acknowledgements, and stop is set only afterwards, so the threads
    // are still posting when the process dies.
    kill(s.pid(), SIGKILL);
    stop = true;
    for (auto& th : threads) th.join();
  }
  fs::path db = root / "game" / "game.db";
  int64_t stored = CountRows(db, "SELECT COUNT(*) FROM records");
  size_t total = 0;
  for (const auto& sids : acknowledged) {
    total += sids.size();
    for (const std::string& sid : sids)
      ASSERT_EQ(CountRows(db, "SELECT COUNT(*) FROM records WHERE sid='" + sid + "'"), 1) << sid;
  }
  // Each thread waits for its answer before it posts again, so at most six reports can be stored
  // but unacknowledged: with 300 acknowledged, between 300 and 306 rows are right.
  EXPECT_GE(stored, static_cast<int64_t>(total));
  EXPECT_LE(stored, static_cast<int64_t>(total) + 6) << "at most the reports in flight at the kill";

  ServicesProcess again(root.path(), root / "again.log");
  const std::vector<std::string>& first = acknowledged[0];
  ASSERT_FALSE(first.empty());
  // Rebuilds the last acknowledged report of thread 0 exactly. Entry i was sent with time 100 + i,
  // so with 50 entries the last one has time 100 + 50 - 1 = 149; another time would make it a
  // different record and not a resend.
  ASSERT_EQ(Api(again.port(), "Client.Report", OpenReport(first.back(), 100 + static_cast<int64_t>(first.size()) - 1))
                .status,
            200);
  EXPECT_EQ(CountRows(db, "SELECT COUNT(*) FROM records"), stored);
}

// The feedback page keeps and escapes messages; a device's messages and our replies show only with the
// key its report answers carry, and a GET changes nothing: only the page's own post marks replies read.
// The key goes only to reports that carry the secret the device sent first: a stranger who names the
// device's id, with no secret or another, gets none.
TEST(GameService, FeedbackPageShowsADevicesMessagesOnlyWithItsKey) {
  TempDir root("game-feedback");
  ServicesProcess s(root.path(), root / "services.log");
  auto keyOf = [&](const Answer& a) { return (*(*a.body)["P"])["feedbackKey"]->OptString(); };
  Answer report = Api(s.port(), "Client.Report", OpenReport("fb01", 1000));  // from dev-1
  std::string key = keyOf(report);
  // Checked before the key is used: two empty keys would also compare equal in the next check.
  ASSERT_EQ(key.size(), 32u) << report.text;
  EXPECT_EQ(keyOf(Api(s.port(), "Client.Report", OpenReport("fb02", 1001))), key) << "one key per device";
  // In turn: no secret, a wrong one of the right length, the right one without its first
  // character, and a short one. A partial match must not earn the key.
  for (const std::string& stranger : {std::string(), std::string("fedcba9876543210fedcba9876543210"),
                                      std::string(kSecret).substr(1), std::string("short")}) {
    Answer a = Api(s.port(), "Client.Report", OpenReport("st01", 1002, stranger));
    ASSERT_EQ(a.status, 200) << a.text;
    EXPECT_FALSE((*(*a.body)["P"])["feedbackKey"]->IsValid()) << stranger << ": " << a.text;
    EXPECT_TRUE((*(*a.body)["P"])["hbTime"]->IsValid()) << "the report itself is taken";
  }
  // The strangers' reports came in between, so this shows that none of their secrets replaced the
  // one kept for the device.
  EXPECT_EQ(keyOf(Api(s.port(), "Client.Report", OpenReport("fb03", 1003))), key) << "the device still gets it";

  httplib::Client c("127.0.0.1", s.port());
  auto sent = c.Post("/feedback", httplib::Params{{"appId", "APP"}, {"udid", "dev-1"}, {"uid", ""}, {"key", key},
                                                  {"message", "<script>alert(1)</script> too hard"}});
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 200);
  EXPECT_NE(sent->body.find("&lt;script&gt;alert(1)&lt;/script&gt; too hard"), std::string::npos);
  {
    // The reply is written straight into the database while the service is running; the busy
    // timeout lets the update wait up to 2 s for a lock instead of failing at once. The update has
    // no WHERE, which is enough as just one message exists.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((root / "game" / "game.db").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE feedback SET reply='Fixed in the next patch'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  auto redPoint = [&] {
    return (*Api(s.port(), "Feedback.RedPoint", R"({"appId":"APP","udid":"dev-1","uid":""})").body)["P"]->OptBool(false);
  };
  // The mark has to be seen set first, or its absence after the read post would prove nothing.
  ASSERT_TRUE(redPoint());

  // No key, a wrong one of full length, and the right one short of its first character: each still
  // gets the page and its form, but neither the message nor the reply.
  for (const std::string& wrong : {std::string(), std::string(32, '0'), key.substr(1)}) {
    auto page = c.Get(("/feedback?appId=APP&udid=dev-1&uid=&key=" + wrong).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<textarea"), std::string::npos) << "a message can still be sent";
    EXPECT_EQ(page->body.find("too hard"), std::string::npos) << wrong;
    EXPECT_EQ(page->body.find("next patch"), std::string::npos) << wrong;
  }
  auto own = c.Get(("/feedback?appId=APP&udid=dev-1&uid=&key=" + key).c_str());
  ASSERT_TRUE(own);
  EXPECT_NE(own->body.find("&lt;script&gt;alert(1)&lt;/script&gt; too hard"), std::string::npos);
  // Looks for the tag together with alert, because the page has script of its own, such as the
  // fetch call checked below.
  EXPECT_EQ(own->body.find("<script>alert"), std::string::npos);
  EXPECT_NE(own->body.find("Fixed in the next patch"), std::string::npos);
  EXPECT_NE(own->body.find("fetch('/feedback/read'"), std::string::npos);
  // httplib runs no scripts, so the page's own post to /feedback/read has not happened yet.
  EXPECT_TRUE(redPoint()) << "a GET changes nothing";

  // The forged post goes before the genuine one, while the mark is still set; afterwards there
  // would be nothing left for it to clear wrongly.
  auto forged = c.Post("/feedback/read", httplib::Params{{"udid", "dev-1"}, {"key", std::string(32, '0')}});
  ASSERT_TRUE(forged);
  EXPECT_EQ(forged->status, 403);
  EXPECT_TRUE(redPoint());
  auto read = c.Post("/feedback/read", httplib::Params{{"udid", "dev-1"}, {"key", key}});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  EXPECT_FALSE(redPoint());

  auto empty = c.Post("/feedback", httplib::Params{{"udid", "dev-1"}, {"message", ""}});
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->status, 400);
}

TEST(GameService, StoresTheGoodRecordsOfAReportAndNamesTheRefusedOnes) {
  TempDir root("game-mixed");
  ServicesProcess s(root.path(), root / "services.log");
  Answer a = Api(s.port(), "Client.Report",
                 R"({"logs":[{"type":"open","sid":"m1","time":10},{"type":"boom","sid":"m1","time":11},)"
                 R"({"type":"login","sid":"m1","time":12,"uid":"u","name":"n"},{"type":"valid","sid":"m1","time":"x"},)"
                 R"({"type":"close","sid":"m1","time":14}],"time":15,"appId":"APP","udid":"dev-9"})");
  ASSERT_EQ(a.status, 200) << a.text;
  // A partly refused report is not an error as a whole: "E" stays empty and the refusals are
  // listed under "P".
  EXPECT_EQ((*a.body)["E"]->OptString(), "") << a.text;
  // Positions count from 0 in logs: 1 has the unknown type "boom" and 3 has a string for its time.
  // Of the five records, 5 - 2 = 3 are stored, including those that follow a refused one.
  EXPECT_EQ((*(*a.body)["P"])["refused"]->ToString(), "[1,3]") << a.text;
  EXPECT_EQ(CountRows(root / "game" / "game.db", "SELECT COUNT(*) FROM records WHERE udid='dev-9'"), 3);
}

}  // namespace
