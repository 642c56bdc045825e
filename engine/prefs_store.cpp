#include "engine/prefs_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>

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
  ~Statement() { sqlite3_finalize(stmt_); }

  bool Prepare(sqlite3* db, const char* sql) {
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

// Moves a damaged database file (with its log) to the first free "<path>.damaged<n>" name; returns
// that name, or empty when the file cannot be moved.
std::string KeepAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".damaged" + std::to_string(n);
    if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec)) continue;
    fs::rename(path, aside, ec);
    if (ec) return {};
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return aside;
  }
  return {};
}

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
  sqlite3* db = nullptr;
  Statement upsert, remove, removeAll;
  std::unordered_map<std::string, Value, StringHash, std::equal_to<>> cache;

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

  ~Impl() {
    if (worker.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
      }
      wake.notify_one();
      worker.join();
    }
    // Closing the last connection checkpoints the log and removes it.
    if (db) sqlite3_close_v2(db);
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
    return Load();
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
      std::string key(reinterpret_cast<const char*>(kt), sqlite3_column_bytes(st, 0));
      const unsigned char* k = sqlite3_column_text(st, 1);
      std::string_view kind = k ? reinterpret_cast<const char*>(k) : "";
      int type = sqlite3_column_type(st, 2);
      if (kind == "int" || (kind != "float" && kind != "string" && type == SQLITE_INTEGER)) {
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        cache[key] = static_cast<int32_t>(v);
      } else if (kind == "float" || (kind != "string" && type == SQLITE_FLOAT)) {
        cache[key] = static_cast<float>(sqlite3_column_double(st, 2));
      } else {
        const unsigned char* t = sqlite3_column_text(st, 2);
        cache[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(st, 2));
      }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? std::string() : Message(db);
  }

  void Fail(const char* what, std::string_view key) {
    throw PrefsError("preference store " + path + ": " + what + " \"" + std::string(key) +
                     "\" failed: " + Message(db));
  }

  void Write(std::string_view key, Value value) {
    upsert.BindText(1, key);
    sqlite3_bind_text(upsert.get(), 2, PrefKindName(KindOfValue(value)), -1, SQLITE_STATIC);
    if (auto* i = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(upsert.get(), 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_double(upsert.get(), 3, static_cast<double>(*f));
    } else {
      upsert.BindText(3, std::get<std::string>(value));
    }
    if (upsert.Run() != SQLITE_DONE) Fail("write of", key);
    auto it = cache.find(key);
    if (it != cache.end())
      it->second = std::move(value);
    else
      cache.emplace(std::string(key), std::move(value));
  }

  const Value* Find(std::string_view key) const {
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : &it->second;
  }
};

PrefsDatabase::PrefsDatabase(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsDatabase::~PrefsDatabase() = default;

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const std::string& path, std::string* error) {
  for (bool retried = false;; retried = true) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    int rc = sqlite3_open_v2(path.c_str(), &impl->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string err = rc == SQLITE_OK ? impl->Setup(false) : Message(impl->db);
    if (err.empty()) {
      sqlite3_wal_hook(impl->db, &Impl::OnCommit, impl.get());
      impl->worker = std::thread([p = impl.get()] { p->RunCheckpointer(); });
      return std::unique_ptr<PrefsDatabase>(new PrefsDatabase(std::move(impl)));
    }
    int code = impl->db ? sqlite3_errcode(impl->db) & 0xff : rc;
    impl.reset();  // closes the file
    // A damaged file would stop every start: keep it where a person can recover it, start afresh.
    if (!retried && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)) {
      if (std::string aside = KeepAside(path); !aside.empty()) {
        Log::Error("preference store " + path + " is damaged (" + err + "); kept as " + aside +
                   ", starting with an empty store");
        continue;
      }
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
  impl_->remove.BindText(1, key);
  if (impl_->remove.Run() != SQLITE_DONE) impl_->Fail("delete of", key);
  auto it = impl_->cache.find(key);
  if (it != impl_->cache.end()) impl_->cache.erase(it);
}

void PrefsDatabase::DeleteAll() {
  if (impl_->removeAll.Run() != SQLITE_DONE) impl_->Fail("delete of all keys", "*");
  impl_->cache.clear();
}

bool PrefsDatabase::Save() {
  if (!impl_->worker.joinable()) return true;  // in memory: nothing to flush
  std::lock_guard<std::mutex> lock(impl_->checkpointMutex);
  int rc = sqlite3_wal_checkpoint_v2(impl_->db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  Log::Error("preference store " + impl_->path + ": save failed: " + Message(impl_->db));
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
