// The speed-boost dialog "UI/SpeedX2Dialog": the boost's remaining time on a timer, a bar (full at
// 20 minutes) and a gauge needle, and the purchase of 150 more seconds for 30 rubies.
#pragma once

#include <cstdint>
#include <string>

#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "game/widgets/ui_behaviour.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class SpeedX2Dialog : public UIBehaviour {
 public:
  static constexpr int32_t Cost = 30;
  static constexpr int32_t BuyTime = 150;
  static constexpr float kBarWidth = 890, kBarHeight = 40;
  static constexpr int64_t kFullBar = 1200;

  engine::Text* timer = nullptr;
  engine::RectTransform* progress = nullptr;
  engine::RectTransform* pointer = nullptr;
  engine::Text* status = nullptr;  // "time left" while the boost runs, "off" otherwise

  static void Show();
  void OnUIShow(const UIArgs& args) override;
  void UpdateTime(int64_t time, bool slow);
  void SetPointer(float angle, float time);
  void BuySpeedX2();
  bool SpeedX2() const;

  std::string TypeName() const override { return "SpeedX2Dialog"; }

 protected:
  void OnDestroy() override;

 private:
  // Takes the rubies and adds BuyTime seconds to the boost (from now when it is over).
  bool PayBoost();
  void StartCountdown();
  engine::Routine Countdown();
  void ShowStatus(bool running);

  engine::Tween _pointerTween;
  engine::RoutineId _countdown = 0;
};

}  // namespace game
