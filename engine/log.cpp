/*
 * Sends each log line to as many as three places: stderr, a file opened for appending, and the
 * live captures. One process-wide state holds these outputs behind a mutex, so lines from several
 * threads reach them whole and in the same order. A capture enters itself in that state when built
 * and leaves it when destroyed. Its lines have a mutex of their own, taken while the state's is
 * held during a write, so code holding a capture's mutex must not log.
 */
#include "engine/log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/dynamic_library.h"
#include "platform/rotate_file.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  FILE* file = nullptr;
  std::string path;
  uint64_t maxBytes = 0;  // 0: no rotation
  int keep = 0;
  bool echo = true;
  LogLevel minEcho = LogLevel::Info;
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging works during static teardown
  return *state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
  }
  return "?";
}

// What the platform layer reports on its own (a library it could not load) is logged as an error.
[[maybe_unused]] const bool g_platformProblemsLogged =
    (platform::SetProblemSink([](const std::string& line) { Log::Error(line); }), true);

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

// The mutex is held to the end and is not recursive, so nothing called from here may log.
void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The minimum level filters stderr only: with Warning set, an Info line still goes to the file
  // and the captures.
  if (s.echo && level >= s.minEcho) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
  if (s.file) {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(s.file, "%s [%s] %.*s\n", stamp, LevelName(level), static_cast<int>(text.size()),
                 text.data());
    std::fflush(s.file);
    // Stays -1 without a limit, and ftell also gives -1 on failure, so both skip rotation. The
    // size is checked after writing: with a limit of 1000, a 40-byte line added at 990 leaves 1030
    // bytes, and then the file rotates.
    long size = s.maxBytes ? std::ftell(s.file) : -1;
    if (size >= 0 && static_cast<uint64_t>(size) >= s.maxBytes) {
      std::fclose(s.file);
      platform::RotateFile(s.path, s.maxBytes, s.keep);
      // If reopening fails, the file is null and later lines go to the other outputs only.
      s.file = std::fopen(s.path.c_str(), "a");
    }
  }
  for (LogCapture* c : s.captures) c->Add(level, text);
}

bool Log::OpenFile(const std::string& path, uint64_t maxBytes, int keep) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.path = path;
  s.maxBytes = maxBytes;
  s.keep = keep;
  if (maxBytes) platform::RotateFile(path, maxBytes, keep);
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.echo = echo;
}

void Log::SetMinEchoLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.minEcho = level;
}

LogCapture::LogCapture() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

// Returns a copy, so a caller can walk the lines while other threads go on logging.
std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

// Counts lines, not occurrences: "aa" counts once for "a". An empty text matches every line.
size_t LogCapture::Count(std::string_view text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

}  // namespace engine
