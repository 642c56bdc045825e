// The desktop's notification service through libnotify (freedesktop notifications over D-Bus),
// opened when the first reminder is shown: the game starts and runs without it.
#pragma once

#include <string>

namespace platform {

class NotifyService {
 public:
  virtual ~NotifyService() = default;
  // Shows one notification; false with the reason in `error` when it cannot (no library, no
  // notification daemon). May block on D-Bus: call it off the main thread.
  virtual bool Show(const std::string& title, const std::string& message, std::string& error) = 0;
};

// libnotify, loaded lazily under the application name given.
class LibNotifyService : public NotifyService {
 public:
  explicit LibNotifyService(std::string appName) : appName_(std::move(appName)) {}
  bool Show(const std::string& title, const std::string& message, std::string& error) override;

 private:
  std::string appName_;
};

}  // namespace platform
