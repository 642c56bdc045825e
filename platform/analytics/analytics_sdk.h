// The game-analytics SDK as the game's analytics module uses it: sessions, the account and custom
// events with string-keyed parameters. On the desktop the SDK is a local file of JSON lines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/decimal.h"

namespace platform {

// A parameter value as the SDK takes it: text or a number.
using AnalyticsValue = std::variant<std::string, int64_t, uint64_t, float, double, Decimal>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void OnStart(const std::string& appKey, const std::string& channel) = 0;
  virtual void OnEnd() = 0;
  virtual void SetAccount(const std::string& id) = 0;
  virtual void SetAccountName(const std::string& name) = 0;
  // `params` null: an event without parameters.
  virtual void Event(const std::string& id, const AnalyticsParams* params) = 0;

  // The installed SDK, or nullptr.
  static AnalyticsSdk* Ins();
  static void SetIns(std::shared_ptr<AnalyticsSdk> sdk);
};

// analytics.jsonl: one object a line, {"time": "<UTC ISO time>", "kind": "session_start" |
// "session_end" | "account" | "account_name" | "event", "name": ..., "parameters": {...}}, appended
// and flushed line by line. Parameters whose names speak of a password, token or secret are left out.
class JsonLinesAnalytics : public AnalyticsSdk {
 public:
  // The file's size cap and the old copies kept (path + ".1" ...).
  static constexpr uint64_t kMaxBytes = 1024 * 1024;
  static constexpr int kKept = 3;
  // `nowMillis`: the Unix time in milliseconds; `maxBytes`: the size at which the file is rotated.
  JsonLinesAnalytics(std::string path, std::function<int64_t()> nowMillis, uint64_t maxBytes = kMaxBytes);
  ~JsonLinesAnalytics() override;

  void OnStart(const std::string& appKey, const std::string& channel) override;
  void OnEnd() override;
  void SetAccount(const std::string& id) override;
  void SetAccountName(const std::string& name) override;
  void Event(const std::string& id, const AnalyticsParams* params) override;

  const std::string& path() const { return path_; }
  // A parameter name that must never be written.
  static bool IsSecretName(const std::string& name);

 private:
  void Line(const char* kind, const std::string& name, const AnalyticsParams* params);
  std::string path_;
  std::function<int64_t()> now_;
  uint64_t maxBytes_;
  bool failed_ = false;
};

}  // namespace platform
