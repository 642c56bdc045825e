#include "server/account/account_store.h"

#include <algorithm>

#include "server/account/password_hash.h"
#include "server/core/sqlite_db.h"

namespace server::account {

namespace {

// Five failures in a row are free; after that each attempt waits 2, 4, 8 ... seconds after the last
// failure, at most 15 minutes. An hour without a failure forgets them.
constexpr int64_t kFreeFailures = 5;
constexpr int64_t kMaxWait = 900;
constexpr int64_t kForgetAfter = 3600;

}  // namespace

AccountStore::AccountStore(const std::filesystem::path& file)
    : db_(OpenDatabase(file,
                       "CREATE TABLE IF NOT EXISTS accounts(open_id TEXT PRIMARY KEY,"
                       " username TEXT UNIQUE COLLATE NOCASE, pw_hash TEXT NOT NULL DEFAULT '',"
                       " app_id TEXT NOT NULL, device TEXT NOT NULL, created INTEGER NOT NULL);"
                       "CREATE UNIQUE INDEX IF NOT EXISTS visitors ON accounts(app_id, device) WHERE username IS NULL;"
                       "CREATE TABLE IF NOT EXISTS tokens(token_hash TEXT PRIMARY KEY, open_id TEXT NOT NULL,"
                       " expires INTEGER NOT NULL);"
                       "CREATE INDEX IF NOT EXISTS tokens_expires ON tokens(expires);"
                       "CREATE INDEX IF NOT EXISTS tokens_owner ON tokens(open_id);"
                       "CREATE TABLE IF NOT EXISTS failures(username TEXT PRIMARY KEY COLLATE NOCASE,"
                       " count INTEGER NOT NULL, last_fail INTEGER NOT NULL)")) {}

AccountStore::~AccountStore() { sqlite3_close(db_); }

std::string AccountStore::VisitorAccount(const std::string& appId, const std::string& device, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt find(db_, "SELECT open_id FROM accounts WHERE app_id=? AND device=? AND username IS NULL");
  find.Bind(1, appId).Bind(2, device);
  if (find.Step() == SQLITE_ROW) return find.Text(0);
  std::string id = RandomHex(16);
  Stmt ins(db_, "INSERT INTO accounts(open_id, username, app_id, device, created) VALUES(?,NULL,?,?,?)");
  ins.Bind(1, id).Bind(2, appId).Bind(3, device).Bind(4, now).Step();
  return id;
}

std::optional<std::string> AccountStore::Register(const std::string& username, const std::string& pwHash,
                                                  const std::string& appId, const std::string& device,
                                                  int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string id = RandomHex(16);
  Stmt ins(db_,
           "INSERT OR IGNORE INTO accounts(open_id, username, pw_hash, app_id, device, created) VALUES(?,?,?,?,?,?)");
  ins.Bind(1, id).Bind(2, username).Bind(3, pwHash).Bind(4, appId).Bind(5, device).Bind(6, now).Step();
  if (sqlite3_changes(db_) == 0) return std::nullopt;
  return id;
}

std::optional<Account> AccountStore::FindByName(const std::string& username) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_, "SELECT open_id, username, pw_hash FROM accounts WHERE username=?");
  s.Bind(1, username);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return Account{s.Text(0), s.Text(1), s.Text(2)};
}

std::optional<Account> AccountStore::FindByToken(const std::string& token, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_,
         "SELECT a.open_id, IFNULL(a.username, ''), a.pw_hash FROM tokens t JOIN accounts a ON a.open_id=t.open_id"
         " WHERE t.token_hash=? AND t.expires>?");
  s.Bind(1, Sha256Hex(token)).Bind(2, now);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return Account{s.Text(0), s.Text(1), s.Text(2)};
}

std::string AccountStore::IssueToken(const std::string& openId, int64_t now, int64_t lifetime) {
  std::string token = RandomHex(32);
  std::lock_guard<std::mutex> lock(mutex_);
  // Expired tokens go at most once a minute, through the index on their expiry: a login does not pay
  // for the whole table.
  if (now - lastPurge_ >= kPurgeInterval) {
    Stmt purge(db_, "DELETE FROM tokens WHERE expires<=?");
    purge.Bind(1, now).Step();
    lastPurge_ = now;
  }
  Stmt ins(db_, "INSERT INTO tokens(token_hash, open_id, expires) VALUES(?,?,?)");
  ins.Bind(1, Sha256Hex(token)).Bind(2, openId).Bind(3, now + lifetime).Step();
  return token;
}

void AccountStore::RevokeToken(const std::string& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_, "DELETE FROM tokens WHERE token_hash=?");
  s.Bind(1, Sha256Hex(token)).Step();
}

void AccountStore::SetPassword(const std::string& openId, const std::string& pwHash) {
  std::lock_guard<std::mutex> lock(mutex_);
  Transaction tx(db_);
  {
    Stmt set(db_, "UPDATE accounts SET pw_hash=? WHERE open_id=?");
    set.Bind(1, pwHash).Bind(2, openId).Step();
    Stmt revoke(db_, "DELETE FROM tokens WHERE open_id=?");
    revoke.Bind(1, openId).Step();
  }
  tx.Commit();
}

int64_t AccountStore::RetryAfter(const std::string& username, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_, "SELECT count, last_fail FROM failures WHERE username=?");
  s.Bind(1, username);
  if (s.Step() != SQLITE_ROW) return 0;
  int64_t count = s.Int(0), last = s.Int(1);
  if (now - last >= kForgetAfter || count < kFreeFailures) return 0;
  int64_t wait = std::min<int64_t>(kMaxWait, int64_t{1} << std::min<int64_t>(count - kFreeFailures + 1, 10));
  return std::max<int64_t>(0, last + wait - now);
}

void AccountStore::LoginFailed(const std::string& username, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_,
         "INSERT INTO failures(username, count, last_fail) VALUES(?,1,?) ON CONFLICT(username) DO UPDATE SET"
         " count=CASE WHEN ?-last_fail>=? THEN 1 ELSE count+1 END, last_fail=excluded.last_fail");
  s.Bind(1, username).Bind(2, now).Bind(3, now).Bind(4, kForgetAfter).Step();
}

void AccountStore::LoginSucceeded(const std::string& username) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_, "DELETE FROM failures WHERE username=?");
  s.Bind(1, username).Step();
}

}  // namespace server::account
