// Reminders the device shows while the game is not in front. The plug-in schedules and clears them;
// this module turns a reminder time into an absolute time and hands reminders over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/client/base_module.h"

namespace game {

struct NotificationTime {
  int32_t Hour = -1;    // -1: unset
  int32_t Minute = -1;
  int32_t Second = -1;
  int32_t AddSecond = 0;  // 0: unset

  // Local time in seconds since 1970 as the device's clock counts (UTC + its offset): now plus
  // AddSecond when that is set, else today at Hour:Minute:Second, the unset fields resolved (and
  // stored) as the current hour, 0 and 0.
  int64_t ToDateTime();
  // The Unix time in milliseconds of ToDateTime.
  int64_t ToTimeMillis();
};

struct NotificationInfo {
  std::optional<std::string> Title;  // none: no title
  std::string Message;
  NotificationTime Time;
};

using NotificationInfoPtr = std::shared_ptr<NotificationInfo>;

class NotificationModule : public BaseModule {
 public:
  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override {}

  // Once.
  void Send(NotificationInfo& info);
  // Into the daily list, unless that same reminder is in it already.
  void AddRepeat(const NotificationInfoPtr& info);
  // Every daily reminder, in list order, as daily repeating; true when there was one and the
  // plug-in took it.
  bool Register();
  void Clean();
  void Schedule(const std::optional<std::string>& title, const std::string& message, NotificationTime& time,
                bool isRepeatDay);

  std::vector<NotificationInfoPtr> RepeatDayMessage;
};

}  // namespace game
