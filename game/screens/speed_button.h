// The home screen's speed button: the boost's remaining time while it runs, its idle label
// otherwise, checked when the button starts and after every change of the boost's end ("speed_x2").
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/signal.h"
#include "game/core/singleton.h"

namespace engine {
class Text;
}

namespace game {

class SpeedButton : public Singleton<SpeedButton> {
 public:
  engine::Text* timeText = nullptr;
  engine::Ref<engine::GameObject> text;  // the idle label
  engine::Ref<engine::GameObject> timeBack;  // the countdown's pill, shown with it

  // Seconds of boost left (negative after its end).
  static int64_t TimeValue();
  // The boost's time format: "mm:ss" below an hour, "HH:mm:ss" from 3600 s; a boost of a day or more
  // (only after the device clock was set back) counts its hours on instead of wrapping at 24.
  static std::string FormatTime(int64_t seconds);

  void Check();
  void UpdateTime(int64_t time);

  std::string TypeName() const override { return "SpeedButton"; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Countdown();
  void ShowRunning(bool running);
  engine::RoutineId _countdown = 0;
  engine::Connection boostChanged_;
};

}  // namespace game
