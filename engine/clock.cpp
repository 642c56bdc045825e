/*
 * Routes static time queries through one replaceable source, falling back to the system clock when
 * none is installed. The manual clock carries fractions of a millisecond between steps.
 */
#include "engine/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {
SystemClock g_system;
ClockSource* g_source = nullptr;
}  // namespace

double SystemClock::Monotonic() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::UnixMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::LocalOffsetSeconds() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int32_t>(local.tm_gmtoff);
}

void ManualClock::Advance(double seconds) {
  monotonic_ += seconds;
  fraction_ += seconds * 1000.0;
  // Two steps of 0.0625 s are 62.5 ms each: the first adds 62 and keeps 0.5, the second adds 63,
  // so 125 ms in all.
  double whole = std::floor(fraction_);
  unixMillis_ += static_cast<int64_t>(whole);
  fraction_ -= whole;
}

ClockSource& Clock::Source() { return g_source ? *g_source : g_system; }
void Clock::SetSource(ClockSource* source) { g_source = source; }

int64_t Clock::UnixSeconds() {
  int64_t ms = Source().UnixMillis();
  // Rounds down before 1970 too, where plain division would round towards zero: -1 ms gives -1,
  // -1001 ms gives -2.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

double Clock::UnixSecondsPrecise() { return static_cast<double>(Source().UnixMillis()) / 1000.0; }

double Clock::LocalSeconds() {
  ClockSource& s = Source();
  return static_cast<double>(s.UnixMillis()) / 1000.0 + s.LocalOffsetSeconds();
}

}  // namespace engine
