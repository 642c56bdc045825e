#include "server/game/game_store.h"

#include <algorithm>
#include <exception>

#include "platform/crypto.h"
#include "server/core/sqlite_db.h"

namespace server::game {

namespace {

// The log is copied back once it holds this many pages; past kRestartPages (writes arriving faster
// than the copies) a copy that waits for the writer lets the log start over.
constexpr int kCheckpointPages = 1000;
constexpr int kRestartPages = 64000;

// The records' identity starts with the session, so that the records of one session (which mostly
// arrive together) share the index's pages and a commit writes few of them. Stores of earlier versions
// had (type, sid, time, uid), which spreads a report over a page per record type: they are rebuilt.
#define AERO_RECORDS_COLUMNS                                                                              \
  "(id INTEGER PRIMARY KEY, received INTEGER NOT NULL, udid TEXT NOT NULL, app_id TEXT NOT NULL,"       \
  " type TEXT NOT NULL, sid TEXT NOT NULL, time INTEGER NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL," \
  " body TEXT NOT NULL, UNIQUE(sid, type, time, uid))"

sqlite3* WithSessionFirstRecords(sqlite3* db) {
  try {
    std::string sql;
    {
      Stmt s(db, "SELECT sql FROM sqlite_master WHERE type='table' AND name='records'");
      if (s.Step() == SQLITE_ROW) sql = s.Text(0);
    }
    if (sql.find("UNIQUE(type, sid, time, uid)") != std::string::npos) {
      Transaction tx(db);
      Exec(db, "CREATE TABLE records_rebuilt" AERO_RECORDS_COLUMNS ";"
               "INSERT INTO records_rebuilt SELECT id, received, udid, app_id, type, sid, time, uid, name, body"
               " FROM records;"
               "DROP TABLE records;"
               "ALTER TABLE records_rebuilt RENAME TO records");
      tx.Commit();
    }
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  return db;
}

}  // namespace

GameStore::GameStore(const std::filesystem::path& file)
    : db_(WithSessionFirstRecords(OpenDatabase(file,
                       "CREATE TABLE IF NOT EXISTS records" AERO_RECORDS_COLUMNS ";"
                       "CREATE TABLE IF NOT EXISTS sessions(sid TEXT PRIMARY KEY, udid TEXT NOT NULL,"
                       " app_id TEXT NOT NULL, opened INTEGER, closed INTEGER, last_alive INTEGER);"
                       "CREATE TABLE IF NOT EXISTS feedback(id INTEGER PRIMARY KEY, udid TEXT NOT NULL,"
                       " uid TEXT NOT NULL, message TEXT NOT NULL, created INTEGER NOT NULL,"
                       " reply TEXT NOT NULL DEFAULT '', reply_read INTEGER NOT NULL DEFAULT 0);"
                       "CREATE TABLE IF NOT EXISTS device_secrets(udid TEXT PRIMARY KEY, secret_hash TEXT NOT NULL,"
                       " claimed INTEGER NOT NULL)"))),
      statements_(std::make_unique<Statements>(db_)),
      checkpointAt_(kCheckpointPages) {
  try {
    Exec(db_, "PRAGMA wal_autocheckpoint=0");
  } catch (const std::exception& e) {
    statements_.reset();
    sqlite3_close(db_);
    throw std::runtime_error("cannot set up " + file.string() + ": " + e.what());
  }
  sqlite3_wal_hook(db_, &GameStore::OnCommit, this);
  checkpointer_ = std::thread([this, file] { RunCheckpointer(file); });
  writer_ = std::thread([this] { RunWriter(); });
}

#undef AERO_RECORDS_COLUMNS

struct GameStore::Pending {
  const std::vector<StoredRecord>* records = nullptr;
  const std::string* appId = nullptr;
  DeviceClaim* claim = nullptr;
  int64_t now = 0;
  int added = 0;
  bool done = false;
  std::exception_ptr failure;
};

struct GameStore::Statements {
  explicit Statements(sqlite3* db)
      : insert(db,
               "INSERT OR IGNORE INTO records(received, udid, app_id, type, sid, time, uid, name, body)"
               " VALUES(?,?,?,?,?,?,?,?,?)"),
        open(db, "INSERT OR IGNORE INTO sessions(sid, udid, app_id, opened, last_alive) VALUES(?,?,?,?,?)"),
        close(db, "UPDATE sessions SET closed=? WHERE sid=?"),
        device(db, "SELECT udid FROM sessions WHERE sid=?"),
        secret(db, "SELECT secret_hash FROM device_secrets WHERE udid=?"),
        claim(db, "INSERT INTO device_secrets(udid, secret_hash, claimed) VALUES(?,?,?)") {}
  Stmt insert, open, close, device, secret, claim;
};

GameStore::~GameStore() {
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    stopping_ = true;
  }
  writerWake_.notify_one();
  writer_.join();
  {
    std::lock_guard<std::mutex> lock(checkpointMutex_);
    checkpointStopping_ = true;
  }
  checkpointWake_.notify_one();
  checkpointer_.join();
  statements_.reset();
  sqlite3_close(db_);  // the last connection: it copies what is left of the log back
}

int GameStore::OnCommit(void* self, sqlite3*, const char*, int pages) {
  auto* store = static_cast<GameStore*>(self);
  if (pages < kCheckpointPages / 2) {
    store->checkpointAt_ = kCheckpointPages;  // the log has started over
  } else if (pages >= store->checkpointAt_) {
    {
      std::lock_guard<std::mutex> lock(store->checkpointMutex_);
      store->checkpointWanted_ = true;
    }
    store->checkpointWake_.notify_one();
  }
  return SQLITE_OK;
}

void GameStore::RunCheckpointer(std::filesystem::path file) {
  sqlite3* conn = nullptr;
  bool open = sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
  if (open) sqlite3_busy_timeout(conn, 5000);
  std::unique_lock<std::mutex> lock(checkpointMutex_);
  for (;;) {
    checkpointWake_.wait(lock, [this] { return checkpointStopping_ || checkpointWanted_; });
    if (checkpointStopping_) break;
    checkpointWanted_ = false;
    lock.unlock();
    if (open) FoldBack(conn);
    lock.lock();
  }
  lock.unlock();
  sqlite3_close(conn);
}

// Passive copies never hold up a commit. They run until no frame arrived since the previous one
// (the next commit then starts the log over); only a log grown past kRestartPages gets a copy
// that waits for the writer to finish its transaction.
void GameStore::FoldBack(sqlite3* conn) {
  int logPages = 0, copied = 0, before = -1;
  for (int pass = 0; pass < 3; ++pass) {
    if (sqlite3_wal_checkpoint_v2(conn, "main", SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied) != SQLITE_OK) break;
    if (copied >= logPages && logPages == before) break;
    before = logPages;
    if (pass == 2 && logPages >= kRestartPages)
      sqlite3_wal_checkpoint_v2(conn, "main", SQLITE_CHECKPOINT_RESTART, &logPages, &copied);
  }
  checkpointAt_ = std::max(logPages, 0) + kCheckpointPages;
}

int GameStore::AddRecords(const std::vector<StoredRecord>& records, const std::string& appId, int64_t now,
                          DeviceClaim* claim) {
  Pending mine;
  mine.records = &records;
  mine.appId = &appId;
  mine.claim = claim;
  mine.now = now;
  std::unique_lock<std::mutex> lock(queueMutex_);
  if (stopping_) throw std::runtime_error("the game store is closing");
  queue_.push_back(&mine);
  if (queue_.size() == 1) writerWake_.notify_one();
  // Reports queued while a commit is written go into the next one: those of one commit wait on the
  // same one of two conditions (by the commit's parity), so a commit wakes only the callers it carried.
  std::condition_variable& done = committed_[(written_ + (writing_ ? 1 : 0)) % 2];
  done.wait(lock, [&] { return mine.done; });
  if (mine.failure) std::rethrow_exception(mine.failure);
  return mine.added;
}

// The single writer: takes whatever has queued up, writes it in one transaction and tells those
// callers, then takes the next (a group commit, without handing the writing from thread to thread).
void GameStore::RunWriter() {
  std::unique_lock<std::mutex> lock(queueMutex_);
  for (;;) {
    writerWake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and nothing is left to write
    std::vector<Pending*> batch;
    batch.swap(queue_);
    writing_ = true;
    lock.unlock();
    std::exception_ptr failure;
    try {
      Write(batch);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    for (Pending* p : batch) {
      p->failure = failure;
      p->done = true;
    }
    writing_ = false;
    std::condition_variable& done = committed_[written_++ % 2];
    // Told with the lock released, so that the callers woken do not wait for it once more.
    lock.unlock();
    done.notify_all();
    lock.lock();
  }
}

void GameStore::Write(const std::vector<Pending*>& batch) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statements& st = *statements_;
  Transaction tx(db_);
  for (Pending* p : batch) {
    p->added = 0;
    if (DeviceClaim* claim = p->claim) {
      st.secret.Bind(1, claim->udid);
      bool known = false;
      try {
        known = st.secret.Step() == SQLITE_ROW;
        claim->owner = known ? platform::SameBytes(st.secret.Text(0), claim->secretHash) : true;
      } catch (...) {
        st.secret.Reset();  // ready for the next commit
        throw;
      }
      st.secret.Reset();
      if (!known) {
        st.claim.Bind(1, claim->udid).Bind(2, claim->secretHash).Bind(3, p->now);
        st.claim.Run();
      }
    }
    for (const StoredRecord& r : *p->records) {
      // Reports without an "open" record carry no device id: the session knows it.
      std::string udid = r.udid;
      if (udid.empty()) {
        st.device.Bind(1, r.sid);
        if (st.device.Step() == SQLITE_ROW) udid = st.device.Text(0);
        st.device.Reset();
      }
      st.insert.Bind(1, p->now).Bind(2, udid).Bind(3, *p->appId).Bind(4, r.type).Bind(5, r.sid).Bind(6, r.time);
      st.insert.Bind(7, r.uid).Bind(8, r.name).Bind(9, r.body);
      st.insert.Run();
      p->added += sqlite3_changes(db_);
      if (r.type == "open") {
        st.open.Bind(1, r.sid).Bind(2, r.udid).Bind(3, *p->appId).Bind(4, r.time).Bind(5, r.time);
        st.open.Run();
      } else if (r.type == "close") {
        st.close.Bind(1, r.time).Bind(2, r.sid);
        st.close.Run();
      }
    }
  }
  tx.Commit();
}

bool GameStore::Alive(const std::string& sid, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_, "UPDATE sessions SET last_alive=? WHERE sid=?");
  s.Bind(1, now).Bind(2, sid).Step();
  // SQLite counts matched rows, so writing the same time twice still returns true.
  return sqlite3_changes(db_) > 0;
}

bool GameStore::HasUnreadReply(const std::string& udid) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_, "SELECT 1 FROM feedback WHERE udid=? AND reply<>'' AND reply_read=0 LIMIT 1");
  s.Bind(1, udid);
  return s.Step() == SQLITE_ROW;
}

void GameStore::AddFeedback(const std::string& udid, const std::string& uid, const std::string& message,
                            int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The reply columns take their defaults, which makes the new entry unanswered.
  Stmt s(db_, "INSERT INTO feedback(udid, uid, message, created) VALUES(?,?,?,?)");
  s.Bind(1, udid).Bind(2, uid).Bind(3, message).Bind(4, now).Step();
}

std::vector<FeedbackEntry> GameStore::Feedback(const std::string& udid) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<FeedbackEntry> out;
  Stmt s(db_, "SELECT id, created, message, reply FROM feedback WHERE udid=? ORDER BY id");
  s.Bind(1, udid);
  while (s.Step() == SQLITE_ROW) out.push_back({s.Int(0), s.Int(1), s.Text(2), s.Text(3)});
  return out;
}

void GameStore::MarkRepliesRead(const std::string& udid) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt read(db_, "UPDATE feedback SET reply_read=1 WHERE udid=? AND reply<>''");
  read.Bind(1, udid).Step();
}

int64_t GameStore::CountRecords() {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_, "SELECT COUNT(*) FROM records");
  s.Step();
  return s.Int(0);
}

}  // namespace server::game
