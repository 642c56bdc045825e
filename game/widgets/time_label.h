// Clock and battery displays: the device's local time "HH:mm" in the text on the same object,
// refreshed at once and every second; the battery level (0..1) as the fill of an image, refreshed at
// once and every 30 s. Both refresh only while enabled (real time, so a paused game still ticks).
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class TimeLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> timeLabel;
  // "HH:mm" of the device's local time.
  static std::string Now();
  void Refresh();
  std::string TypeName() const override { return "TimeLabel"; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Tick();
  engine::RoutineId tick_ = 0;
};

class BatteryIcon : public engine::Component {
 public:
  static constexpr float kRefreshSeconds = 30;
  engine::Ref<engine::Image> slider;
  void Refresh();
  std::string TypeName() const override { return "BatteryIcon"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Tick();
  engine::RoutineId tick_ = 0;
};

}  // namespace game
