/*
 * Defines the events and the one signal they all share: Trigger emits the event's id with the
 * caller's parameters to the listeners connected to Triggered.
 */
#include "game/core/stat_event.h"


namespace game {

const StatEvent StatEvent::QuickBuy{"快速购买"};
const StatEvent StatEvent::OfflineDouble{"离线奖励加倍"};
const StatEvent StatEvent::PlayerLevel{"玩家等级"};
const StatEvent StatEvent::OpenWindow{"打开窗口"};
const StatEvent StatEvent::Diamond{"钻石"};
const StatEvent StatEvent::PlaneSold{"飞机出售"};
const StatEvent StatEvent::WatchVideo{"观看视频"};

void StatEvent::Trigger(const StatParams& param) const { Triggered().Emit(_id, param); }

engine::Signal<const std::string&, const StatParams&>& StatEvent::Triggered() {
  // Built on first call, so connecting does not depend on static initialization order across
  // files.
  static engine::Signal<const std::string&, const StatParams&> triggered;
  return triggered;
}

}  // namespace game
