#include "platform/native/desktop_notifications.h"

#include <algorithm>

#include "platform/atomic_file.h"
#include "platform/json/json_exception.h"
#include "platform/json/json_tree.h"
#include "platform/read_file.h"

namespace platform {
namespace {

constexpr int64_t kDayMillis = 86400000;

}  // namespace

DesktopNotifications::DesktopNotifications(std::string path, std::unique_ptr<NotifyService> service, Log log, Post post)
    : path_(std::move(path)), service_(std::move(service)), log_(std::move(log)), post_(std::move(post)) {
  Load();
}

DesktopNotifications::~DesktopNotifications() {
  {
    // Set under the mutex so the worker cannot miss the wake-up between testing its condition and
    // going to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void DesktopNotifications::Load() {
  auto text = ReadFile(path_);
  if (!text) return;
  try {
    Json doc = Json::Parse(*text);
    for (const Json& r : doc.Get("Reminders").items()) {
      Reminder one{r.Get("Title").AsString(), r.Get("Message").AsString(), r.Get("Time").AsInteger(),
                   r.Get("Daily").AsBool()};
      if (one.timeMillis > 0) reminders_.push_back(std::move(one));
    }
  } catch (const JsonException& e) {
    log_("[DesktopNotifications] " + path_ + " is not readable (" + e.what() + "); starting without reminders");
  }
}

void DesktopNotifications::Save() {
  Json list = Json::Array();
  for (const Reminder& r : reminders_) {
    Json o = Json::Object();
    if (!r.title.empty()) o.Set("Title", Json::String(r.title));
    o.Set("Message", Json::String(r.message));
    o.Set("Time", Json::Integer(r.timeMillis));
    o.Set("Daily", Json::Bool(r.daily));
    list.Push(std::move(o));
  }
  Json doc = Json::Object();
  doc.Set("Reminders", std::move(list));
  std::string text = doc.Write() + "\n";
  // Replaced whole: a crash leaves the old list or the new one.
  std::string error;
  if (!WriteFileAtomically(path_, text, &error)) log_("[DesktopNotifications] " + error);
}

void DesktopNotifications::Schedule(const std::string& title, const std::string& message, int64_t timeMillis, bool daily,
                                    int64_t nowMillis) {
  if (timeMillis <= nowMillis) {
    if (!daily) {
      log_("[DesktopNotifications] a reminder for a time already past is dropped: " + message);
      return;
    }
    timeMillis += ((nowMillis - timeMillis) / kDayMillis + 1) * kDayMillis;
  }
  Reminder r{title, message, timeMillis, daily};
  for (Reminder& have : reminders_) {
    if (have == r) return;
    // A daily reminder handed over again (every time the game leaves the front) is the same one.
    if (daily && have.daily && have.title == title && have.message == message) {
      have.timeMillis = timeMillis;
      Save();
      return;
    }
  }
  reminders_.push_back(std::move(r));
  Save();
}

// A daily reminder stays, as a device keeps a repeating reminder once it was registered: the game
// registers it once (its "PushRepeat" flag) and clears on every start and resume.
void DesktopNotifications::Clean() {
  size_t before = reminders_.size();
  reminders_.erase(std::remove_if(reminders_.begin(), reminders_.end(), [](const Reminder& r) { return !r.daily; }),
                   reminders_.end());
  if (reminders_.size() != before) Save();
}

void DesktopNotifications::Tick(int64_t nowMillis, bool background) {
  // In the foreground due reminders stay in the list and wait for the next background Tick.
  if (!background || reminders_.empty()) return;
  std::vector<Reminder> due;
  for (auto it = reminders_.begin(); it != reminders_.end();) {
    if (it->timeMillis > nowMillis) {
      ++it;
      continue;
    }
    // Copied before the time moves on. A daily reminder that missed several days is shown once.
    due.push_back(*it);
    if (it->daily) {
      it->timeMillis += ((nowMillis - it->timeMillis) / kDayMillis + 1) * kDayMillis;
      ++it;
    } else {
      it = reminders_.erase(it);
    }
  }
  if (due.empty()) return;
  // Saved before the worker gets them, so a restart does not load the same due times again.
  Save();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& r : due) toShow_.push_back(std::move(r));
    if (!worker_.joinable()) worker_ = std::thread([this] { Worker(); });
  }
  wake_.notify_one();
}

void DesktopNotifications::Worker() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !toShow_.empty(); });
    if (stop_) return;
    Reminder r = std::move(toShow_.front());
    toShow_.pop_front();
    // The queue may already be empty while the last reminder is being shown; this flag keeps
    // WaitIdle waiting until then.
    busy_ = true;
    // Show can block, and holding the mutex meanwhile would stall Tick.
    lock.unlock();
    std::string error;
    bool shown = service_ && service_->Show(r.title, r.message, error);
    lock.lock();
    busy_ = false;
    // One line for a desktop without a notification service, not one per reminder.
    if (!shown && !reportedFailure_) {
      reportedFailure_ = true;
      std::string line = "[DesktopNotifications] reminders cannot be shown: " + (service_ ? error : std::string("no service"));
      // The task carries its own copies of the log function and the line, so it needs nothing from
      // this object when it runs.
      post_([log = log_, line] { log(line); });
    }
    if (toShow_.empty()) idle_.notify_all();
  }
}

void DesktopNotifications::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return toShow_.empty() && !busy_; });
}

}  // namespace platform
