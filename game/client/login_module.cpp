#include "game/client/login_module.h"

#include "engine/log.h"
#include "game/client/client.h"
#include "game/core/defines.h"
#include "game/client/zephra_login.h"
#include "game/client/zephra_ui.h"
#include "game/core/jarray.h"
#include "game/core/jobject.h"

namespace game {

namespace {

ClientConfig* Config() { return Client::Ins() ? Client::Ins()->Config.get() : nullptr; }
// False when there is no client or configuration, so a true result also means Config() can be
// dereferenced.
bool UseVintra() { return Config() && Config()->UseVintra; }

}  // namespace

void LoginModule::Init(std::function<void()> cb) {
  if (Client* c = Client::Ins(); c && c->Event)
    logout_ = c->Event->On(Defines::LogoutEvent).Connect([this](const std::string&) { OnLogout(); });
  if (Config()) ZephraLogin::SetAppID(Config()->VintraAppID);
  if (!UseVintra()) {
    // A player who logged in from the settings tab is logged in again with the stored credentials,
    // without holding up the start and without a tip when that fails.
    ZephraLogin::AutoLogin(
        [](JObjectPtr result) {
          if (result && Client::Ins() && Client::Ins()->Login) Client::Ins()->Login->LoginData = result;
        },
        true);
    if (cb) cb();
    return;
  }
  ZephraLogin::AutoLogin([this, cb](JObjectPtr result) {
    LoginData = result;
    if (cb) cb();
  });
}

void LoginModule::Destroy() {
  logout_.Disconnect();
}

void LoginModule::Login(bool isAuto, Callback cb) {
  if (UseVintra()) return ZephraUI::Show(Config()->VintraAppID, std::move(cb));
  Client* c = Client::Ins();
  if (!c || !c->Native) {
    if (cb) cb(nullptr);
    return;
  }
  auto args = std::make_shared<JObject>();
  args->Add("autoVisitor", JToken::Create(isAuto));
  // The plug-in gets the options as JSON text plus a callback id. The answer is null when its
  // reply does not parse as an object, so cb must accept null.
  c->Native->Call("login", {args->ToString(), c->Native->Wrap([cb](JObjectPtr answer) {
                              if (cb) cb(answer);
                            })});
}

void LoginModule::Logout() {
  if (Client* c = Client::Ins(); c && c->Native) c->Native->Call("logout");
}

void LoginModule::OpenUserCenter() {
  // The account service's user centre also for a login made from the settings tab.
  if (UseVintra() || !ZephraLogin::OpenID().empty()) {
    ZephraLogin::SetAppID(Config()->VintraAppID);
    return ZephraLogin::OpenUserCenter();
  }
  if (Client* c = Client::Ins(); c && c->Native) c->Native->Call("openUserCenter");
}

void LoginModule::OnLogout() { engine::Log::Info("LoginModule: the account logged out"); }

}  // namespace game
