/*
 * Checks for a video, plays it and settles the reward in the finish callback, which may come after
 * Watch has returned.
 */
#include "game/client/rewarded_video.h"

#include <utility>

#include "engine/object.h"
#include "game/client/client.h"
#include "game/core/jobject.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/sound.h"

namespace game::RewardedVideo {

bool IsReady() { return Client::Ins() && Client::Ins()->Ads->IsVideoReady(""); }

void Watch(engine::Component* owner, const std::string& placement, std::function<void()> reward) {
  if (!IsReady()) {
    CommonTip::Show(LocalizedUtil::t("WatchAd_NoVideo"));
    return;
  }
  // The owner may be destroyed during the video; the reference then tests as null in the finish
  // callback and the reward is dropped.
  engine::Ref<engine::Component> self(owner);
  Client::Ins()->Ads->ShowVideo(
      placement,
      [](JObjectPtr) {
        if (Sound::instance) Sound::instance->ADStart();
      },
      [self, reward = std::move(reward)](JObjectPtr result) {
        // Sound comes back before the result is judged, so an abandoned video restores it too.
        if (Sound::instance) Sound::instance->ADFinish();
        bool watched = result && (*result)["Status"]->OptBool(false);
        if (!watched) {
          CommonTip::Show(LocalizedUtil::t("Watch_Ad_Not_Complete"));
          return;
        }
        if (self && reward) reward();
      });
}

}  // namespace game::RewardedVideo
