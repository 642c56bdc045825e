// The game store on its own: the group commit's answers to each caller, a failing commit, the
// devices' claims, and a store of an earlier version opened again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/game/game_store.h"

namespace {

namespace fs = std::filesystem;
using server::game::DeviceClaim;
using server::game::GameStore;
using server::game::StoredRecord;

class GameStoreTest : public ::testing::Test {
 protected:
  GameStoreTest() {
    std::string t = (fs::temp_directory_path() / "aero-game-store-XXXXXX").string();
    if (mkdtemp(t.data())) dir = t;
  }
  ~GameStoreTest() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path file() const { return dir / "game.db"; }
  // Runs `sql` on a connection of its own; its first column of the first row as text.
  std::string Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    sqlite3_busy_timeout(db, 2000);
    std::string out;
    char* err = nullptr;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* o, int, char** v, char**) {
          if (v[0]) *static_cast<std::string*>(o) = v[0];
          return 0;
        },
        &out, &err);
    if (err) ADD_FAILURE() << sql << ": " << err;
    sqlite3_free(err);
    sqlite3_close(db);
    return out;
  }
  static StoredRecord Login(const std::string& sid, int64_t time, const std::string& uid = "u1") {
    return StoredRecord{"dev-1", "login", sid, uid, "pilot", "{}", time};
  }
  fs::path dir;
};

// Callers whose reports are written in one commit each hear how many of their own records were new:
// every call repeats the record its previous call stored and adds one.
TEST_F(GameStoreTest, EachCallerOfAGroupCommitHearsItsOwnNewRecords) {
  GameStore store(file());
  constexpr int kThreads = 8, kCalls = 60;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      std::string sid = "s";  // appended, not "s" + ...: GCC 12 warns falsely (-Wrestrict) on that
      sid += std::to_string(t);
      for (int i = 0; i < kCalls; ++i) {
        int added = store.AddRecords({Login(sid, i), Login(sid, i + 1)}, "APP", 1000);
        if (added != (i == 0 ? 2 : 1)) ++wrong;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(store.CountRecords(), kThreads * (kCalls + 1));
}

// A commit that fails reaches its caller as an exception and stores nothing of it; the store goes on.
TEST_F(GameStoreTest, AFailedCommitThrowsToItsCallerAndTheNextOneIsWritten) {
  { GameStore make(file()); }
  Sql("CREATE TRIGGER boom BEFORE INSERT ON records WHEN NEW.uid='boom' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  GameStore store(file());
  EXPECT_THROW(store.AddRecords({Login("s1", 1), Login("s1", 2, "boom")}, "APP", 1000), std::exception);
  EXPECT_EQ(store.CountRecords(), 0);
  EXPECT_EQ(store.AddRecords({Login("s1", 1), Login("s1", 3)}, "APP", 1000), 2);
  EXPECT_EQ(store.CountRecords(), 2);
}

// The first claim of a device registers its secret; later claims hold the device only with the same
// one, also after the store is opened again.
TEST_F(GameStoreTest, TheFirstClaimOfADeviceRegistersItsSecret) {
  struct Step {
    const char* udid;
    const char* secretHash;
    bool owner;
  } steps[] = {{"dev-1", "aaaa", true}, {"dev-1", "aaaa", true}, {"dev-1", "bbbb", false},
               {"dev-1", "aaa", false}, {"dev-2", "bbbb", true}, {"dev-1", "", false}};
  for (int round = 0; round < 2; ++round) {
    GameStore store(file());
    for (const Step& s : steps) {
      if (round == 1 && s.udid == std::string("dev-2")) continue;
      DeviceClaim claim{s.udid, s.secretHash};
      store.AddRecords({}, "APP", 1000, &claim);
      EXPECT_EQ(claim.owner, s.owner) << "round " << round << ": " << s.udid << " / " << s.secretHash;
    }
  }
}

// A store whose records were unique by (type, sid, time, uid) is rebuilt with the session first: its
// records, sessions and feedback stay, and a record sent again is still stored once.
TEST_F(GameStoreTest, AStoreOfAnEarlierVersionKeepsItsData) {
  Sql("CREATE TABLE records(id INTEGER PRIMARY KEY, received INTEGER NOT NULL, udid TEXT NOT NULL,"
      " app_id TEXT NOT NULL, type TEXT NOT NULL, sid TEXT NOT NULL, time INTEGER NOT NULL, uid TEXT NOT NULL,"
      " name TEXT NOT NULL, body TEXT NOT NULL, UNIQUE(type, sid, time, uid));"
      "CREATE TABLE sessions(sid TEXT PRIMARY KEY, udid TEXT NOT NULL, app_id TEXT NOT NULL, opened INTEGER,"
      " closed INTEGER, last_alive INTEGER);"
      "CREATE TABLE feedback(id INTEGER PRIMARY KEY, udid TEXT NOT NULL, uid TEXT NOT NULL, message TEXT NOT NULL,"
      " created INTEGER NOT NULL, reply TEXT NOT NULL DEFAULT '', reply_read INTEGER NOT NULL DEFAULT 0);"
      "INSERT INTO records VALUES(7, 900, 'dev-1', 'APP', 'open', 'old', 5, '', '', '{\"type\":\"open\"}');"
      "INSERT INTO records VALUES(8, 900, 'dev-1', 'APP', 'login', 'old', 6, 'u1', 'pilot', '{}');"
      "INSERT INTO sessions VALUES('old', 'dev-1', 'APP', 5, NULL, 5);"
      "INSERT INTO feedback(udid, uid, message, created, reply) VALUES('dev-1', '', 'too hard', 901, 'noted')");
  GameStore store(file());
  EXPECT_EQ(store.CountRecords(), 2);
  EXPECT_EQ(Sql("SELECT group_concat(id || ':' || type || ':' || body, ' ') FROM records"),
            "7:open:{\"type\":\"open\"} 8:login:{}");
  EXPECT_EQ(Sql("SELECT sql FROM sqlite_master WHERE name='records'").find("UNIQUE(sid, type, time, uid)") !=
                std::string::npos,
            true);
  EXPECT_EQ(store.AddRecords({Login("old", 6), Login("old", 7)}, "APP", 1000), 1);
  EXPECT_TRUE(store.Alive("old", 1001));
  auto feedback = store.Feedback("dev-1");
  ASSERT_EQ(feedback.size(), 1u);
  EXPECT_EQ(feedback[0].message, "too hard");
  EXPECT_EQ(feedback[0].reply, "noted");
}

}  // namespace
