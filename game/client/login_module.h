// Account login. The module listens to the plug-in's "User.Logout" event. With `UseVintra` set in the
// native configuration the account service is used: at client start the stored credentials log in
// by themselves (ZephraLogin::AutoLogin) before the start goes on, and Login opens the account
// dialog; otherwise the plug-in logs in, and credentials stored by the settings tab's account row
// log in in the background. `LoginData` holds the last login's result (null when there is none).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/signal.h"
#include "game/client/base_module.h"
#include "game/core/jtoken.h"

namespace game {

class LoginModule : public BaseModule {
 public:
  using Callback = std::function<void(JObjectPtr result)>;

  JObjectPtr LoginData;

  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override;

  void Login(bool isAuto, Callback cb);
  void Logout();
  void OpenUserCenter();
  void DoLogout() {}

 protected:
  // "User.Logout" from the plug-in.
  virtual void OnLogout();

 private:
  engine::Connection logout_;
};

}  // namespace game
