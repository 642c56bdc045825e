/*
 * Keeps accounts, login tokens, known devices and login attempts in one SQLite database. Request
 * threads and a background purge thread share its connection, and mutex_ lets one of them work on
 * it at a time. A password login runs BeginAttempt, FindByName and, if the password was right,
 * AttemptSucceeded; the first counts the attempt in advance and the last settles it. Tokens are
 * stored only as SHA-256 hashes, and a lookup tests their expiry itself, so the purge merely frees
 * space.
 */
#include "server/account/account_store.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>
#include <vector>

#include "server/account/password_hash.h"
#include "server/core/sqlite_db.h"

namespace server::account {

namespace {

// A name (or a known device) has five attempts free, a client address twenty; after that each
// attempt waits 2, 4, 8 ... seconds after the last one, at most 15 minutes. An hour without an
// attempt forgets them.
constexpr int64_t kFreeByName = 5;
constexpr int64_t kFreeByAddress = 20;
constexpr int64_t kMaxWait = 900;
constexpr int64_t kForgetAfter = 3600;
// Rows removed by one purge statement: the store's mutex is held only as long as that takes.
constexpr int kPurgeBatch = 500;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// `count` is the number of attempts already recorded and `last` the time of the latest. With 5
// free and count 5, the wait is 2^1 = 2 seconds, so a try 1 second after `last` gets 1 back. Count
// 13 gives 2^9 = 512; count 14 gives 1024, cut to 900. Holding the exponent at 10 keeps a large
// count from overflowing the shift.
int64_t Wait(int64_t count, int64_t last, int64_t free, int64_t now) {
  if (now - last >= kForgetAfter || count < free) return 0;
  int64_t wait = std::min<int64_t>(kMaxWait, int64_t{1} << std::min<int64_t>(count - free + 1, 10));
  return std::max<int64_t>(0, last + wait - now);
}

}  // namespace

// SQLite lets NULL repeat in a UNIQUE column, so many visitors fit beside the unique names; the
// partial index allows one visitor for each app and device. Names compare without regard to ASCII
// case. The thread starts in the initialiser list, so purger_ must be declared after every member
// that RunPurge uses.
AccountStore::AccountStore(const std::filesystem::path& file, std::chrono::milliseconds purgeEvery)
    : db_(OpenDatabase(file,
                       "CREATE TABLE IF NOT EXISTS accounts(open_id TEXT PRIMARY KEY,"
                       " username TEXT UNIQUE COLLATE NOCASE, pw_hash TEXT NOT NULL DEFAULT '',"
                       " app_id TEXT NOT NULL, device TEXT NOT NULL, created INTEGER NOT NULL);"
                       "CREATE UNIQUE INDEX IF NOT EXISTS visitors ON accounts(app_id, device) WHERE username IS NULL;"
                       "CREATE TABLE IF NOT EXISTS tokens(token_hash TEXT PRIMARY KEY, open_id TEXT NOT NULL,"
                       " expires INTEGER NOT NULL);"
                       "CREATE INDEX IF NOT EXISTS tokens_expires ON tokens(expires);"
                       "CREATE INDEX IF NOT EXISTS tokens_owner ON tokens(open_id);"
                       "DROP TABLE IF EXISTS failures;"
                       "CREATE TABLE IF NOT EXISTS devices(open_id TEXT NOT NULL, device TEXT NOT NULL,"
                       " PRIMARY KEY(open_id, device));"
                       "CREATE TABLE IF NOT EXISTS attempts(key TEXT PRIMARY KEY COLLATE NOCASE,"
                       " count INTEGER NOT NULL, last INTEGER NOT NULL);"
                       "CREATE INDEX IF NOT EXISTS attempts_last ON attempts(last)")),
      purger_([this, purgeEvery] { RunPurge(purgeEvery); }) {}

// The flag is set under purgeMutex_ so that the thread cannot miss it between its test and its
// wait. The join comes before the close because the thread still uses db_.
AccountStore::~AccountStore() {
  {
    std::lock_guard<std::mutex> lock(purgeMutex_);
    stopping_ = true;
  }
  purgeWake_.notify_one();
  purger_.join();
  sqlite3_close(db_);
}

void AccountStore::RunPurge(std::chrono::milliseconds every) {
  std::unique_lock<std::mutex> lock(purgeMutex_);
  // Sleeps for `every` and goes round again, or leaves as soon as stopping_ is set. The first
  // purge comes one full interval after the start.
  while (!purgeWake_.wait_for(lock, every, [this] { return stopping_; })) {
    // PurgeBatch takes purgeMutex_ itself while holding mutex_, so keeping it locked here would
    // deadlock.
    lock.unlock();
    try {
      int64_t now = Now();
      while (PurgeBatch("DELETE FROM tokens WHERE rowid IN (SELECT rowid FROM tokens WHERE expires<=? LIMIT ?)", now)) {
      }
      while (PurgeBatch("DELETE FROM attempts WHERE rowid IN (SELECT rowid FROM attempts WHERE last<=? LIMIT ?)",
                        now - kForgetAfter)) {
      }
    } catch (const std::exception&) {
      // A busy or full disk: the rows are still expired and go at the next round.
    }
    lock.lock();
  }
}

// Deletes one batch and tells whether another may be needed. For 1200 expired rows the calls
// remove 500, 500 and 200, and the third returns false. Between batches mutex_ is free for
// requests, and a stop is noticed before the next one.
bool AccountStore::PurgeBatch(const char* sql, int64_t before) {
  std::lock_guard<std::mutex> lock(mutex_);
  {
    std::lock_guard<std::mutex> stop(purgeMutex_);
    if (stopping_) return false;
  }
  Stmt s(db_, sql);
  s.Bind(1, before).Bind(2, int64_t{kPurgeBatch}).Step();
  return sqlite3_changes(db_) == kPurgeBatch;
}

// Lookup and insert happen under one lock, so two requests from a new device get the same account
// and not two.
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

// OR IGNORE turns a name already taken, in whatever case, into zero changed rows, and that becomes
// nullopt.
std::optional<std::string> AccountStore::Register(const std::string& username, const std::string& pwHash,
                                                  const std::string& appId, const std::string& device,
                                                  int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string id = RandomHex(16);
  // The account and the device it starts on are one commit: no account is left without its device.
  Transaction tx(db_);
  {
    Stmt ins(db_,
             "INSERT OR IGNORE INTO accounts(open_id, username, pw_hash, app_id, device, created) VALUES(?,?,?,?,?,?)");
    ins.Bind(1, id).Bind(2, username).Bind(3, pwHash).Bind(4, appId).Bind(5, device).Bind(6, now).Step();
    if (sqlite3_changes(db_) == 0) return std::nullopt;
    Stmt known(db_, "INSERT OR IGNORE INTO devices(open_id, device) VALUES(?,?)");
    known.Bind(1, id).Bind(2, device).Step();
  }
  tx.Commit();
  return id;
}

std::optional<Account> AccountStore::FindByName(const std::string& username) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_, "SELECT open_id, username, pw_hash FROM accounts WHERE username=?");
  s.Bind(1, username);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return Account{s.Text(0), s.Text(1), s.Text(2)};
}

// A token ends at the very second in `expires`: issued at 1000 for 60 seconds, it works at 1059
// and not at 1060. The purge uses the same boundary.
std::optional<Account> AccountStore::FindByToken(const std::string& token, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_,
         "SELECT a.open_id, IFNULL(a.username, ''), a.pw_hash FROM tokens t JOIN accounts a ON a.open_id=t.open_id"
         " WHERE t.token_hash=? AND t.expires>?");
  s.Bind(1, Sha256Hex(token)).Bind(2, now);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return Account{s.Text(0), s.Text(1), s.Text(2)};
}

// The plain token exists only in the return value; it cannot be read back from the database later.
std::string AccountStore::IssueToken(const std::string& openId, int64_t now, int64_t lifetime) {
  std::string token = RandomHex(32);
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt ins(db_, "INSERT INTO tokens(token_hash, open_id, expires) VALUES(?,?,?)");
  ins.Bind(1, Sha256Hex(token)).Bind(2, openId).Bind(3, now + lifetime).Step();
  return token;
}

void AccountStore::RevokeToken(const std::string& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_, "DELETE FROM tokens WHERE token_hash=?");
  s.Bind(1, Sha256Hex(token)).Step();
}

// New hash and removed tokens are one commit, so no login made with the old password outlives the
// change. The inner block ends both statements before the commit.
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

// For the same password hashed anew: unlike SetPassword it keeps the tokens, so nobody is logged
// out.
void AccountStore::UpdateHash(const std::string& openId, const std::string& pwHash) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt set(db_, "UPDATE accounts SET pw_hash=? WHERE open_id=?");
  set.Bind(1, pwHash).Bind(2, openId).Step();
}

namespace {

// The keys an attempt counts under, each with its free attempts: the address's, then the device's
// when the named account knows it, else the name's.
std::vector<std::pair<std::string, int64_t>> AttemptKeys(sqlite3* db, const AccountStore::Attempt& a) {
  // A known device has a count of its own, so failures made elsewhere under the same name do not
  // hold it up. An empty device always counts under the name.
  std::vector<std::pair<std::string, int64_t>> keys{{"address " + a.address, kFreeByAddress}};
  bool known = false;
  if (!a.device.empty()) {
    Stmt s(db,
           "SELECT 1 FROM devices d JOIN accounts a ON a.open_id=d.open_id WHERE a.username=? AND d.device=?");
    s.Bind(1, a.username).Bind(2, a.device);
    known = s.Step() == SQLITE_ROW;
  }
  if (known) {
    keys.emplace_back("device " + a.device + " " + a.username, kFreeByName);
  } else {
    keys.emplace_back("name " + a.username, kFreeByName);
  }
  return keys;
}

}  // namespace

// Returns the seconds still to wait, or 0 once the attempt has been recorded under both keys.
// Reading and counting share one lock and one transaction, so two attempts cannot both pass on the
// same count.
int64_t AccountStore::BeginAttempt(const Attempt& attempt, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Transaction tx(db_);
  auto keys = AttemptKeys(db_, attempt);
  int64_t wait = 0;
  for (const auto& [key, free] : keys) {
    Stmt s(db_, "SELECT count, last FROM attempts WHERE key=?");
    s.Bind(1, key);
    if (s.Step() == SQLITE_ROW) wait = std::max(wait, Wait(s.Int(0), s.Int(1), free, now));
  }
  // A refused attempt is not recorded, so asking again during the wait does not lengthen it.
  if (wait > 0) return wait;
  for (const auto& [key, free] : keys) {
    // A bare `last` is the time already stored, excluded.last the new one. After an hour's pause
    // the count restarts at 1 even if the purge has not yet removed the row.
    Stmt s(db_,
           "INSERT INTO attempts(key, count, last) VALUES(?,1,?) ON CONFLICT(key) DO UPDATE SET"
           " count=CASE WHEN ?-last>=? THEN 1 ELSE count+1 END, last=excluded.last");
    s.Bind(1, key).Bind(2, now).Bind(3, now).Bind(4, kForgetAfter).Step();
  }
  tx.Commit();
  return 0;
}

// The address only gets this one attempt back, so its earlier failures, perhaps under other names,
// still count. The counts of the name and of this device with it are cleared, and the device is
// known from now on.
void AccountStore::AttemptSucceeded(const Attempt& attempt, const std::string& openId) {
  std::lock_guard<std::mutex> lock(mutex_);
  Transaction tx(db_);
  {
    Stmt back(db_, "UPDATE attempts SET count=MAX(count-1, 0) WHERE key=?");
    back.Bind(1, "address " + attempt.address).Step();
    Stmt forget(db_, "DELETE FROM attempts WHERE key=? OR key=?");
    forget.Bind(1, "name " + attempt.username).Bind(2, "device " + attempt.device + " " + attempt.username).Step();
    if (!attempt.device.empty()) {
      Stmt remember(db_, "INSERT OR IGNORE INTO devices(open_id, device) VALUES(?,?)");
      remember.Bind(1, openId).Bind(2, attempt.device).Step();
    }
  }
  tx.Commit();
}

}  // namespace server::account
