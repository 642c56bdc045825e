// The services' log: one line per event on stderr with a UTC time stamp; safe from any thread.
#pragma once

#include <mutex>
#include <string>

namespace server {

class ServiceLog {
 public:
  void Info(const std::string& line);
  void Warn(const std::string& line);
  void Error(const std::string& line);

 private:
  void Write(const char* level, const std::string& line);
  std::mutex mutex_;
};

}  // namespace server
