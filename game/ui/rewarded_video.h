// The rewarded video and the banner as the home screen's features ask for them. A video request
// asks the ads module whether a video is ready (tip "WatchAd_NoVideo" when not), plays it at the
// placement with the looping sound paused, and when it ends either runs `reward` (watched to the end:
// the finish object's "Status" is true) or shows the tip "Watch_Ad_Not_Complete". The reward runs only
// while `owner` (the dialog or button that asked) still exists.
//
//   RewardedVideo::Watch(this, "ADPlace_5", [self] { self->PayDouble(); });
#pragma once

#include <functional>
#include <string>

namespace engine {
class Component;
}

namespace game::RewardedVideo {

// Client.Ins.Ads.IsVideoReady("").
bool IsReady();
void Watch(engine::Component* owner, const std::string& placement, std::function<void()> reward);
// Client.Ins.Ads.ShowBanner(placement).
void ShowBanner(const std::string& placement);

}  // namespace game::RewardedVideo
