// Accounts in <root>/account/accounts.db (SQLite, WAL), one connection behind a mutex.
//
//   accounts(open_id, username UNIQUE NOCASE or NULL for a visitor, pw_hash, app_id, device, created)
//   tokens(token_hash, open_id, expires)           a token is kept only as its SHA-256
//   devices(open_id, device)                         the devices an account has logged in from
//   attempts(key, count, last)                       login attempts by name, by device of an account
//                                                    and by client address, for slowing guessers down
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace server::account {

struct Account {
  std::string openId, username, pwHash;
};

class AccountStore {
 public:
  // Expired tokens and forgotten attempts are removed by a thread of the store every `purgeEvery`,
  // in small batches, so that no request waits for the whole table.
  explicit AccountStore(const std::filesystem::path& file,
                        std::chrono::milliseconds purgeEvery = std::chrono::minutes(1));
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  // The visitor account of this device and application, made on its first login.
  std::string VisitorAccount(const std::string& appId, const std::string& device, int64_t now);
  // A new named account and the device it starts on, in one commit; nothing when the name is taken
  // (names are unique without regard to case).
  std::optional<std::string> Register(const std::string& username, const std::string& pwHash,
                                      const std::string& appId, const std::string& device, int64_t now);
  std::optional<Account> FindByName(const std::string& username);
  std::optional<Account> FindByToken(const std::string& token, int64_t now);
  std::string IssueToken(const std::string& openId, int64_t now, int64_t lifetime);
  void RevokeToken(const std::string& token);
  // Replaces the password and revokes every token of the account.
  void SetPassword(const std::string& openId, const std::string& pwHash);

  // A password's replacement by a stronger hash of the same password (the account's logins stay).
  void UpdateHash(const std::string& openId, const std::string& pwHash);

  // Who makes a login attempt: the name tried, the client's address and the device it names.
  struct Attempt {
    std::string username, address, device;
  };
  // Counts an attempt before its password is checked, so that guesses made at the same moment cannot
  // pass the limit together. 0: it may go on (and counts as a failure until AttemptSucceeded);
  // otherwise the seconds to wait before one is heard, and nothing is counted.
  //
  // Three counts hold: the name's, the client address's (guesses spread over many names) and, for a
  // device the account has logged in from before, that device's own in place of the name's, so that
  // a stranger's guesses do not lock the owner's devices out.
  int64_t BeginAttempt(const Attempt& attempt, int64_t now);
  // The attempt's password was right: the name's (and the device's) failures are forgotten, the
  // address's count takes this one back, and the device is remembered for the account.
  void AttemptSucceeded(const Attempt& attempt, const std::string& openId);

 private:
  void RunPurge(std::chrono::milliseconds every);
  // Removes one batch of what `sql` selects by rowid; whether the batch was full (more may be left).
  bool PurgeBatch(const char* sql, int64_t before);

  sqlite3* db_;
  std::mutex mutex_;  // the connection
  std::mutex purgeMutex_;
  std::condition_variable purgeWake_;
  bool stopping_ = false;
  std::thread purger_;
};

}  // namespace server::account
