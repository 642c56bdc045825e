/*
 * Formats each event's time stamp in local buffers, then holds the mutex only to print and flush,
 * so threads' lines stay whole.
 */
#include "server/core/service_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace server {

void ServiceLog::Info(const std::string& line) { Write("INFO", line); }
void ServiceLog::Warn(const std::string& line) { Write("WARN", line); }
void ServiceLog::Error(const std::string& line) { Write("ERROR", line); }

void ServiceLog::Write(const char* level, const std::string& line) {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  // From the same clock reading as the seconds: 1700000000123 ms since the epoch leaves 123.
  int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  // gmtime_r fills the local `tm`; gmtime's shared buffer would need the lock.
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  std::lock_guard<std::mutex> lock(mutex_);
  std::fprintf(stderr, "%s.%03dZ %s %s\n", stamp, ms, level, line.c_str());
  std::fflush(stderr);
}

}  // namespace server
