// The game service's records, sessions and feedback in <root>/game/game.db (SQLite, WAL). One
// connection behind a mutex: the HTTP server calls in from its worker threads.
//
//   records(id, received, udid, app_id, type, sid, time, uid, name, body)  one row per report record;
//           a record sent again (its answer lost on the way) is stored once: (type, sid, time, uid)
//           is unique
//   sessions(sid, udid, app_id, opened, closed, last_alive)
//   feedback(id, udid, uid, message, created, reply, reply_read)
//   device_secrets(udid, secret_hash, claimed)   the SHA-256 of the secret a device sent with its first
//           report that carried one: what later reports must send again to get the device's feedback key
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server::game {

struct StoredRecord {
  std::string udid, type, sid, uid, name, body;
  int64_t time = 0;
};

// A report's claim to be the device it names: the SHA-256 of the secret the device keeps. The first
// claim for a device registers its secret; `owner` tells whether this one holds it.
struct DeviceClaim {
  std::string udid, secretHash;
  bool owner = false;
};

struct FeedbackEntry {
  int64_t id = 0, created = 0;
  std::string message, reply;
};

class GameStore {
 public:
  // Throws std::runtime_error naming the file when the database cannot be opened or set up.
  explicit GameStore(const std::filesystem::path& file);
  ~GameStore();
  GameStore(const GameStore&) = delete;
  GameStore& operator=(const GameStore&) = delete;

  // Stores a report's records; returns how many were new. Reports that arrive while another is being
  // written are written together in one transaction (a group commit): each call returns once its own
  // records are committed, or throws what made the transaction fail.
  // A `claim` is settled in the same transaction.
  int AddRecords(const std::vector<StoredRecord>& records, const std::string& appId, int64_t now,
                 DeviceClaim* claim = nullptr);
  // Marks a session alive; false when the session is unknown.
  bool Alive(const std::string& sid, int64_t now);
  // Whether a reply to this device's feedback is still unread.
  bool HasUnreadReply(const std::string& udid);
  void AddFeedback(const std::string& udid, const std::string& uid, const std::string& message, int64_t now);
  // This device's feedback, oldest first.
  std::vector<FeedbackEntry> Feedback(const std::string& udid);
  void MarkRepliesRead(const std::string& udid);
  int64_t CountRecords();

 private:
  struct Pending;
  struct Statements;
  void Write(const std::vector<Pending*>& batch);
  void RunWriter();
  static int OnCommit(void* self, sqlite3*, const char*, int pages);
  void RunCheckpointer(std::filesystem::path file);
  void FoldBack(sqlite3* conn);

  sqlite3* db_;
  std::mutex mutex_;  // the connection
  std::unique_ptr<Statements> statements_;  // prepared once, used under mutex_
  // The reports waiting for the next group commit, written by the writer thread in turn.
  std::mutex queueMutex_;
  std::condition_variable writerWake_;
  std::condition_variable committed_[2];  // by the parity of the commit a caller waits for
  std::vector<Pending*> queue_;
  uint64_t written_ = 0;  // commits done
  bool writing_ = false, stopping_ = false;
  std::thread writer_;
  // The log is copied back into the database file by a thread of its own, so that a report's commit
  // never waits for that copy and its flush to the disk.
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool checkpointWanted_ = false, checkpointStopping_ = false;
  std::atomic<int> checkpointAt_;  // log size (pages) that asks for the next copy
  std::thread checkpointer_;
};

}  // namespace server::game
