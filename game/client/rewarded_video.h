// The rewarded video as the game's dialogs ask for it. A request asks the ads module whether a video
// is ready (tip "WatchAd_NoVideo" when not), plays it at the placement with the looping sound paused,
// and when it ends either runs `reward` (watched to the end: the finish object's "Status" is true) or
// shows the tip "Watch_Ad_Not_Complete". The reward runs only while `owner` (the dialog or button
// that asked) still exists.
//
//   RewardedVideo::Watch(this, AdsModule::ADPlace_Offline, [self] { self->PayReward(2, 0); });
#pragma once

#include <functional>
#include <string>

namespace engine {
class Component;
}

namespace game::RewardedVideo {

// Client.Ins.Ads.IsVideoReady("") (false without a client host).
bool IsReady();
void Watch(engine::Component* owner, const std::string& placement, std::function<void()> reward);

}  // namespace game::RewardedVideo
