// Account login. The module listens to the plug-in's "User.Logout" event; with `UseVintra` set in
// the native configuration the account-service login starts automatically (the account-service
// login and its dialog are built in a later step; until then the module starts at once, as it does
// without `UseVintra`).
#pragma once

#include <cstdint>

#include "game/client/base_module.h"

namespace game {

class LoginModule : public BaseModule {
 public:
  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override;

 protected:
  // "User.Logout" from the plug-in.
  virtual void OnLogout();

 private:
  int32_t logoutListener_ = 0;
};

}  // namespace game
