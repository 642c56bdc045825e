/*
 * Switches the home button between its idle label and a countdown worked out from the stored end
 * of the boost. Check is the single entry point: Start, the change signal and the boost dialog
 * call it, and it restarts the one-second routine. Time left is computed afresh at each tick, so
 * late ticks add no drift.
 */
#include "game/screens/speed_button.h"

#include "engine/ui/text.h"
#include "game/core/time_util.h"
#include "game/core/utils.h"

namespace game {

int64_t SpeedButton::TimeValue() { return Utils::GetSpeedX2Time() - TimeUtil::Timestamp(); }

std::string SpeedButton::FormatTime(int64_t seconds) {
  if (seconds < 3600) return TimeUtil::FormatTime(seconds, "mm:ss");
  if (seconds < 86400) return TimeUtil::FormatTime(seconds, "HH:mm:ss");
  // Hours are counted without a day limit: 90000 s gives "25" and then ":00:00".
  return std::to_string(seconds / 3600) + TimeUtil::FormatTime(seconds, ":mm:ss");
}

void SpeedButton::Awake() {
  Singleton::Awake();
  boostChanged_ = Utils::SpeedX2TimeChanged().Connect([this] { Check(); });
}

void SpeedButton::Start() { Check(); }

void SpeedButton::Check() {
  int64_t t = TimeValue();
  ShowRunning(t > 0);
  // The old routine is stopped first, so repeated calls never leave two countdowns running.
  if (_countdown) StopRoutine(_countdown);
  _countdown = 0;
  if (t <= 0) return;
  UpdateTime(t);
  _countdown = StartRoutine(Countdown());
}

void SpeedButton::ShowRunning(bool running) {
  if (timeText) timeText->gameObject()->SetActive(running);
  if (timeBack) timeBack->SetActive(running);
  if (text) text->SetActive(!running);
}

void SpeedButton::UpdateTime(int64_t time) {
  if (timeText) timeText->SetText(FormatTime(time));
}

engine::Routine SpeedButton::Countdown() {
  for (;;) {
    co_await engine::WaitForSeconds(1.f);
    int64_t t = TimeValue();
    if (t <= 0) {
      ShowRunning(false);
      // Clearing the id keeps the next Check from stopping a routine that has already ended.
      _countdown = 0;
      co_return;
    }
    UpdateTime(t);
  }
}

}  // namespace game
