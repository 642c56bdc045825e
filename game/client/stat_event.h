// Named analytics events with small parameter maps. The game reports through these instances; the
// analytics module connects the sink that sends them on (until it does, events go nowhere).
//
//   StatEvent::PlayerLevel.Trigger({{"等级", std::string("5")}});
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// A parameter's value: text or a number, as the event's receiver gets it.
using StatValue = std::variant<std::string, int64_t, double>;
// Parameters in the order they were given.
using StatParams = std::vector<std::pair<std::string, StatValue>>;

class StatEvent {
 public:
  using Sink = std::function<void(const std::string& id, const StatParams& params)>;

  explicit StatEvent(std::string id) : _id(std::move(id)) {}
  const std::string& Id() const { return _id; }
  void Trigger(const StatParams& params) const;

  // The events, with their names as they are sent.
  static const StatEvent QuickBuy;        // "快速购买"
  static const StatEvent OfflineDouble;   // "离线奖励加倍"
  static const StatEvent PlayerLevel;     // "玩家等级"
  static const StatEvent OpenWindow;      // "打开窗口"
  static const StatEvent Diamond;         // "钻石"
  static const StatEvent PlaneSold;       // "飞机出售"
  static const StatEvent WatchVideo;      // "观看视频"

  // Where triggered events go; null forgets the sink.
  static void SetSink(Sink sink);

 private:
  std::string _id;
};

}  // namespace game
