/*
 * Keeps a clock label and a battery icon current. Each starts a routine when enabled and stops it
 * when disabled; the routine refreshes at once, then waits in real time, so it goes on while game
 * time is stopped.
 */
#include "game/widgets/time_label.h"

#include <cmath>
#include <cstdio>

#include "engine/clock.h"
#include "engine/device.h"
#include "engine/log.h"

namespace game {

std::string TimeLabel::Now() {
  auto secs = static_cast<int64_t>(std::floor(engine::Clock::LocalSeconds()));
  // The second modulo keeps times before the epoch in range: -1 becomes 86399, shown as 23:59.
  int64_t day = ((secs % 86400) + 86400) % 86400;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(day / 3600), static_cast<int>(day / 60 % 60));
  return buf;
}

void TimeLabel::Awake() {
  if (!timeLabel) timeLabel = engine::Ref(GetComponent<engine::Text>());
  if (!timeLabel) {
    engine::Log::Error("TimeLabel组件必须挂在在Text上");
    gameObject()->SetActive(false);
  }
}

void TimeLabel::OnEnable() {
  // Without a text there is nothing to refresh, so no routine starts.
  if (!timeLabel) return;
  tick_ = StartRoutine(Tick());
}

// A disabled component's routine would go on ticking (only deactivation ends routines), and enabling
// it again would start a second one.
void TimeLabel::OnDisable() {
  StopRoutine(tick_);
  tick_ = 0;
}

void TimeLabel::Refresh() {
  if (timeLabel) timeLabel->SetText(Now());
}

engine::Routine TimeLabel::Tick() {
  for (;;) {
    Refresh();
    co_await engine::WaitForSecondsRealtime(1);
  }
}

void BatteryIcon::OnEnable() { tick_ = StartRoutine(Tick()); }

// Ends the routine so that enabling again does not leave two running.
void BatteryIcon::OnDisable() {
  StopRoutine(tick_);
  tick_ = 0;
}

void BatteryIcon::Refresh() {
  if (slider) slider->SetFillAmount(engine::Device::BatteryLevel());
}

engine::Routine BatteryIcon::Tick() {
  for (;;) {
    Refresh();
    co_await engine::WaitForSecondsRealtime(kRefreshSeconds);
  }
}

}  // namespace game
