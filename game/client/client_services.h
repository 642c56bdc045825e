// The client host's services as the game's own code calls them: interstitial ads, reminder
// notifications and the server configuration with its change event. The client host connects each
// entry point when its module is ready; until then a call does nothing (no ad, no reminder, an empty
// configuration).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/foundation/jtoken.h"

namespace game {

// When a reminder is due: `AddSecond` from now when it is not 0, otherwise the given time of day
// (fields left unset stay empty).
struct NotificationTime {
  std::optional<int32_t> Year, Month, Day, Hour, Minute, Second;
  int32_t AddSecond = 0;
};

struct NotificationInfo {
  std::optional<std::string> Title;  // none: no title
  std::string Message;
  NotificationTime Time;
};

class ClientServices {
 public:
  using ShowInterFn = std::function<void(const std::string& placement, std::function<void()> onStart,
                                         std::function<void()> onFinish)>;
  using NotificationFn = std::function<void(const NotificationInfo& info)>;

  // Ads: an interstitial under a placement; the callbacks run when it starts and when it ends.
  static void ShowInter(const std::string& placement, std::function<void()> onStart, std::function<void()> onFinish);
  // Notifications: a daily reminder for the repeat list, a one-shot reminder, clearing all of them.
  static void AddRepeat(const NotificationInfo& info);
  static void Send(const NotificationInfo& info);
  static void CleanNotifications();
  // The server configuration's entry `key` (a JNone node while there is none).
  static JTokenPtr ServerConfig(const std::string& key);

  // The server configuration's change event: listeners run after each update.
  static int32_t AddConfigChangeListener(std::function<void()> listener);
  static void RemoveConfigChangeListener(int32_t id);
  static void RaiseConfigChange();

  // Connections made by the client host.
  static void ConnectShowInter(ShowInterFn fn);
  static void ConnectNotifications(NotificationFn addRepeat, NotificationFn send, std::function<void()> clean);
  static void ConnectServerConfig(std::function<JTokenPtr(const std::string& key)> read);
  // Forgets every connection and listener (tests).
  static void ResetForTests();
};

}  // namespace game
