/*
 * Turns Unix seconds into text in two steps: ToCivil splits the time into UTC calendar fields,
 * then FormatTime walks the pattern and writes each field through Pad. Nothing is kept between
 * calls, and only Timestamp reads the clock.
 */
#include "game/core/time_util.h"

#include <algorithm>

#include "engine/clock.h"

namespace game {
namespace {

struct Civil {
  int64_t year;
  int month, day, hour, minute, second;
};

// Proleptic Gregorian calendar from days since 1970-01-01 (valid for negative days too).
Civil ToCivil(int64_t t) {
  // Floor division without negating t, so every 64-bit time is valid.
  int64_t secs = t % 86400;
  if (secs < 0) secs += 86400;
  // Rounds down, to match the remainder made positive above: t = -1 gives day -1 and second 86399,
  // which is 1969-12-31 23:59:59.
  int64_t days = t / 86400 - (t % 86400 < 0 ? 1 : 0);
  Civil c{};
  c.hour = static_cast<int>(secs / 3600);
  c.minute = static_cast<int>(secs / 60 % 60);
  c.second = static_cast<int>(secs % 60);
  // Counts days from 0000-03-01. With years starting in March the leap day comes last, so month
  // lengths before it never shift.
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp 0 is March and 10 is January, which belongs to the next civil year, hence the +1 below. For
  // t = 0, doy is 306 and mp 10: January 1, 1970.
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  c.year = yoe + era * 400 + (c.month <= 2 ? 1 : 0);
  return c;
}

void Pad(std::string& out, int64_t v, size_t width) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (v < 0) out += '-';
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

}  // namespace

int64_t TimeUtil::Timestamp() { return engine::Clock::UnixSeconds(); }

std::string TimeUtil::FormatTime(int64_t timestamp, std::string_view format) {
  const Civil c = ToCivil(timestamp);
  std::string out;
  for (size_t i = 0; i < format.size();) {
    char ch = format[i];
    // A run of one repeated letter is a single token, and its length sets the zero padding; month
    // to second stop at two digits, so "MMM" prints like "MM".
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == ch) ++run;
    switch (ch) {
      case 'y':
        if (run >= 3)
          Pad(out, c.year, run);
        else
          Pad(out, ((c.year % 100) + 100) % 100, run);
        break;
      case 'M': Pad(out, c.month, std::min<size_t>(run, 2)); break;
      case 'd': Pad(out, c.day, std::min<size_t>(run, 2)); break;
      case 'H': Pad(out, c.hour, std::min<size_t>(run, 2)); break;
      case 'h': Pad(out, c.hour % 12 == 0 ? 12 : c.hour % 12, std::min<size_t>(run, 2)); break;
      case 'm': Pad(out, c.minute, std::min<size_t>(run, 2)); break;
      case 's': Pad(out, c.second, std::min<size_t>(run, 2)); break;
      case 't': out += run >= 2 ? (c.hour < 12 ? "AM" : "PM") : (c.hour < 12 ? "A" : "P"); break;
      case '\'':
      case '"': {
        // Without a closing quote the rest of the pattern is copied, and i then passes the end,
        // which stops the loop.
        size_t end = format.find(ch, i + 1);
        if (end == std::string_view::npos) end = format.size();
        out.append(format.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      case '\\':
        if (i + 1 < format.size()) out += format[i + 1];
        i += 2;
        continue;
      default: out.append(run, ch); break;
    }
    i += run;
  }
  return out;
}

}  // namespace game
