// Action times: when a named action last happened, as a Unix time (UTC), so that a change of time zone
// or of daylight saving moves no duration measured from them.
#pragma once

#include <string_view>

namespace game {

// Seconds since a named action.
class CUtils {
 public:
  // The stamp of now: Unix time (UTC) in seconds, with fractions.
  static double GetCurrentTime();
  // Stores GetCurrentTime() under action + "_at" (and drops the local-clock stamp of earlier
  // versions, action + "_time").
  static void SetActionTime(std::string_view action);
  // The stored time, or 0 when absent, empty or damaged. A stamp of earlier versions (seconds on the
  // device's local clock) is read as a local time of the current time zone.
  static double GetActionTime(std::string_view action);
  // 0 when no time was stored, else the seconds since (negative after the clock was set back).
  static double GetActionDeltaTime(std::string_view action);
};

}  // namespace game
