// Usage reporting to the game service: a play session (an id and its start) continued across short
// pauses, a queue of small records (session opened and closed, account set, valid day) sent whenever
// the service can be reached and kept in the store until the service has them, an optional heartbeat,
// and the configuration that each report's answer brings back for the client layer.
//
//   OrvaneCenter::OnConfigInited.Add([](const JObjectPtr& config) { ... });
//   OrvaneCenter::Init(config);              // at client start; again by itself on every resume
//   OrvaneCenter::SetAccount(uid, name);
//
// Stored keys: "X_SESSION_LOG" (unacknowledged records, in flight first), "X_SESSION_NOW" ("id,start"),
// "X_ALIVE" (last alive stamp), "X_HB_INTERVAL", "X_CONFIG". Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "game/core/jtoken.h"

namespace game {

// What the reporting needs to know about the installation; values are read when a report needs them.
class OrvaneConfig {
 public:
  virtual ~OrvaneConfig() = default;
  virtual std::string AppID() const = 0;
  virtual std::string UDID() const = 0;
  virtual std::string PkgType() const = 0;
  virtual std::string PkgVersion() const = 0;
  virtual JObjectPtr DeviceInfo() const = 0;
};

// Subscribers to the configuration the service delivers, called in the order they subscribed.
class ConfigEvent {
 public:
  using Listener = std::function<void(const JObjectPtr&)>;
  int32_t Add(Listener fn) {
    listeners_.emplace_back(next_, std::move(fn));
    return next_++;
  }
  void Remove(int32_t id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  bool HasSubscribers() const { return !listeners_.empty(); }
  void Invoke(const JObjectPtr& config) const;
  void Clear() { listeners_.clear(); }

 private:
  std::vector<std::pair<int32_t, Listener>> listeners_;
  int32_t next_ = 1;
};

class OrvaneCenter : public engine::Component {
 public:
  static constexpr int32_t SESSION_INTERVAL = 30;
  static constexpr float ALIVE_INTERVAL = 10.f;

  // netErr: the transport's error; err: the service's error text; ret: the answer's "P".
  using ApiCallback =
      std::function<void(std::optional<std::string> netErr, std::optional<std::string> err, JTokenPtr ret)>;

  static inline ConfigEvent OnConfigInited;

  static void Init(std::shared_ptr<const OrvaneConfig> config);
  static void SetAccount(const std::string& uid, const std::string& name);
  static void SetTodayValid();
  static void CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> cb);
  static void RequestAPI(const std::string& a, const JObjectPtr& p, ApiCallback cb);
  // The update check and the feedback page of the game service; empty while the game is offline.
  static std::string CheckUpdateURL();
  static std::string FeedBackURL();

  static JObjectPtr Config();
  static const std::shared_ptr<const OrvaneConfig>& AppConfig();
  static const std::string& CurUid();
  static const std::string& SessionID();
  static int64_t SessionStart();
  static int32_t HbInterval();
  // Queued records, and the records of the report in flight (none when no report is in flight).
  static const std::vector<JObjectPtr>& LogList();
  static const std::optional<std::vector<JObjectPtr>>& SendingList();

  // Forgets the process-wide state, as at a new start of the process (tests).
  static void ResetForTests();

  std::string TypeName() const override { return "OrvaneCenter"; }

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  float lastHeartbeat_ = 0;
  float lastSetAlive_ = 0;
};

}  // namespace game
