#include "server/game/game_store.h"

#include "server/core/sqlite_db.h"

namespace server::game {


GameStore::GameStore(const std::filesystem::path& file)
    : db_(OpenDatabase(file,
                       "CREATE TABLE IF NOT EXISTS records(id INTEGER PRIMARY KEY, received INTEGER NOT NULL,"
                       " udid TEXT NOT NULL, app_id TEXT NOT NULL, type TEXT NOT NULL, sid TEXT NOT NULL,"
                       " time INTEGER NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL, body TEXT NOT NULL,"
                       " UNIQUE(type, sid, time, uid));"
                       "CREATE TABLE IF NOT EXISTS sessions(sid TEXT PRIMARY KEY, udid TEXT NOT NULL,"
                       " app_id TEXT NOT NULL, opened INTEGER, closed INTEGER, last_alive INTEGER);"
                       "CREATE TABLE IF NOT EXISTS feedback(id INTEGER PRIMARY KEY, udid TEXT NOT NULL,"
                       " uid TEXT NOT NULL, message TEXT NOT NULL, created INTEGER NOT NULL,"
                       " reply TEXT NOT NULL DEFAULT '', reply_read INTEGER NOT NULL DEFAULT 0)")) {}

GameStore::~GameStore() { sqlite3_close(db_); }

int GameStore::AddRecords(const std::vector<StoredRecord>& records, const std::string& appId, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Transaction tx(db_);
  int added = 0;
  {
    Stmt ins(db_,
             "INSERT OR IGNORE INTO records(received, udid, app_id, type, sid, time, uid, name, body)"
             " VALUES(?,?,?,?,?,?,?,?,?)");
    Stmt open(db_, "INSERT OR IGNORE INTO sessions(sid, udid, app_id, opened, last_alive) VALUES(?,?,?,?,?)");
    Stmt close(db_, "UPDATE sessions SET closed=? WHERE sid=?");
    Stmt device(db_, "SELECT udid FROM sessions WHERE sid=?");
    for (const StoredRecord& r : records) {
      // Reports without an "open" record carry no device id: the session knows it.
      std::string udid = r.udid;
      if (udid.empty()) {
        device.Bind(1, r.sid);
        if (device.Step() == SQLITE_ROW) udid = device.Text(0);
        device.Reset();
      }
      ins.Bind(1, now).Bind(2, udid).Bind(3, appId).Bind(4, r.type).Bind(5, r.sid).Bind(6, r.time);
      ins.Bind(7, r.uid).Bind(8, r.name).Bind(9, r.body).Step();
      added += sqlite3_changes(db_);
      ins.Reset();
      if (r.type == "open") {
        open.Bind(1, r.sid).Bind(2, r.udid).Bind(3, appId).Bind(4, r.time).Bind(5, r.time).Step();
        open.Reset();
      } else if (r.type == "close") {
        close.Bind(1, r.time).Bind(2, r.sid).Step();
        close.Reset();
      }
    }
  }
  tx.Commit();
  return added;
}

bool GameStore::Alive(const std::string& sid, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stmt s(db_, "UPDATE sessions SET last_alive=? WHERE sid=?");
  s.Bind(1, now).Bind(2, sid).Step();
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
