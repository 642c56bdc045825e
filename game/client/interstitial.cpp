/*
 * Sends an interstitial request to the ads module, wrapping the caller's callbacks so that the
 * sound is told of its start and finish.
 */
#include "game/client/interstitial.h"

#include <utility>

#include "game/client/client.h"
#include "game/economy/game_data.h"
#include "game/core/jobject.h"
#include "game/widgets/sound.h"

namespace game::Interstitial {

void Show(const std::string& placement, std::function<void()> start, std::function<void()> finish) {
  // Counting runs only with IsChannelAd set and before the host check; a skipped request runs
  // neither callback.
  if (GameData::IsChannelAd && !GameData::SetChannelAdCount(placement)) return;
  if (!Client::Ins()) return;
  Client::Ins()->Ads->ShowInter(
      placement,
      [start = std::move(start)](JObjectPtr) {
        if (Sound::instance) Sound::instance->ADStart();
        if (start) start();
      },
      [finish = std::move(finish)](JObjectPtr) {
        if (Sound::instance) Sound::instance->ADFinish();
        if (finish) finish();
      });
}

}  // namespace game::Interstitial
