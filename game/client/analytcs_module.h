// Analytics: the game service's session, account and validity records (through OrvaneCenter) and the
// game-analytics SDK's sessions, account and custom events (platform::AnalyticsSdk; on the desktop
// the JSON-lines file analytics.jsonl).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/client/base_module.h"
#include "game/core/stat_event.h"
#include "game/core/jobject.h"
#include "game/online/orvane_center.h"

namespace game {

// The game service's view of this installation, computed on each read.
class GameOrvaneConfig final : public OrvaneConfig {
 public:
  std::string AppID() const override;
  std::string UDID() const override;
  std::string PkgType() const override;
  // VersionCode "." the installed patch version ("12.0" before any patch).
  std::string PkgVersion() const override;
  JObjectPtr DeviceInfo() const override;
};

class AnalytcsModule : public BaseModule {
 public:
  // Starts game-service reporting and the analytics session, sets the account (the device id,
  // named "none"), then calls `cb`.
  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override {}

  void OnStart();
  void OnEnd();
  void SetAccount(const std::string& id, const std::string& name);
  void SetValid();
  // A custom event: strings and numbers pass as they are, any other value as its text. `label` is
  // not used. Null `param`: no parameters.
  void Event(const std::string& id, const std::string& label, const StatParams* param);

  const GameOrvaneConfig* Orvane() const { return orvane_.get(); }

 private:
  std::shared_ptr<GameOrvaneConfig> orvane_;
};

}  // namespace game
