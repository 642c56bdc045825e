// Unix time and its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class TimeUtil {
 public:
  // The current Unix time in whole seconds (UTC), from the engine clock.
  static int64_t Timestamp();
  // `timestamp` read as a UTC Unix time, written with a date/time pattern. Tokens: yyyy (year),
  // yy, MM / M (month), dd / d (day), HH / H (hour 0-23), hh / h (hour 1-12), mm / m (minute),
  // ss / s (second), tt (AM/PM); text in single or double quotes and a character after '\' are
  // copied; every other character is copied as it stands. Durations use "mm:ss" or "HH:mm:ss".
  static std::string FormatTime(int64_t timestamp, std::string_view format = "yyyy-MM-dd HH:mm:ss");
};

}  // namespace game
