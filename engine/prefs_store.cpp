#include "engine/prefs_store.h"

#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

// Log size (in 4 KiB pages) at which the background checkpointer folds it back into the database.
constexpr int kBackgroundCheckpointPages = 1000;
// Beyond this size the fold-back holds writes for a moment to make the log start over; below it,
// a log that steady writes keep from catching up simply waits for the next try.
constexpr int kForceRestartPages = 8 * kBackgroundCheckpointPages;
constexpr int kBusyTimeoutMs = 5000;

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Value = std::variant<int32_t, float, std::string>;

PrefKind KindOfValue(const Value& v) { return static_cast<PrefKind>(v.index()); }

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Runs one statement without results; returns the error text, empty on success.
std::string Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return {};
  std::string text = err ? err : Message(db);
  sqlite3_free(err);
  return text;
}

// A prepared statement that resets itself after each use.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Finalize(); }
  void Finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }

  bool Prepare(sqlite3* db, const char* sql) {
    Finalize();
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
  }
  sqlite3_stmt* get() const { return stmt_; }
  void BindText(int i, std::string_view s) {
    sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  // Steps once to completion; returns the result code and leaves the statement reset.
  int Run() {
    int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// A test's kill at the N-th file step of a salvage (AERO_PREFS_FAULT="kill-salvage:N"); the steps
// are counted over the whole run.
void SalvageStep() {
  static long count = 0;
  const char* v = std::getenv("AERO_PREFS_FAULT");
  if (!v || std::string_view(v).substr(0, 13) != "kill-salvage:") return;
  if (++count == std::atol(v + 13)) ::raise(SIGKILL);
}

// A second name for `from` (a hard link, or a copy where links are not possible); false on failure.
bool Duplicate(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  if (!ec) return true;
  ec.clear();
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

// Keeps a damaged database file (with its log) under the first free "<path>.damaged<n>" name while
// the file stays in place; returns that name, or empty when no copy could be made.
std::string KeepAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".damaged" + std::to_string(n);
    if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec)) continue;
    SalvageStep();
    if (!Duplicate(path, aside)) return {};
    SalvageStep();
    if (fs::exists(path + "-wal", ec) && !Duplicate(path + "-wal", aside + "-wal")) {
      fs::remove(aside, ec);
      return {};
    }
    return aside;
  }
  return {};
}

// The newest "<path>.damaged<n>" copy, empty when there is none.
std::string NewestDamagedCopy(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string newest;
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".damaged" + std::to_string(n);
    if (fs::exists(aside, ec)) newest = aside;
    else if (!fs::exists(aside + "-wal", ec)) break;
  }
  return newest;
}

bool IsDamage(int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }

// One stored row as the cache holds it. A row whose kind says integer but whose value is not a 32-bit
// integer (a hand edit, a foreign writer) is held as its text, so that the game's checked reads see
// it as the damaged value it is instead of a silent 0.
Value Decode(sqlite3_stmt* st, int kindCol, int valueCol) {
  const unsigned char* k = kindCol >= 0 ? sqlite3_column_text(st, kindCol) : nullptr;
  std::string_view kind = k ? reinterpret_cast<const char*>(k) : "";
  int type = sqlite3_column_type(st, valueCol);
  auto text = [&] {
    const unsigned char* t = sqlite3_column_text(st, valueCol);
    return std::string(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(st, valueCol));
  };
  if (kind == "int" || (kind != "float" && kind != "string" && type == SQLITE_INTEGER)) {
    if (type != SQLITE_INTEGER) return text();
    sqlite3_int64 v = sqlite3_column_int64(st, valueCol);
    if (v < INT32_MIN || v > INT32_MAX) return text();
    return static_cast<int32_t>(v);
  }
  if (kind == "float" || (kind != "string" && type == SQLITE_FLOAT))
    return static_cast<float>(sqlite3_column_double(st, valueCol));
  return text();
}

using Rows = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

// Reads what can still be read of a damaged store: the table in both directions, then every key the
// key index still knows, one lookup each. Errors only end the pass they happen in.
Rows ReadableRows(sqlite3* db) {
  Rows rows;
  if (!db) return rows;
  // The columns that exist: a prefs table of another shape still gives up its keys and values.
  bool hasKey = false, hasKind = false, hasValue = false;
  if (sqlite3_stmt* st = nullptr; sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* n = sqlite3_column_text(st, 1);
      std::string_view name = n ? reinterpret_cast<const char*>(n) : "";
      hasKey |= name == "key";
      hasKind |= name == "kind";
      hasValue |= name == "value";
    }
    sqlite3_finalize(st);
  }
  if (!hasKey || !hasValue) return rows;
  const std::string kindCol = hasKind ? "kind" : "NULL";
  auto scan = [&](const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* kt = sqlite3_column_text(st, 0);
      if (!kt) continue;
      std::string key(reinterpret_cast<const char*>(kt), sqlite3_column_bytes(st, 0));
      if (!rows.count(key)) rows.emplace(std::move(key), Decode(st, 1, 2));
    }
    sqlite3_finalize(st);
  };
  scan("SELECT key, " + kindCol + ", value FROM prefs");
  scan("SELECT key, " + kindCol + ", value FROM prefs ORDER BY rowid DESC");
  std::vector<std::string> keys;
  if (sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW)
      if (const unsigned char* kt = sqlite3_column_text(st, 0))
        keys.emplace_back(reinterpret_cast<const char*>(kt), sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_stmt* one = nullptr;
  std::string sql = "SELECT key, " + kindCol + ", value FROM prefs WHERE key = ?1";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &one, nullptr) == SQLITE_OK) {
    for (const std::string& key : keys) {
      if (rows.count(key)) continue;
      sqlite3_bind_text(one, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (sqlite3_step(one) == SQLITE_ROW) rows.emplace(key, Decode(one, 1, 2));
      sqlite3_reset(one);
    }
    sqlite3_finalize(one);
  }
  return rows;
}

// Writes `rows` into a fresh store file at "<path>.salvage"; returns the error text, empty on success.
std::string WriteFresh(const std::string& fresh, const Rows& rows) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(fresh + suffix, ec);
  sqlite3* db = nullptr;
  std::string err;
  if (sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    err = Message(db);
  if (err.empty()) err = Exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
  if (err.empty()) err = Exec(db, "BEGIN");
  sqlite3_stmt* st = nullptr;
  if (err.empty() && sqlite3_prepare_v2(db, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &st,
                                        nullptr) != SQLITE_OK)
    err = Message(db);
  for (auto it = rows.begin(); err.empty() && it != rows.end(); ++it) {
    sqlite3_bind_text(st, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, PrefKindName(KindOfValue(it->second)), -1, SQLITE_STATIC);
    if (auto* i = std::get_if<int32_t>(&it->second)) sqlite3_bind_int(st, 3, *i);
    else if (auto* f = std::get_if<float>(&it->second)) sqlite3_bind_double(st, 3, static_cast<double>(*f));
    else {
      const std::string& t = std::get<std::string>(it->second);
      sqlite3_bind_text(st, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(st) != SQLITE_DONE) err = Message(db);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  if (err.empty()) err = Exec(db, "COMMIT");
  sqlite3_close_v2(db);
  if (!err.empty()) fs::remove(fresh, ec);
  return err;
}

// Puts a finished "<path>.salvage" in the store's place: the damaged file is kept aside (as a second
// name, so the store is never missing), its log and index go, and one rename replaces the store. A
// kill at any step leaves the finished salvage, which the next start puts in place the same way.
bool FinishSalvage(const std::string& path, const std::string& ready, std::string* aside, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(path, ec)) {
    *aside = KeepAside(path);
    if (aside->empty()) {
      *error = "cannot keep the damaged file aside";
      return false;
    }
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    SalvageStep();
    fs::remove(path + suffix, ec);
  }
  SalvageStep();
  fs::rename(ready, path, ec);
  if (ec) {
    *error = "cannot put the fresh store in place: " + ec.message();
    return false;
  }
  return true;
}

// Salvages a damaged store: `rows` go into a fresh file that takes the store's name, the damaged file
// is kept aside. Returns false (with the reason in `error`) when either step fails; the damaged file
// then stays where it is.
bool Salvage(const std::string& path, const Rows& rows, const std::string& reason, std::string* error) {
  namespace fs = std::filesystem;
  // Written under a name of its own and renamed once complete: "<path>.salvage" is always whole.
  const std::string fresh = path + ".salvage-new";
  const std::string ready = path + ".salvage";
  std::error_code ec;
  if (std::string err = WriteFresh(fresh, rows); !err.empty()) {
    *error = "cannot write a fresh store " + fresh + ": " + err;
    return false;
  }
  SalvageStep();
  fs::rename(fresh, ready, ec);
  if (ec) {
    fs::remove(fresh, ec);
    *error = "cannot write a fresh store " + ready + ": " + ec.message();
    return false;
  }
  std::string aside;
  if (!FinishSalvage(path, ready, &aside, error)) {
    fs::remove(ready, ec);
    return false;
  }
  Log::Error("preference store " + path + " is damaged (" + reason + "); " + std::to_string(rows.size()) +
             " readable entries copied into a fresh store " + path + ", the damaged file is kept as " + aside);
  return true;
}

// Before a store opens: a salvage that a crash interrupted is finished, and a store that is missing
// while a damaged copy of it is kept comes back from that copy (it is salvaged as it opens).
void ResumeSalvage(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string ready = path + ".salvage";
  for (const char* suffix : {"", "-journal"}) fs::remove(path + ".salvage-new" + suffix, ec);
  // An older build wrote the salvage in place; one with a journal beside it was never finished.
  if (fs::exists(ready + "-journal", ec)) {
    for (const char* suffix : {"", "-journal"}) fs::remove(ready + suffix, ec);
  }
  if (fs::exists(ready, ec)) {
    std::string aside, error;
    if (FinishSalvage(path, ready, &aside, &error))
      Log::Error("preference store " + path + ": a salvage cut short was finished" +
                 (aside.empty() ? std::string() : ", the damaged file is kept as " + aside));
    else
      Log::Error("preference store " + path + ": cannot finish a salvage cut short: " + error);
    return;
  }
  if (fs::exists(path, ec)) return;
  std::string copy = NewestDamagedCopy(path);
  if (copy.empty()) return;
  // Copied, not linked: the store must not write into the kept copy.
  auto copyFile = [&](const std::string& from, const std::string& to) {
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
  };
  bool ok = copyFile(copy, path);
  if (ok && fs::exists(copy + "-wal", ec)) ok = copyFile(copy + "-wal", path + "-wal");
  if (ok)
    Log::Error("preference store " + path + " is missing; it is taken from the damaged copy " + copy);
  else
    Log::Error("preference store " + path + " is missing; cannot take it from the damaged copy " + copy);
}

// The fault a test asked for through AERO_PREFS_FAULT ("kill:N", "fail:N", "fail-from:N").
struct Fault {
  enum class Mode { None, Kill, Fail, FailFrom } mode = Mode::None;
  long at = 0;
  long count = 0;

  static Fault FromEnvironment() {
    Fault f;
    const char* v = std::getenv("AERO_PREFS_FAULT");
    if (!v || !*v) return f;
    std::string_view t(v);
    size_t colon = t.find(':');
    if (colon == std::string_view::npos) return f;
    std::string_view mode = t.substr(0, colon);
    f.at = std::atol(std::string(t.substr(colon + 1)).c_str());
    if (f.at <= 0) return f;
    if (mode == "kill") f.mode = Mode::Kill;
    else if (mode == "fail") f.mode = Mode::Fail;
    else if (mode == "fail-from") f.mode = Mode::FailFrom;
    return f;
  }
  // Before each write: true when this one is to fail.
  bool Next() {
    if (mode == Mode::None) return false;
    ++count;
    if (mode == Mode::Kill && count == at) ::raise(SIGKILL);
    return (mode == Mode::Fail && count == at) || (mode == Mode::FailFrom && count >= at);
  }
};

}  // namespace

const char* PrefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int: return "int";
    case PrefKind::Float: return "float";
    case PrefKind::String: return "string";
  }
  return "string";
}

struct PrefsDatabase::Impl {
  std::string path;
  // The file did not exist before this connection made it: there is nothing in it to keep safe
  // while it gets its header and its table.
  bool newFile = false;
  sqlite3* db = nullptr;
  Statement upsert, remove, removeAll;
  Rows cache;
  Fault fault;
  // Transaction state: depth of nested Begin calls, the cache as it was at the outermost Begin, an
  // inner level that rolled back (the outermost then rolls back too), and damage noticed inside a
  // transaction (salvaged once it has been rolled back).
  int txDepth = 0;
  bool txFailed = false;
  Rows txSnapshot;
  bool damageSeen = false;
  int txWrites = 0;  // writes since the outermost Begin (a transaction without any commits nothing)

  // Background checkpointer (file stores only).
  std::thread worker;
  std::mutex mutex;
  std::mutex checkpointMutex;  // one checkpoint at a time: Save() waits for a running fold-back
  std::condition_variable wake;
  bool stop = false;
  bool requested = false;
  std::atomic<bool> pending{false};
  // Log size at which the next background fold-back starts. Raised after each fold-back so that a
  // log which has not started over yet is not folded again and again.
  std::atomic<int> triggerPages{kBackgroundCheckpointPages};

  ~Impl() { Disconnect(); }

  void StartWorker() {
    stop = false;
    requested = false;
    pending = false;
    sqlite3_wal_hook(db, &Impl::OnCommit, this);
    worker = std::thread([this] { RunCheckpointer(); });
  }

  void Disconnect() {
    if (worker.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
      }
      wake.notify_one();
      worker.join();
    }
    upsert.Finalize();
    remove.Finalize();
    removeAll.Finalize();
    // Closing the last connection checkpoints the log and removes it.
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  void Request() {
    if (!worker.joinable() || pending.exchange(true)) return;
    {
      std::lock_guard<std::mutex> lock(mutex);
      requested = true;
    }
    wake.notify_one();
  }

  static int OnCommit(void* self, sqlite3*, const char*, int pages) {
    Impl* impl = static_cast<Impl*>(self);
    if (pages < kBackgroundCheckpointPages / 2)
      impl->triggerPages = kBackgroundCheckpointPages;  // the log has started over
    else if (pages >= impl->triggerPages)
      impl->Request();
    return SQLITE_OK;
  }

  void RunCheckpointer() {
    sqlite3* conn = nullptr;
    if (sqlite3_open_v2(path.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
      Log::Error("preference store " + path + ": checkpointer cannot open: " + Message(conn));
      sqlite3_close_v2(conn);
      return;
    }
    sqlite3_busy_timeout(conn, kBusyTimeoutMs);
    Exec(conn, "PRAGMA wal_autocheckpoint=0");
    Exec(conn, "SELECT count(*) FROM prefs");  // attaches this connection to the log
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || requested; });
      if (stop) break;
      requested = false;
      lock.unlock();
      FoldBack(conn);
      pending = false;
      lock.lock();
    }
    lock.unlock();
    sqlite3_close_v2(conn);
  }

  // Copies the log into the database file. Passive passes never hold up the game's writes; only when
  // writes keep arriving so fast that the log grows past kForceRestartPages does a final restarting
  // pass hold writes for the time it needs for the last frames, so that the log starts over.
  void FoldBack(sqlite3* conn) {
    std::lock_guard<std::mutex> lock(checkpointMutex);
    int rc = SQLITE_OK;
    int logFrames = 0, done = 0, before = -1;
    for (int pass = 0; pass < 3; ++pass) {
      rc = sqlite3_wal_checkpoint_v2(conn, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &done);
      // Caught up when no frame arrived since the previous pass: the next write restarts the log.
      if (rc != SQLITE_OK || (done >= logFrames && logFrames == before)) break;
      before = logFrames;
      if (pass == 2 && logFrames >= kForceRestartPages)
        rc = sqlite3_wal_checkpoint_v2(conn, "main", SQLITE_CHECKPOINT_RESTART, &logFrames, &done);
    }
    triggerPages = std::max(logFrames, 0) + kBackgroundCheckpointPages;
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      Log::Warning("preference store " + path + ": background checkpoint failed: " + Message(conn));
  }

  std::string Setup(bool inMemory) {
    if (!inMemory) {
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      // A new file is switched to write-ahead logging without syncing (a file cut short here holds
      // nothing and is made again at the next start): the switch alone would sync four times.
      if (newFile) {
        if (std::string err = Exec(db, "PRAGMA synchronous=OFF"); !err.empty()) return err;
      }
      // journal_mode answers the mode in force; anything but "wal" means the file is unusable here.
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr) != SQLITE_OK)
        return Message(db);
      int rc = sqlite3_step(st);
      std::string mode = rc == SQLITE_ROW && sqlite3_column_text(st, 0)
                             ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                             : "";
      sqlite3_finalize(st);
      if (rc != SQLITE_ROW) return Message(db);
      if (mode != "wal") return "cannot switch to write-ahead logging (journal mode " + mode + ")";
      // The log file is cut back to 16 MiB whenever it starts over.
      for (const char* sql : {"PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0",
                              "PRAGMA journal_size_limit=16777216"}) {
        std::string err = Exec(db, sql);
        if (!err.empty()) return err;
      }
      newFile = false;  // a later reconnection finds a store that may hold rows
    }
    if (!inMemory) {
      if (std::string shape = CheckShape(); !shape.empty()) {
        wrongShape = true;
        return shape;
      }
    }
    std::string err = Exec(db,
                           "CREATE TABLE IF NOT EXISTS prefs("
                           "key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
    if (!err.empty()) return err;
    if (!upsert.Prepare(db,
                        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") ||
        !remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1") ||
        !removeAll.Prepare(db, "DELETE FROM prefs"))
      return Message(db);
    if (std::string err2 = Load(); !err2.empty()) return err2;
    if (inMemory) return {};
    // A damaged inner page behind a sound header would only show at some later write: look now.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return Message(db);
    int rc = sqlite3_step(st);
    std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(st, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                              : Message(db);
    sqlite3_finalize(st);
    if (verdict != "ok") {
      damaged = true;
      return "integrity check: " + verdict;
    }
    return {};
  }

  // Set by Setup: the file holds another program's tables or a prefs table of another shape, or fails
  // its integrity check.
  bool wrongShape = false;
  bool damaged = false;

  // Empty when the file is a new store or holds exactly our table; otherwise what is wrong.
  std::string CheckShape() {
    sqlite3_stmt* st = nullptr;
    std::vector<std::string> tables;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) !=
        SQLITE_OK)
      return {};  // the caller's next statement reports the error
    while (sqlite3_step(st) == SQLITE_ROW)
      if (const unsigned char* n = sqlite3_column_text(st, 0)) tables.emplace_back(reinterpret_cast<const char*>(n));
    sqlite3_finalize(st);
    if (tables.empty()) return {};
    if (std::find(tables.begin(), tables.end(), "prefs") == tables.end())
      return "not a preference store: it holds other tables";
    std::string columns;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr) != SQLITE_OK) return {};
    bool keyIsPrimary = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* n = sqlite3_column_text(st, 1);
      std::string name = n ? reinterpret_cast<const char*>(n) : "";
      if (name == "key") keyIsPrimary = sqlite3_column_int(st, 5) == 1;
      columns += (columns.empty() ? "" : ", ") + name;
    }
    sqlite3_finalize(st);
    if (columns != "key, kind, value") return "the prefs table has the columns (" + columns + ")";
    if (!keyIsPrimary) return "the prefs table's key is not its primary key";
    return {};
  }

  // Reads every entry into the cache; the store is small and reads then never touch the disk.
  std::string Load() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
      return Message(db);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* kt = sqlite3_column_text(st, 0);
      if (!kt) continue;
      cache[std::string(reinterpret_cast<const char*>(kt), sqlite3_column_bytes(st, 0))] = Decode(st, 1, 2);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? std::string() : Message(db);
  }

  [[noreturn]] void Fail(const char* what, std::string_view key, const std::string& why) {
    throw PrefsError("preference store " + path + ": " + what + " \"" + std::string(key) + "\" failed: " + why);
  }

  // Runs one write statement (bound by `bind`). A fault injected by a test fails it as a full disk
  // would. Damage noticed outside a transaction is salvaged from the cache, which holds every entry,
  // and the write is tried once more on the fresh store; inside one, it fails and the salvage follows
  // the rollback.
  void RunWrite(const char* what, std::string_view key, Statement Impl::*stmt,
                const std::function<void(Statement&)>& bind) {
    if (fault.Next()) Fail(what, key, "injected fault at write " + std::to_string(fault.count));
    if (txDepth > 0) ++txWrites;
    for (bool retried = false;; retried = true) {
      Statement& st = this->*stmt;
      bind(st);
      int rc = st.Run();
      if (rc == SQLITE_DONE) return;
      std::string why = Message(db);
      if (!IsDamage(sqlite3_extended_errcode(db)) && !IsDamage(rc)) Fail(what, key, why);
      if (txDepth > 0) {
        damageSeen = true;
        Fail(what, key, why);
      }
      if (retried || !Recover(why)) Fail(what, key, why);
    }
  }

  void Write(std::string_view key, Value value) {
    RunWrite("write of", key, &Impl::upsert, [&](Statement& st) {
      st.BindText(1, key);
      sqlite3_bind_text(st.get(), 2, PrefKindName(KindOfValue(value)), -1, SQLITE_STATIC);
      if (auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(st.get(), 3, *i);
      } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(st.get(), 3, static_cast<double>(*f));
      } else {
        st.BindText(3, std::get<std::string>(value));
      }
    });
    auto it = cache.find(key);
    if (it != cache.end())
      it->second = std::move(value);
    else
      cache.emplace(std::string(key), std::move(value));
  }

  // Salvages the store from the cache onto a fresh file and reconnects; false when that failed (the
  // old connection is then kept).
  bool Recover(const std::string& why) {
    if (path == ":memory:") return false;
    Rows rows = cache;
    Disconnect();
    std::string err;
    bool salvaged = Salvage(path, rows, why, &err);
    if (!salvaged) Log::Error("preference store " + path + ": " + err);
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      Log::Error("preference store " + path + ": cannot open again: " + Message(db));
      return false;
    }
    cache.clear();
    if (std::string e = Setup(false); !e.empty()) {
      Log::Error("preference store " + path + ": cannot open again: " + e);
      cache = std::move(rows);  // reads go on from memory
      return false;
    }
    StartWorker();
    return salvaged;
  }

  void Begin() {
    if (txDepth > 0) {
      ++txDepth;
      return;
    }
    // Deferred: the write lock is taken by the first write (this process is the store's only writer).
    if (std::string err = Exec(db, "BEGIN"); !err.empty())
      throw PrefsError("preference store " + path + ": cannot begin a transaction: " + err);
    txDepth = 1;
    txFailed = false;
    txWrites = 0;
    txSnapshot = cache;
  }

  void RollbackNow() {
    txDepth = 0;
    txFailed = false;
    saveAfterCommit = false;
    if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
    cache = std::move(txSnapshot);
    txSnapshot.clear();
    if (damageSeen) {
      damageSeen = false;
      Recover("noticed by a write");
    }
  }

  void Commit() {
    if (txDepth == 0) throw PrefsError("preference store " + path + ": commit without a transaction");
    if (--txDepth > 0) return;
    if (txFailed) {
      RollbackNow();
      throw PrefsError("preference store " + path + ": a part of the transaction failed; nothing was written");
    }
    std::string err;
    if (txWrites > 0 && fault.Next()) err = "injected fault at write " + std::to_string(fault.count);
    else err = Exec(db, "COMMIT");
    if (!err.empty()) {
      if (IsDamage(sqlite3_extended_errcode(db))) damageSeen = true;
      RollbackNow();
      throw PrefsError("preference store " + path + ": commit failed: " + err);
    }
    txSnapshot.clear();
    if (saveAfterCommit) {
      saveAfterCommit = false;
      Save();
    }
  }
  bool saveAfterCommit = false;
  bool Save();

  void Rollback() {
    if (txDepth == 0) return;
    if (--txDepth > 0) {
      txFailed = true;
      return;
    }
    RollbackNow();
  }

  const Value* Find(std::string_view key) const {
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : &it->second;
  }
};

PrefsDatabase::PrefsDatabase(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsDatabase::~PrefsDatabase() = default;

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  ResumeSalvage(path);
  // A store that cannot take writes would play on and lose every change: refuse it, as a data
  // directory that cannot be written is refused. A file without write permission counts as such
  // whoever runs the game (the system's administrator could write it, nobody meant them to).
  {
    std::error_code ec;
    auto perms = fs::status(path, ec).permissions();
    if (!ec && fs::is_regular_file(path, ec) &&
        (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none) {
      if (error) *error = "cannot open the preference store " + path + ": the file is read-only";
      return nullptr;
    }
  }
  for (bool retried = false;; retried = true) {
    // An empty file (with no log that could fill it) is a store that lost everything: say so.
    std::error_code ec;
    if (!retried && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 &&
        !(fs::exists(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0)) {
      std::string err;
      if (!Salvage(path, {}, "the file is empty", &err)) {
        if (error) *error = "cannot open the preference store " + path + ": " + err;
        return nullptr;
      }
    }
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->fault = Fault::FromEnvironment();
    impl->newFile = !fs::exists(path, ec) && !fs::exists(path + "-wal", ec);
    int rc = sqlite3_open_v2(path.c_str(), &impl->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string err = rc == SQLITE_OK ? impl->Setup(false) : Message(impl->db);
    if (err.empty() && sqlite3_db_readonly(impl->db, "main") == 1) {
      if (error) *error = "cannot open the preference store " + path + ": the file cannot be written";
      return nullptr;
    }
    if (err.empty()) {
      impl->StartWorker();
      return std::unique_ptr<PrefsDatabase>(new PrefsDatabase(std::move(impl)));
    }
    int code = impl->db ? sqlite3_extended_errcode(impl->db) : rc;
    bool damaged = IsDamage(code) || IsDamage(rc) || impl->damaged || impl->wrongShape;
    // A damaged file would stop every start: copy out what can be read, keep the file where a person
    // can recover it, go on with the fresh store.
    if (!retried && damaged) {
      Rows rows = ReadableRows(impl->db);
      impl.reset();  // closes the file
      std::string why;
      if (Salvage(path, rows, err, &why)) continue;
      err += "; " + why;
    }
    if (error) *error = "cannot open the preference store " + path + ": " + err;
    return nullptr;
  }
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  impl->path = ":memory:";
  if (sqlite3_open_v2(":memory:", &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
          SQLITE_OK ||
      !impl->Setup(true).empty())
    throw PrefsError("cannot create an in-memory preference store: " + Message(impl->db));
  return std::unique_ptr<PrefsDatabase>(new PrefsDatabase(std::move(impl)));
}

void PrefsDatabase::SetInt(std::string_view key, int32_t value) { impl_->Write(key, value); }
void PrefsDatabase::SetFloat(std::string_view key, float value) { impl_->Write(key, value); }
void PrefsDatabase::SetString(std::string_view key, std::string_view value) {
  impl_->Write(key, std::string(value));
}

int32_t PrefsDatabase::GetInt(std::string_view key, int32_t def) const {
  const Value* v = impl_->Find(key);
  const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
  return i ? *i : def;
}

float PrefsDatabase::GetFloat(std::string_view key, float def) const {
  const Value* v = impl_->Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string PrefsDatabase::GetString(std::string_view key, std::string_view def) const {
  const Value* v = impl_->Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

bool PrefsDatabase::HasKey(std::string_view key) const { return impl_->Find(key) != nullptr; }

std::optional<PrefKind> PrefsDatabase::KindOf(std::string_view key) const {
  const Value* v = impl_->Find(key);
  if (!v) return std::nullopt;
  return KindOfValue(*v);
}

void PrefsDatabase::DeleteKey(std::string_view key) {
  impl_->RunWrite("delete of", key, &Impl::remove, [&](Statement& st) { st.BindText(1, key); });
  auto it = impl_->cache.find(key);
  if (it != impl_->cache.end()) impl_->cache.erase(it);
}

void PrefsDatabase::DeleteAll() {
  impl_->RunWrite("delete of all keys", "*", &Impl::removeAll, [](Statement&) {});
  impl_->cache.clear();
}

void PrefsDatabase::Begin() { impl_->Begin(); }
void PrefsDatabase::Commit() { impl_->Commit(); }
void PrefsDatabase::Rollback() { impl_->Rollback(); }
bool PrefsDatabase::InTransaction() const { return impl_->txDepth > 0; }

bool PrefsDatabase::Save() {
  if (!impl_->worker.joinable()) return true;  // in memory: nothing to flush
  if (impl_->txDepth > 0) {
    impl_->saveAfterCommit = true;  // the flush waits for the transaction's commit
    return true;
  }
  return impl_->Save();
}

bool PrefsDatabase::Impl::Save() {
  std::lock_guard<std::mutex> lock(checkpointMutex);
  int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  Log::Error("preference store " + path + ": save failed: " + Message(db));
  return false;
}

void PrefsDatabase::Checkpoint() { impl_->Request(); }

const std::string& PrefsDatabase::Path() const { return impl_->path; }

// ---- PlayerPrefs ----

namespace {
std::unique_ptr<PrefsDatabase>& Current() {
  static std::unique_ptr<PrefsDatabase> db;
  return db;
}
}  // namespace

bool PlayerPrefs::Open(const std::string& path, std::string* error) {
  Current().reset();
  std::string err;
  Current() = PrefsDatabase::Open(path, &err);
  if (!Current()) {
    Log::Error(err);
    if (error) *error = err;
    return false;
  }
  return true;
}

void PlayerPrefs::OpenInMemory() { Current() = PrefsDatabase::OpenInMemory(); }
void PlayerPrefs::Close() { Current().reset(); }
bool PlayerPrefs::IsOpen() { return Current() != nullptr; }

PrefsDatabase& PlayerPrefs::Database() {
  if (!Current()) throw PrefsError("the preference store is not open");
  return *Current();
}

}  // namespace engine
