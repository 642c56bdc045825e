// The rewarded-ad button of the ruby screen: a video watched to the end gives rubyAmount rubies
// (GameConfig::rewardedVideoAmount), at most once every 20 minutes. A "free" badge shows while a
// video can be watched, a mm:ss countdown while the button cools down; the time of the last reward
// is stored under "WatchAdTime" and survives restarts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class AdButton : public engine::Component {
 public:
  static constexpr const char* WatchAdTime = "WatchAdTime";
  static constexpr int64_t M20 = 1200;

  engine::Ref<engine::GameObject> free;
  engine::Text* time = nullptr;
  engine::Ref<engine::GameObject> timeBack;  // the countdown's pill, shown with it
  // The button's back: `readySprite` while a video can be watched, `waitSprite` while cooling down.
  engine::Image* back = nullptr;
  engine::SpritePtr readySprite, waitSprite;

  bool CanWatchAd() const;
  int64_t SurplusTime() const;
  int64_t watchTime() const { return _watchTime; }

  void SetFree(bool show);
  void AdBtnClick();

  std::string TypeName() const override { return "AdButton"; }

 protected:
  void Start() override;

 private:
  // The reward of a watched video: the rubies and the new cooldown start, stored together.
  void PayReward();
  void VideoReward();
  void AdFinish();
  // A stored time later than now (the device clock was set back) counts as now and is stored so.
  void ClampWatchTime();
  engine::Routine Countdown();
  void ShowSurplus();

  int64_t _watchTime = 0;
  engine::RoutineId _countdown = 0;
};

}  // namespace game
