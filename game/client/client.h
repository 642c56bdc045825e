// The client host: the one persistent object ("Client") through which the game reaches the platform
// services. It loads the client configuration when it is made, starts its six modules one after the
// other (native bridge, events, ads, analytics, login, notifications), then tells every module it is
// ready and calls the start-up callback.
//
//   Client::Create();
//   Client::Ins()->Init([] { /* every module is up */ });
//   Client::Ins()->Ads->ShowBanner(AdsModule::ADPlace_Banner);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object.h"
#include "game/client/ads_module.h"
#include "game/client/analytcs_module.h"
#include "game/client/base_module.h"
#include "game/client/event_module.h"
#include "game/core/client_config.h"
#include "game/economy/game_data.h"
#include "game/client/login_module.h"
#include "game/client/native_module.h"
#include "game/client/notification_module.h"

namespace game {

class Client : public engine::Component {
 public:
  // The instance, or nullptr.
  static Client* Ins() { return ins_; }
  // True when the instance exists and has finished Init.
  static bool IsInited() { return ins_ && ins_->Inited(); }
  // Makes the persistent object "Client" with the host (which loads its configuration).
  static Client* Create();

  bool Inited() const { return inited_; }
  // Starts the modules in order; `cb` (required) runs once at the end, before Inited turns true.
  void Init(std::function<void()> cb);
  // Tears the running game down (every root object of every scene, the host included, all tweens)
  // and loads the first scene "Splash" again.
  static void RestartGame();
  // Destroys the host's object.
  void Destroy();

  std::unique_ptr<ClientConfig> Config;
  NativeModule* Native = nullptr;
  EventModule* Event = nullptr;
  AdsModule* Ads = nullptr;
  AnalytcsModule* Analytcs = nullptr;
  LoginModule* Login = nullptr;
  NotificationModule* Notification = nullptr;
  std::vector<BaseModule*> modList;

  std::string TypeName() const override { return "Client"; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // Schedules the daily reminders with the plug-in and marks PushRepeat once it took them.
  void HandOverReminders();
  template <class T>
  T* AddModule() {
    static_assert(std::is_base_of_v<BaseModule, T>);
    if constexpr (std::is_base_of_v<engine::Component, T>) {
      T* m = gameObject()->AddComponent<T>();
      modList.push_back(m);
      return m;
    } else {
      owned_.push_back(std::make_unique<T>());
      T* m = static_cast<T*>(owned_.back().get());
      modList.push_back(m);
      return m;
    }
  }

  static inline Client* ins_ = nullptr;
  bool inited_ = false;
  std::vector<std::unique_ptr<BaseModule>> owned_;
  // The catalogue's reminders handed to Notification.
  void SendReminder(GameData::Reminder reminder);

  engine::Connection statEvents_;  // the stat events handed to Analytcs
  engine::Connection reminders_;
  engine::Connection configChange_;  // Config's changes handed to the catalogue
  engine::Connection serviceConfig_;  // the game service's configuration handed to Config
};

}  // namespace game
