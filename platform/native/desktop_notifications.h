// The desktop plug-in's reminders: "localNotification" keeps each scheduled reminder (title,
// message, time, daily repeat) in notifications.json in the data directory, written atomically;
// "cleanNotification" drops the one-shot reminders (a daily one stays, and is kept once: handing it
// over again moves it rather than adding a second). While the game is in the background a reminder
// whose time has come is shown through the notification service (on a worker thread, so D-Bus never
// stalls a frame), and a daily one moves on to its next day. A one-shot time already past when it is
// scheduled is dropped; a daily one starts at its next day.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/native/notify_service.h"

namespace platform {

class DesktopNotifications {
 public:
  struct Reminder {
    std::string title;  // empty: none
    std::string message;
    int64_t timeMillis = 0;  // Unix time
    bool daily = false;
    bool operator==(const Reminder&) const = default;
  };
  using Log = std::function<void(const std::string& line)>;
  // Hands a task to the main thread.
  using Post = std::function<void(std::function<void()>)>;

  // Reads the file when it exists (an unreadable one: one error line, no reminders).
  DesktopNotifications(std::string path, std::unique_ptr<NotifyService> service, Log log, Post post);
  ~DesktopNotifications();
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  void Schedule(const std::string& title, const std::string& message, int64_t timeMillis, bool daily, int64_t nowMillis);
  void Clean();
  // Once a frame: shows what is due while in the background.
  void Tick(int64_t nowMillis, bool background);

  const std::vector<Reminder>& reminders() const { return reminders_; }
  // Waits until the worker has shown everything handed to it (tests).
  void WaitIdle();

 private:
  void Load();
  void Save();
  void Worker();

  std::string path_;
  std::unique_ptr<NotifyService> service_;
  Log log_;
  Post post_;
  std::vector<Reminder> reminders_;

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Reminder> toShow_;
  bool busy_ = false, stop_ = false, reportedFailure_ = false;
  std::thread worker_;
};

}  // namespace platform
