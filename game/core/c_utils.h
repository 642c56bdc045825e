// Action times: when a named action last happened, on the device's local clock.
#pragma once

#include <string_view>

namespace game {

// Seconds since a named action, on the device's local clock.
class CUtils {
 public:
  // Seconds from 1970-01-01 00:00:00 to now, both read on the device's local clock.
  static double GetCurrentTime();
  // Stores GetCurrentTime() under action + "_time".
  static void SetActionTime(std::string_view action);
  // The stored time, or 0 when absent or empty.
  static double GetActionTime(std::string_view action);
  // 0 when no time was stored, else the seconds since (negative after the clock was set back).
  static double GetActionDeltaTime(std::string_view action);
};

}  // namespace game
