// Every clock the game reads comes from one injectable source, so tests step time exactly.
#pragma once

#include <cstdint>

namespace engine {

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Seconds on a steady clock with an arbitrary origin (real time since start-up is measured on it).
  virtual double Monotonic() = 0;
  // Wall-clock time: milliseconds since 1970-01-01 00:00:00 UTC.
  virtual int64_t UnixMillis() = 0;
  // Offset of the device's local time zone from UTC at the current moment, in seconds.
  virtual int32_t LocalOffsetSeconds() = 0;
};

// The operating system's clocks and time zone.
class SystemClock final : public ClockSource {
 public:
  double Monotonic() override;
  int64_t UnixMillis() override;
  int32_t LocalOffsetSeconds() override;
};

// The system clocks with the wall clock shifted to start at a given Unix time.
class ShiftedClock final : public ClockSource {
 public:
  explicit ShiftedClock(int64_t startUnixMillis) : offset_(startUnixMillis - system_.UnixMillis()) {}
  double Monotonic() override { return system_.Monotonic(); }
  int64_t UnixMillis() override { return system_.UnixMillis() + offset_; }
  int32_t LocalOffsetSeconds() override { return system_.LocalOffsetSeconds(); }

 private:
  SystemClock system_;
  int64_t offset_;
};

// A clock that only moves when told to.
class ManualClock final : public ClockSource {
 public:
  explicit ManualClock(int64_t unixMillis = 1767225600000LL /* 2026-01-01 UTC */,
                       int32_t localOffsetSeconds = 0)
      : unixMillis_(unixMillis), offset_(localOffsetSeconds) {}
  double Monotonic() override { return monotonic_; }
  int64_t UnixMillis() override { return unixMillis_; }
  int32_t LocalOffsetSeconds() override { return offset_; }

  // Moves the steady clock and the wall clock forward together.
  void Advance(double seconds);
  void SetUnixMillis(int64_t ms) { unixMillis_ = ms; }
  void SetUnixSeconds(int64_t s) { unixMillis_ = s * 1000; }
  void SetLocalOffsetSeconds(int32_t s) { offset_ = s; }

 private:
  double monotonic_ = 0.0;
  double fraction_ = 0.0;  // sub-millisecond remainder of Advance
  int64_t unixMillis_;
  int32_t offset_;
};

class Clock {
 public:
  // The active source; the system clock until another is installed.
  static ClockSource& Source();
  // Installs a source (not owned; nullptr restores the system clock).
  static void SetSource(ClockSource* source);

  static double Monotonic() { return Source().Monotonic(); }
  // Unix time (UTC) in whole seconds, and with fractions.
  static int64_t UnixSeconds();
  static double UnixSecondsPrecise();
  // Seconds from 1970-01-01 00:00:00 to now, both read on the device's local clock.
  static double LocalSeconds();
};

}  // namespace engine
