// The engine log: plain lines to stderr and to a file under the data directory, plus an in-memory
// capture that tests assert on.
#pragma once

#include <cstdint>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Opens (appends to) a log file; lines written before are not repeated there. With `maxBytes`, the
  // file is rotated (platform/rotate_file.h, `keep` old copies) when it is opened and whenever it
  // reaches that size.
  static bool OpenFile(const std::string& path, uint64_t maxBytes = 0, int keep = 0);
  static void CloseFile();
  // Lines on stderr can be silenced (tests, tools); the file and captures still get them.
  static void SetEcho(bool echo);
  static void SetMinEchoLevel(LogLevel level);
};

// Collects every line logged while it lives (thread-safe). Nested captures each see all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // True when some line contains `text` (at the given level, or any level).
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear();

 private:
  friend class Log;
  void Add(LogLevel level, std::string_view text);
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
