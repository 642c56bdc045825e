// The device preference store: small named values (32-bit integers, floats, text) kept across runs in
// an SQLite database, `<data dir>/prefs.db`, table prefs(key TEXT PRIMARY KEY, kind TEXT, value).
//
// Durability: the database runs in WAL mode with synchronous=NORMAL. Every write is an autocommit
// upsert, so once a setter returns its frame is in the write-ahead log and survives the process being
// killed (even with SIGKILL). Power loss can take back the writes made since the last checkpoint, never
// leaving a torn database. `Save()` is the durable point: a full checkpoint that syncs the log and the
// database file. The automatic checkpoint is off so that play never stalls on an fsync; large logs are
// folded back by a background checkpointer on its own connection once the log grows past a size;
// `Checkpoint()` asks it for one at once.
//
// Transactions: `Begin()` ... `Commit()` makes several writes one commit (all or none); nested pairs
// join the outermost. `Rollback()` takes back every write since the outermost `Begin()`, in the file and
// in what reads return. A write that fails inside a transaction throws; the caller rolls back.
//
// Damage: a file that is not a database, is damaged (checked when it opens, and noticed by any later
// write), is empty, or holds a prefs table of another shape is salvaged: every row that can still be
// read is copied into a fresh store under the same name, the damaged file is kept as
// "<path>.damaged<n>", and both names are logged. The fresh store is written whole as "<path>.salvage"
// and renamed over the damaged file, which has been given its second name first: a crash at any step
// leaves the store in place, and the next open finishes a salvage it finds. A store that is missing
// while a damaged copy is kept is taken from the newest copy.
//
// Fault injection for tests: the environment variable AERO_PREFS_FAULT = "kill:N" kills the process
// (SIGKILL) just before the N-th write of a file store (every insert, delete and commit counts),
// "fail:N" makes the N-th write fail as a full disk would, "fail-from:N" every write from the N-th on,
// "kill-salvage:N" kills it at the N-th file step (link, removal, rename) of a salvage.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A write or a flush that the store could not carry out.
class PrefsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PrefKind { Int, Float, String };

// Stored text of a kind: "int", "float", "string".
const char* PrefKindName(PrefKind kind);

class PrefsDatabase {
 public:
  // Opens (creating when needed) the store at `path`. A file that is not a database or is damaged is
  // moved to "<path>.damaged<n>" (logged) and an empty store takes its place. On failure returns null
  // and puts a message that names the file into `error`.
  static std::unique_ptr<PrefsDatabase> Open(const std::string& path, std::string* error);
  // A store that lives in memory only (tests and tools).
  static std::unique_ptr<PrefsDatabase> OpenInMemory();

  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Each setter commits before it returns; a refused write throws PrefsError and leaves the old value.
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // A missing key, or a key stored as another kind, reads as the default.
  int32_t GetInt(std::string_view key, int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;

  bool HasKey(std::string_view key) const;
  std::optional<PrefKind> KindOf(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // See the transactions note at the top. Begin throws PrefsError when the store cannot start one;
  // Commit throws (after rolling back) when the commit is refused or an inner level rolled back.
  void Begin();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // Durable flush: checkpoints the log into the database file and syncs both. Returns false (and logs
  // an error) when the checkpoint could not complete; the data stays safe in the log.
  bool Save();
  // Asks the background checkpointer to fold the log back now, without blocking the caller.
  void Checkpoint();

  const std::string& Path() const;

 private:
  struct Impl;
  explicit PrefsDatabase(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The process-wide store the game uses (one database, opened by Device::Init or by tests).
class PlayerPrefs {
 public:
  static bool Open(const std::string& path, std::string* error = nullptr);
  static void OpenInMemory();
  static void Close();
  static bool IsOpen();
  // The open database; throws PrefsError when none is open.
  static PrefsDatabase& Database();

  static void SetInt(std::string_view key, int32_t value) { Database().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Database().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) {
    Database().SetString(key, value);
  }
  static int32_t GetInt(std::string_view key, int32_t def = 0) { return Database().GetInt(key, def); }
  static float GetFloat(std::string_view key, float def = 0.0f) {
    return Database().GetFloat(key, def);
  }
  static std::string GetString(std::string_view key, std::string_view def = {}) {
    return Database().GetString(key, def);
  }
  static bool HasKey(std::string_view key) { return Database().HasKey(key); }
  static void DeleteKey(std::string_view key) { Database().DeleteKey(key); }
  static void DeleteAll() { Database().DeleteAll(); }
  static void Begin() { Database().Begin(); }
  static void Commit() { Database().Commit(); }
  static void Rollback() {
    if (IsOpen()) Database().Rollback();
  }
  static bool Save() { return Database().Save(); }
  static void Checkpoint() {
    if (IsOpen()) Database().Checkpoint();
  }
};

}  // namespace engine
