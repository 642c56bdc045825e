// Named analytics events with small parameter maps, sent through the client host's analytics module
// (the host listens to Triggered; nothing is sent while there is no host).
//
//   StatEvent::PlayerLevel.Trigger({{"等级", std::string("5")}});
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/signal.h"
#include "game/core/jtoken.h"
#include "platform/decimal.h"

namespace game {

// A parameter's value: text and numbers are sent as they are, anything else as its text.
using StatValue = std::variant<std::string, bool, int32_t, int64_t, uint32_t, uint64_t, float, double,
                               platform::Decimal, JTokenPtr>;
// Parameters in the order they were given.
using StatParams = std::vector<std::pair<std::string, StatValue>>;

class StatEvent {
 public:
  explicit StatEvent(std::string id) : _id(std::move(id)) {}
  const std::string& Id() const { return _id; }
  // Tells Triggered's listeners (the client host hands the event to its analytics module).
  void Trigger(const StatParams& param) const;
  static engine::Signal<const std::string&, const StatParams&>& Triggered();

  // The events, with their names as they are sent.
  static const StatEvent QuickBuy;        // "快速购买"
  static const StatEvent OfflineDouble;   // "离线奖励加倍"
  static const StatEvent PlayerLevel;     // "玩家等级"
  static const StatEvent OpenWindow;      // "打开窗口"
  static const StatEvent Diamond;         // "钻石"
  static const StatEvent PlaneSold;       // "飞机出售"
  static const StatEvent WatchVideo;      // "观看视频"

 private:
  std::string _id;
};

}  // namespace game
