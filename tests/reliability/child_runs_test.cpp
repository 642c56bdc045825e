// The game as a separate process on a data directory of its own: killed just before each store write
// of a scripted session (the store's injected fault AERO_PREFS_FAULT=kill:N), then started again; a
// second game on a directory in use; scripts the game must refuse; two fixed-step runs that must repeat.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs_store.h"
#include "game/screens/guide_manager.h"
#include "game/screens/save_object.h"
#include "platform/decimal.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "aero_child_XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct Exit {
  bool killed = false;  // ended by SIGKILL
  int status = -1;      // exit status otherwise
  std::string err;      // what it wrote to stderr
};

// Starts the game with `args` (and `fault` as AERO_PREFS_FAULT when not empty); stderr goes to
// `errFile` (or nowhere). `fixedStep`: frames on a manual clock of 0.05 s, as fast as they run.
pid_t StartGame(const std::vector<std::string>& args, const std::string& fault, const std::string& errFile,
                bool fixedStep = true) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("AERO_PREFS_FAULT=", 0) != 0) env.emplace_back(*e);
  if (!fault.empty()) env.push_back("AERO_PREFS_FAULT=" + fault);
  std::vector<std::string> argv = {AERO_GAME_BINARY, "--headless", "--size", "270x480", "--lang", "en"};
  if (fixedStep) argv.insert(argv.end(), {"--dt", "0.05"});
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> a, e;
  for (auto& s : argv) a.push_back(s.data());
  a.push_back(nullptr);
  for (auto& s : env) e.push_back(s.data());
  e.push_back(nullptr);
  std::string err = errFile.empty() ? "/dev/null" : errFile;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, a[0], &actions, nullptr, a.data(), e.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

Exit WaitGame(pid_t pid, const std::string& errFile = {}) {
  Exit out;
  if (pid <= 0) return out;
  int status = 0;
  waitpid(pid, &status, 0);
  out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!errFile.empty()) {
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    out.err = text.str();
  }
  return out;
}

Exit RunGame(const std::vector<std::string>& args, const std::string& fault = {}, const std::string& errFile = {}) {
  return WaitGame(StartGame(args, fault, errFile), errFile);
}

// A data directory whose tutorial is finished (the store written as the game writes it).
void FinishedTutorial(const std::string& dir) {
  std::string error;
  auto db = engine::PrefsDatabase::Open(dir + "/prefs.db", &error);
  ASSERT_TRUE(db) << error;
  db->SetInt("buyed_plane", 2);
  for (const char* flag : {"merged_plane", "runned_plane", "returned_plane"}) db->SetInt(flag, 1);
}

// Prices of catalogue index 0 after 0, 1, 2, 3 purchases, and the coins spent for that many planes.
constexpr int kPrices[] = {100, 107, 114, 121};
constexpr int kSpent[] = {0, 100, 207, 321};

// What a killed session left: checks that the coins spent are exactly the price of the planes the
// field keeps (plus half the price of a plane sold), that each merge paid its experience, and that
// the tutorial's flags fit the field (its step can go on without a repair). Returns the problems.
std::string CheckStore(const std::string& dir, bool tutorial) {
  std::string error;
  auto db = engine::PrefsDatabase::Open(dir + "/prefs.db", &error);
  if (!db) return "cannot open the store: " + error;
  std::ostringstream bad;
  int bought = 0;
  if (db->GetInt("plane_buy_num_0") == 1) {
    std::string price = db->GetString("plane_price_0");
    bought = -1;
    for (int k = 1; k < 4; ++k)
      if (price == std::to_string(kPrices[k])) bought = k;
    if (bought < 0) return "unexpected price " + price;
  }
  auto record = game::SaveObject::Parse(db->GetString("saved_list_planes", game::SaveObject::kEmpty));
  if (!record) return "the field record does not read";
  int planes = 0, merged = 0;
  for (const auto& p : record->listPlanes) {
    planes += p.level == 2 ? 2 : 1;
    merged += p.level == 2;
  }
  int sold = bought - planes;
  if (sold < 0 || sold > (tutorial ? 0 : 1)) bad << bought << " bought but " << planes << " on the field; ";
  platform::Decimal want(10000 - kSpent[std::max(bought, 0)] + (sold == 1 ? kPrices[bought] / 2 : 0));
  std::string coins = db->GetString("TotalCoin", "10000");
  if (coins != want.ToString()) bad << "coins " << coins << ", want " << want.ToString() << "; ";
  if (db->GetInt("e_point") != merged) bad << "experience " << db->GetInt("e_point") << " for " << merged << " merges; ";
  if (tutorial) {
    game::GuideProgress stored{db->GetInt("buyed_plane"), db->GetInt("merged_plane") == 1,
                               db->GetInt("runned_plane") == 1, db->GetInt("returned_plane") == 1};
    game::GuideField field;
    field.parked = static_cast<int32_t>(record->listPlanes.size());
    field.pair = record->listPlanes.size() == 2 && record->listPlanes[0].level == record->listPlanes[1].level;
    if (stored.buyedPlane != bought) bad << "tutorial counts " << stored.buyedPlane << " of " << bought << " bought; ";
    if (stored.mergedPlane != (merged == 1)) bad << "tutorial merge flag does not fit the field; ";
    if (!(game::RecoverGuideProgress(stored, field) == stored)) bad << "tutorial step cannot go on; ";
  }
  return bad.str();
}

// Kills the session before its 1st, 2nd, ... store write, four kill points at a time, until a run
// gets through; after each kill the game starts again on what was left and must keep it sound.
void KillBeforeEachWrite(const char* script, bool tutorial) {
  const std::string scriptPath = std::string(AERO_SCRIPTS_DIR) + "/" + script;
  int points = 0;
  bool finished = false;
  for (int first = 1; !finished && first < 400; first += 4) {
    struct Job {
      int n;
      TempDir dir;
      Exit run, restart;
      std::string problems;
    };
    std::vector<std::unique_ptr<Job>> jobs;
    for (int n = first; n < first + 4; ++n) {
      jobs.push_back(std::make_unique<Job>());
      jobs.back()->n = n;
    }
    std::vector<std::thread> threads;
    for (auto& job : jobs) {
      threads.emplace_back([&job, &scriptPath, tutorial] {
        if (!tutorial) FinishedTutorial(job->dir.path());
        job->run = RunGame({"--data-dir", job->dir.path(), "--script", scriptPath, "--seconds", "10"},
                           "kill:" + std::to_string(job->n));
        if (!job->run.killed) return;
        job->restart = RunGame({"--data-dir", job->dir.path(), "--frames", "3"});
        job->problems = CheckStore(job->dir.path(), tutorial);
      });
    }
    for (auto& t : threads) t.join();
    for (auto& job : jobs) {
      SCOPED_TRACE("killed before write " + std::to_string(job->n));
      if (!job->run.killed) {
        EXPECT_EQ(job->run.status, 0);
        finished = true;
        EXPECT_EQ(CheckStore(job->dir.path(), tutorial), "");
        continue;
      }
      ++points;
      EXPECT_EQ(job->restart.status, 0);
      EXPECT_EQ(job->problems, "");
    }
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(points, 10);  // the session writes at every purchase, merge and sale
  std::printf("%s: %d kill points\n", script, points);
}

TEST(KillBeforeEachStoreWrite, PurchasesSaleAndMergeLoseNothing) { KillBeforeEachWrite("buy_merge_sell.jsonl", false); }

TEST(KillBeforeEachStoreWrite, TheTutorialCanAlwaysGoOn) { KillBeforeEachWrite("tutorial_buy_merge.jsonl", true); }

// An hour away from one flying level-2 plane pays 3600 s x 5 coins once: killed before any store
// write of the session that pays it and started again 5 s later, the absence is never paid twice.
TEST(KillBeforeEachStoreWrite, TheOfflinePayIsPaidOnce) {
  constexpr int64_t kStart = 1767225600;
  int points = 0;
  bool finished = false;
  for (int n = 1; !finished && n < 60; ++n) {
    SCOPED_TRACE("killed before write " + std::to_string(n));
    TempDir dir;
    FinishedTutorial(dir.path());
    {
      std::string error;
      auto db = engine::PrefsDatabase::Open(dir / "prefs.db", &error);
      ASSERT_TRUE(db) << error;
      db->SetString("saved_list_planes",
                    "{\"listPlanes\":[{\"level\":2,\"flying\":true,\"parkingIndex\":0}],\"listBoxes\":[]}");
      db->SetString("offline_earning_at", std::to_string(kStart - 3600));
    }
    Exit run = RunGame({"--data-dir", dir.path(), "--now", std::to_string(kStart), "--seconds", "3"},
                       "kill:" + std::to_string(n));
    if (!run.killed) {
      EXPECT_EQ(run.status, 0);
      finished = true;
    } else {
      ++points;
      EXPECT_EQ(RunGame({"--data-dir", dir.path(), "--now", std::to_string(kStart + 5), "--seconds", "3"}).status, 0);
    }
    std::string error;
    auto db = engine::PrefsDatabase::Open(dir / "prefs.db", &error);
    ASSERT_TRUE(db) << error;
    // 18000 (or 18025 when paid at the restart) and the first passes over the finish line.
    platform::Decimal coins = platform::Decimal::Parse(db->GetString("TotalCoin", "0"));
    EXPECT_GE(coins, platform::Decimal(28000)) << coins.ToString();
    EXPECT_LE(coins, platform::Decimal(28200)) << coins.ToString();
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(points, 2);
  std::printf("offline pay: %d kill points\n", points);
}

// A full disk during a purchase: nothing is bought, the coins and the field stay as they were.
TEST(RefusedWrites, APurchaseOnAFullDiskChangesNothing) {
  TempDir dir;
  FinishedTutorial(dir.path());
  // Writes from the first purchase on fail (the session's first write after start-up is the purchase's
  // commit; every later one fails too).
  std::string errFile = dir / "err.txt";
  Exit e = RunGame({"--data-dir", dir.path(), "--script", std::string(AERO_SCRIPTS_DIR) + "/buy_merge_sell.jsonl",
                    "--seconds", "10"},
                   "fail-from:3", errFile);
  EXPECT_FALSE(e.killed);
  EXPECT_NE(e.err.find("is not saved and did not happen"), std::string::npos) << e.err;
  std::string error;
  auto db = engine::PrefsDatabase::Open(dir / "prefs.db", &error);
  ASSERT_TRUE(db) << error;
  EXPECT_EQ(db->GetString("TotalCoin", "10000"), "10000");
  EXPECT_FALSE(db->HasKey("plane_price_0"));
  EXPECT_EQ(db->GetString("saved_list_planes", "none"), "none");
}

// A disk that is full from the start: the client host still finishes its start-up (its reporting
// goes on from memory) and the game plays on.
TEST(RefusedWrites, AFullDiskAtStartStillStartsTheClientHost) {
  TempDir dir;
  std::string errFile = dir / "err.txt";
  // The first write is the language the test harness gives (--lang); every later one fails.
  Exit e = RunGame({"--data-dir", dir.path(), "--seconds", "3"}, "fail-from:2", errFile);
  EXPECT_EQ(e.status, 0);
  EXPECT_NE(e.err.find("reporting goes on from memory"), std::string::npos) << e.err;
  EXPECT_NE(e.err.find("客户端初始化结束"), std::string::npos) << e.err;  // the host's "start-up done"
}

// A store that cannot be written would play on and lose everything: the game does not start.
TEST(RefusedWrites, AReadOnlyStoreStopsTheStartWithItsReason) {
  TempDir dir;
  FinishedTutorial(dir.path());
  fs::permissions(dir / "prefs.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Exit e = RunGame({"--data-dir", dir.path(), "--frames", "2"}, {}, dir / "err.txt");
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("cannot open the preference store " + (dir / "prefs.db") + ": the file is read-only"),
            std::string::npos)
      << e.err;
}

TEST(OneGamePerDataDirectory, ASecondStartIsRefused) {
  TempDir dir;
  std::string errFile = dir / "second.txt";
  // The first game runs until it is stopped; the second one starts while it runs.
  pid_t first = StartGame({"--data-dir", dir.path()}, {}, {}, false);
  ASSERT_GT(first, 0);
  for (int i = 0; i < 400 && !fs::exists(dir / "prefs.db"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  Exit second = RunGame({"--data-dir", dir.path(), "--frames", "1"}, {}, errFile);
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("the game is already running with the data directory " + dir.path()), std::string::npos)
      << second.err;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past its start-up, signal handlers set
  ::kill(first, SIGTERM);  // stops through the normal quit path
  EXPECT_EQ(WaitGame(first).status, 0);
  // Once the first has ended, the directory is free again.
  EXPECT_EQ(RunGame({"--data-dir", dir.path(), "--frames", "1"}).status, 0);
}

TEST(ScriptInput, RefusedScriptsNameFileLineAndReasonAndEndWithStatusTwo) {
  TempDir dir;
  std::ofstream(dir / "back.jsonl") << "{\"t\":2,\"down\":[1,2]}\n{\"t\":1,\"up\":[1,2]}\n";
  std::ofstream(dir / "binary.jsonl") << std::string("{\"t\":1,\"quit\":true}\n\x89PNG\r\n\x1a\n\xff\xfe", 30);
  const struct {
    std::string script, message;
  } cases[] = {
      {"/dev/urandom", "/dev/urandom: cannot read the script file: not a regular file"},
      {"/etc", "/etc: cannot read the script file: not a regular file"},
      {dir / "back.jsonl", dir / "back.jsonl:2: \"t\" goes back in time"},
      {dir / "binary.jsonl", dir / "binary.jsonl:2: not JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Exit e = RunGame({"--data-dir", dir / "data", "--script", c.script, "--seconds", "5"}, {}, dir / "err.txt");
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.err.find(c.message), std::string::npos) << e.err;
  }
}

TEST(ScriptInput, AScriptScreenshotThatCannotBeWrittenEndsWithStatusOne) {
  TempDir dir;
  std::ofstream(dir / "shot.jsonl") << "{\"t\":0.1,\"screenshot\":\"" << dir.path()
                                     << "/missing/dir/a.png\"}\n{\"t\":0.2,\"quit\":true}\n";
  EXPECT_EQ(RunGame({"--data-dir", dir / "data", "--script", dir / "shot.jsonl", "--seconds", "5"}).status, 1);
}

// Every entry of a data directory's store, one "key|kind|value" line each, in key order.
std::string StoreDump(const std::string& dir) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2((dir + "/prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT * FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        if (c) out += '|';
        out += t ? reinterpret_cast<const char*>(t) : "NULL";
      }
      out += "\n";
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// A fixed frame time repeats a session exactly: two runs of the same script from the same store leave
// the same entries, the gift boxes' slots and kinds and every chance drawn after a purchase included;
// another seed draws otherwise.
TEST(DeterministicRuns, TwoIdenticalFixedStepRunsLeaveIdenticalStores) {
  TempDir dirs[3];
  std::string dumps[3];
  for (int i = 0; i < 3; ++i) {
    FinishedTutorial(dirs[i].path());
    std::string script = dirs[i] / "buy.jsonl";
    std::ofstream out(script);
    for (int k = 0; k < 2; ++k)  // two purchases, then boxes drop every 10 s onto the free slots
      out << "{\"t\":" << 0.5 + k * 0.5 << ",\"down\":[540,1650]}\n{\"t\":" << 0.55 + k * 0.5
          << ",\"up\":[540,1650]}\n";
    out << "{\"t\":45,\"quit\":true}\n";
    out.close();
    std::vector<std::string> args = {"--data-dir", dirs[i].path(), "--script", script, "--now", "1767225600",
                                     "--seconds", "50"};
    if (i == 2) args.insert(args.end(), {"--seed", "7"});  // another seed: other draws
    Exit e = RunGame(args);
    ASSERT_EQ(e.status, 0);
    dumps[i] = StoreDump(dirs[i].path());
  }
  EXPECT_NE(dumps[0].find("plane_buy_num_0"), std::string::npos) << dumps[0];
  EXPECT_NE(dumps[0].find("\"listBoxes\":[{"), std::string::npos) << dumps[0];  // boxes were drawn
  EXPECT_EQ(dumps[0], dumps[1]);
  EXPECT_NE(dumps[0], dumps[2]);
}

}  // namespace
