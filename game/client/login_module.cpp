#include "game/client/login_module.h"

#include "engine/log.h"
#include "game/client/client.h"
#include "game/client/defines.h"

namespace game {

void LoginModule::Init(std::function<void()> cb) {
  if (Client* c = Client::Ins(); c && c->Native->Delegate())
    logoutListener_ = c->Native->Delegate()->AddEventListener(Defines::LogoutEvent, [this](const std::string&) { OnLogout(); });
  if (cb) cb();
}

void LoginModule::Destroy() {
  if (Client* c = Client::Ins(); c && c->Native->Delegate() && logoutListener_)
    c->Native->Delegate()->RemoveEventListener(Defines::LogoutEvent, logoutListener_);
  logoutListener_ = 0;
}

void LoginModule::OnLogout() { engine::Log::Info("LoginModule: the account logged out"); }

}  // namespace game
