// The account store on its own: the background removal of expired tokens, and a registration that
// fails half-way leaving nothing behind.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/account/account_store.h"

namespace {

namespace fs = std::filesystem;
using server::account::AccountStore;

class AccountStoreTest : public ::testing::Test {
 protected:
  AccountStoreTest() {
    std::string t = (fs::temp_directory_path() / "aero-account-store-XXXXXX").string();
    if (mkdtemp(t.data())) dir = t;
  }
  ~AccountStoreTest() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path file() const { return dir / "accounts.db"; }
  // A statement run on a connection of its own, as another process would; its first column.
  int64_t Query(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* s = nullptr;
    int64_t v = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return v;
  }
  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  fs::path dir;
};

// Expired tokens go in the background (more of them than one batch takes), without a login asking;
// live tokens stay and still log in.
TEST_F(AccountStoreTest, ExpiredTokensArePurgedInTheBackgroundAndLiveOnesStay) {
  AccountStore store(file(), std::chrono::milliseconds(20));
  int64_t now = Now();
  std::string id = store.VisitorAccount("APP", "dev-1", now);
  std::vector<std::string> live;
  for (int i = 0; i < 3; ++i) live.push_back(store.IssueToken(id, now, 3600));
  for (int i = 0; i < 1300; ++i) store.IssueToken(id, now - 7200, 60);  // expired an hour ago
  ASSERT_GE(Query("SELECT COUNT(*) FROM tokens"), 3);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Query("SELECT COUNT(*) FROM tokens") != 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Query("SELECT COUNT(*) FROM tokens"), 3);
  EXPECT_EQ(Query("SELECT COUNT(*) FROM tokens WHERE expires<=" + std::to_string(now)), 0);
  for (const std::string& t : live) EXPECT_TRUE(store.FindByToken(t, now + 1)) << t;
}

// A store that is dropped stops its purge at once, even with a long interval.
TEST_F(AccountStoreTest, StopsPromptlyWithALongPurgeInterval) {
  auto start = std::chrono::steady_clock::now();
  { AccountStore store(file(), std::chrono::hours(1)); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The account and its first device are one commit: when the device cannot be written, no account
// is left without it, and the name stays free.
TEST_F(AccountStoreTest, ARegistrationThatFailsHalfWayLeavesNoAccount) {
  { AccountStore make(file()); }
  ASSERT_EQ(Query("SELECT COUNT(*) FROM accounts"), 0);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER no_device BEFORE INSERT ON devices BEGIN SELECT RAISE(ABORT, 'disk full');"
                           " END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  {
    AccountStore store(file());
    EXPECT_THROW(store.Register("pilot01", "hash", "APP", "dev-1", Now()), std::exception);
  }
  EXPECT_EQ(Query("SELECT COUNT(*) FROM accounts"), 0);
  EXPECT_EQ(Query("SELECT COUNT(*) FROM devices"), 0);
  ASSERT_EQ(Query("SELECT COUNT(*) FROM (SELECT 1 FROM sqlite_master WHERE name='no_device')"), 1);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER no_device", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  AccountStore store(file());
  std::optional<std::string> id = store.Register("pilot01", "hash", "APP", "dev-1", Now());
  ASSERT_TRUE(id) << "the name is still free";
  EXPECT_EQ(Query("SELECT COUNT(*) FROM devices WHERE device='dev-1' AND open_id='" + *id + "'"), 1);
}

}  // namespace
