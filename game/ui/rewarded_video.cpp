/*
 * Guards a reward behind two checks: a request made while no video is ready ends at once with a
 * tip, and the reward is run from the finish callback alone, after the result has been read.
 */
#include "game/ui/rewarded_video.h"

#include <utility>

#include "engine/log.h"
#include "engine/object.h"
#include "game/foundation/jobject.h"
#include "game/localization/localized_util.h"
#include "game/ui/common_tip.h"
#include "game/ui/sound.h"

namespace game::RewardedVideo {
namespace {

// The ads module's three calls; everything else here is the game's own flow.
bool AdsIsVideoReady() { return false; }

void AdsShowVideo(const std::string& placement, std::function<void(JObjectPtr)> start,
                  std::function<void(JObjectPtr)> finish) {
  (void)placement;
  (void)start;
  (void)finish;
}

void AdsShowBanner(const std::string& placement) { (void)placement; }

}  // namespace

bool IsReady() { return AdsIsVideoReady(); }

void Watch(engine::Component* owner, const std::string& placement, std::function<void()> reward) {
  if (!IsReady()) {
    CommonTip::Show(LocalizedUtil::t("WatchAd_NoVideo"));
    return;
  }
  // The callback holds this reference instead of the raw pointer, so it can tell whether the owner
  // still exists when it runs.
  engine::Ref<engine::Component> self(owner);
  AdsShowVideo(
      placement,
      [](JObjectPtr) {
        if (Sound::instance) Sound::instance->ADStart();
      },
      [self, reward = std::move(reward)](JObjectPtr result) {
        if (Sound::instance) Sound::instance->ADFinish();
        // A null result counts as not watched, so it leads to the tip and no reward.
        bool watched = result && (*result)["Status"]->OptBool(false);
        if (!watched) {
          CommonTip::Show(LocalizedUtil::t("Watch_Ad_Not_Complete"));
          return;
        }
        if (self && reward) reward();
      });
}

void ShowBanner(const std::string& placement) { AdsShowBanner(placement); }

}  // namespace game::RewardedVideo
