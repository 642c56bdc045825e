// Accounts in <root>/account/accounts.db (SQLite, WAL), one connection behind a mutex.
//
//   accounts(open_id, username UNIQUE NOCASE or NULL for a visitor, pw_hash, app_id, device, created)
//   tokens(token_hash, open_id, expires)           a token is kept only as its SHA-256
//   failures(username, count, last_fail)            failed logins by name, for slowing guessers down
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace server::account {

struct Account {
  std::string openId, username, pwHash;
};

class AccountStore {
 public:
  explicit AccountStore(const std::filesystem::path& file);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  // The visitor account of this device and application, made on its first login.
  std::string VisitorAccount(const std::string& appId, const std::string& device, int64_t now);
  // A new named account; nothing when the name is taken (names are unique without regard to case).
  std::optional<std::string> Register(const std::string& username, const std::string& pwHash,
                                      const std::string& appId, const std::string& device, int64_t now);
  std::optional<Account> FindByName(const std::string& username);
  std::optional<Account> FindByToken(const std::string& token, int64_t now);
  std::string IssueToken(const std::string& openId, int64_t now, int64_t lifetime);
  void RevokeToken(const std::string& token);
  // Replaces the password and revokes every token of the account.
  void SetPassword(const std::string& openId, const std::string& pwHash);

  // Seconds before another login attempt for this name is heard (0: now).
  int64_t RetryAfter(const std::string& username, int64_t now);
  void LoginFailed(const std::string& username, int64_t now);
  void LoginSucceeded(const std::string& username);

 private:
  static constexpr int64_t kPurgeInterval = 60;  // seconds
  sqlite3* db_;
  std::mutex mutex_;
  int64_t lastPurge_ = INT64_MIN / 2;  // when expired tokens were last removed
};

}  // namespace server::account
