/*
 * Works out when a reminder is due and passes it to the plug-in as Unix milliseconds. Times are
 * computed on a local-seconds scale, where day boundaries are multiples of 86400, and the offset
 * is taken off again at the end. Without a native module nothing is sent. Init asks the plug-in to
 * clear earlier reminders.
 */
#include "game/client/notification_module.h"

#include <algorithm>

#include "engine/clock.h"
#include "game/client/client.h"

namespace game {
namespace {

NativeModule* Native() { return Client::Ins() ? Client::Ins()->Native : nullptr; }

int64_t LocalNowSeconds() {
  int64_t ms = engine::Clock::Source().UnixMillis();
  int64_t s = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  return s + engine::Clock::Source().LocalOffsetSeconds();
}

// Rounds down for negative values too: -1 over 86400 gives -1, where plain division would give 0.
// Needs b above zero.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : (a - b + 1) / b; }

}  // namespace

int64_t NotificationTime::ToDateTime() {
  int64_t now = LocalNowSeconds();
  if (AddSecond != 0) return now + AddSecond;
  int64_t day = FloorDiv(now, 86400) * 86400;
  // Written back into the struct, so reusing the same object keeps the hour of its first use. With
  // now at 200000, day is 172800 and Hour becomes 7.
  if (Hour == -1) Hour = static_cast<int32_t>((now - day) / 3600);
  if (Minute == -1) Minute = 0;
  if (Second == -1) Second = 0;
  return day + Hour * 3600LL + Minute * 60LL + Second;
}

int64_t NotificationTime::ToTimeMillis() {
  int64_t local = ToDateTime();
  return (local - engine::Clock::Source().LocalOffsetSeconds()) * 1000;
}

void NotificationModule::Init(std::function<void()> cb) {
  Clean();
  if (cb) cb();
}

void NotificationModule::Send(NotificationInfo& info) { Schedule(info.Title, info.Message, info.Time, false); }

void NotificationModule::AddRepeat(const NotificationInfoPtr& info) {
  if (!info) return;
  if (std::find(RepeatDayMessage.begin(), RepeatDayMessage.end(), info) == RepeatDayMessage.end())
    RepeatDayMessage.push_back(info);
}

bool NotificationModule::Register() {
  if (RepeatDayMessage.empty() || !Native()) return false;
  for (const NotificationInfoPtr& info : RepeatDayMessage) Schedule(info->Title, info->Message, info->Time, true);
  return true;
}

void NotificationModule::Clean() {
  if (NativeModule* n = Native()) n->Call("cleanNotification");
}

void NotificationModule::Schedule(const std::optional<std::string>& title, const std::string& message,
                                  NotificationTime& time, bool isRepeatDay) {
  int64_t millis = time.ToTimeMillis();
  if (NativeModule* n = Native()) n->Call("localNotification", {title.value_or(std::string()), message, millis, isRepeatDay});
}

}  // namespace game
