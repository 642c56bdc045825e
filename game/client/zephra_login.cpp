/*
 * Logs the player in to the account service and keeps the outcome for the rest of the program. The
 * visitor, password and registration paths each build a form and go through Post, which maps
 * refusals to tips, stores accepted credentials, fills the shared state and then calls back.
 * AutoLogin picks between the visitor and password paths from what earlier logins stored. The app
 * id must be set before a login or the user centre address is requested, as both read it from the
 * shared state.
 */
#include "game/client/zephra_login.h"

#include "engine/device.h"
#include "engine/log.h"
#include "game/client/client.h"
#include "game/core/encrypted_prefs.h"
#include "game/core/http_manager.h"
#include "game/client/qr_code_dialog.h"
#include "game/core/service_urls.h"
#include "game/core/jarray.h"
#include "game/core/jobject.h"
#include "game/core/pref_store.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/wait_tip.h"
#include "platform/login_rules.h"
#include "platform/url_encode.h"

namespace game {

namespace {

// Lives in memory for the whole run. SetAppID fills appID; an accepted request fills the other
// two.
struct State {
  std::string appID, openID, token;
};

// Set when the last login was a guest's: the next start logs in as this device's guest again.
constexpr const char* kGuestKey = "Zephra_LastLoginGuest";

State& S() {
  // Built on first use, so it does not depend on the initialization order of other statics.
  static State s;
  return s;
}

// Also false while there is no client or no configuration yet, so these messages are then left
// out.
bool LogOn() { return Client::Ins() && Client::Ins()->Config && Client::Ins()->Config->Log; }

// The device id of the native bridge; before the client host exists, the engine's own.
std::string Device() {
  return Client::Ins() && Client::Ins()->Native ? Client::Ins()->Native->DeviceID() : engine::Device::DeviceId();
}

// A snapshot of the shared state, so the account id and token must be stored before this is
// called.
JObjectPtr Result() {
  auto r = std::make_shared<JObject>();
  r->Add("type", JToken::Create(std::string(ZephraLogin::ZEPHRA_NAME)));
  r->Add("appid", JToken::Create(S().appID));
  r->Add("openid", JToken::Create(S().openID));
  r->Add("token", JToken::Create(S().token));
  return r;
}

void Tip(const std::string& text) { CommonTip::Show(text); }

// Declared early because the public methods below use both before their definitions.
void LoginWith(const std::string& username, const std::string& password, ZephraLogin::Callback cb, bool quiet);
void VisitorLogin(ZephraLogin::Callback cb, bool quiet);

// The player's words for a refusal of the account service; its own text goes to the log only.
std::string RefusalTip(int32_t code) {
  switch (code) {
    case 1002: return LocalizedUtil::t("Zephra_BadUsername");
    case 1003: return LocalizedUtil::t("Zephra_BadPassword");
    case 1004: return LocalizedUtil::t("Zephra_NameTaken");
    case 1005: return LocalizedUtil::t("Zephra_WrongLogin");
    case 1006: return LocalizedUtil::t("Zephra_TooManyTries");
    // Covers every other code, including the -1 that Post uses when the reply has none.
    default: return LocalizedUtil::t("Zephra_LoginFailed");
  }
}

struct Credentials {
  std::string username, password;
};

// `sent`: the name and password of this request, stored once the service accepts them.
void Post(const char* path, HttpManager::Form form, ZephraLogin::Callback cb, std::optional<Credentials> sent = {},
          bool quiet = false) {
  // Hides the Tip function of this file inside Post, so each message here, including those in the
  // reply callback, respects `quiet`.
  auto Tip = [quiet](const std::string& text) {
    if (!quiet) CommonTip::Show(text);
  };
  std::string url = ServiceUrls::Http(path);
  // An empty address means there is no service to ask. The callback then runs before Post returns,
  // so callers must not count on it coming later.
  if (url.empty()) {
    if (LogOn()) engine::Log::Info("[Zephra] RequestCallback: offline");
    Tip(LocalizedUtil::t("Zephra_NetworkFailed"));
    if (cb) cb(nullptr);
    return;
  }
  HttpManager::Ins()->SimplePost(url, form, [cb, sent, Tip](std::optional<std::string> error, HttpResponse& r) {
    JObjectPtr result;
    if (error) {
      if (LogOn()) engine::Log::Info("[Zephra] RequestCallback: " + *error);
      Tip(LocalizedUtil::t("Zephra_NetworkFailed"));
    } else {
      if (LogOn()) engine::Log::Info("[Zephra] RequestCallback: reply received");
      JObjectPtr body = JObject::OptParse(r.body, std::make_shared<JObject>());
      // Only an explicit 0 is a success. A body that does not parse becomes an empty object, gives
      // -1 and ends as a refusal.
      int32_t code = (*body)["code"]->OptInt(-1);
      if (code != 0) {
        engine::Log::Info("[Zephra] the account service refused (" + std::to_string(code) + "): " +
                          (*body)["msg"]->OptString(""));
        Tip(RefusalTip(code));
      } else {
        JObjectPtr data = (*body)["data"]->OptObject(std::make_shared<JObject>());
        // Empty for a visitor login, which therefore leaves stored credentials alone.
        if (sent) {
          try {
            // The name and the password are kept as a pair, or not at all.
            auto tx = PrefStore::Transaction();
            EncryptedPrefs::SetString(ZephraLogin::ZEPHRA_USERNAME, sent->username);
            EncryptedPrefs::SetString(ZephraLogin::ZEPHRA_PASSWORD, sent->password);
            // Cleared in the same transaction, so the next AutoLogin uses these credentials
            // instead of the guest path.
            PrefStore::SetBool(kGuestKey, false);
            tx.Commit();
          } catch (const std::exception& e) {
            // A failure to store does not undo the login: the result is still delivered, but the
            // next start may not find these credentials.
            engine::Log::Error(std::string("[Zephra] the credentials are not stored: ") + e.what());
          }
        }
        // Missing fields become empty strings, so nothing of an earlier account remains in the
        // state. Result() reads both values and has to follow.
        S().openID = (*data)["open_id"]->OptString("");
        S().token = (*data)["token"]->OptString("");
        result = Result();
      }
    }
    // Callbacks get null for a network error or a refusal. A standard exception they throw is
    // logged here and does not travel on into the HTTP code.
    try {
      if (cb) cb(result);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("[Zephra] login callback failed: ") + e.what());
    }
  });
}

}  // namespace

void ZephraLogin::SetAppID(const std::string& appID) { S().appID = appID; }
const std::string& ZephraLogin::AppID() { return S().appID; }
const std::string& ZephraLogin::OpenID() { return S().openID; }
const std::string& ZephraLogin::Token() { return S().token; }
std::string ZephraLogin::Username() { return EncryptedPrefs::GetString(ZEPHRA_USERNAME, ""); }
std::string ZephraLogin::Password() { return EncryptedPrefs::GetString(ZEPHRA_PASSWORD, ""); }

void ZephraLogin::AutoLogin(Callback cb, bool quiet) {
  // The guest flag is tested first, so it wins even when credentials of an earlier password login
  // are still stored.
  if (PrefStore::GetBool(kGuestKey, false)) return VisitorLogin(std::move(cb), quiet);
  std::string name = Username(), pwd = Password();
  // One missing half is enough to give up: a name without a password sends no request. The
  // callback then runs inside this call.
  if (name.empty() || pwd.empty()) {
    if (cb) cb(nullptr);
    return;
  }
  LoginWith(name, pwd, std::move(cb), quiet);
}

void ZephraLogin::QuickLogin(Callback cb) {
  WaitTip::Show();
  VisitorLogin(std::move(cb), false);
}

namespace {

void VisitorLogin(ZephraLogin::Callback cb, bool quiet) {
  using Z = ZephraLogin;
  std::string device = Device();
  if (LogOn())
    engine::Log::Info("[Zephra] QuickLogin: AppID=" + S().appID + " Device=" + device + " Version=" + Z::ZEPHRA_VERSION);
  Post(Z::kVisitorPath, {{"appid", S().appID}, {"device", device}, {"version", Z::ZEPHRA_VERSION}},
       [cb = std::move(cb)](JObjectPtr result) {
         // Marked only after the service accepted the visitor, so a failed attempt does not change
         // what AutoLogin does next. A later accepted password login or registration clears the
         // mark.
         if (result) PrefStore::SetBool(kGuestKey, true);
         if (cb) cb(std::move(result));
       },
       std::nullopt, quiet);
}

}  // namespace

void ZephraLogin::Login(const std::string& username, const std::string& password, Callback cb) {
  LoginWith(username, password, std::move(cb), false);
}

namespace {

void LoginWith(const std::string& username, const std::string& password, ZephraLogin::Callback cb, bool quiet) {
  using Z = ZephraLogin;
  std::string device = Device();
  if (LogOn())
    engine::Log::Info("[Zephra] Login: AppID=" + S().appID + " Device=" + device + " Version=" + Z::ZEPHRA_VERSION +
                      " Username=" + username);
  // Passing the credentials along is what makes Post store them, and only if the service accepts
  // this very pair.
  Post(Z::kLoginPath,
       {{"username", username}, {"pwd", password}, {"appid", S().appID}, {"device", device}, {"version", Z::ZEPHRA_VERSION}},
       std::move(cb), Credentials{username, password}, quiet);
}

}  // namespace

void ZephraLogin::Register(const std::string& username, const std::string& password, Callback cb) {
  std::string device = Device();
  if (LogOn())
    engine::Log::Info("[Zephra] Register: AppID=" + S().appID + " Device=" + device + " Version=" + ZEPHRA_VERSION +
                      " Username=" + username);
  WaitTip::Show();
  // An accepted registration counts as a login: Post fills the account id and token and stores the
  // credentials, so no separate Login call is needed.
  Post(kRegisterPath,
       {{"username", username}, {"pwd", password}, {"appid", S().appID}, {"device", device}, {"version", ZEPHRA_VERSION}},
       std::move(cb), Credentials{username, password});
}

// Empty when there is no service address, which callers have to test for.
std::string ZephraLogin::FindPassword() { return ServiceUrls::Http(kResetPath); }

std::string ZephraLogin::UserCenterURL() {
  std::string base = ServiceUrls::Http(kUserCenterPath);
  // An empty result tells OpenUserCenter that there is nothing to open; appending the query would
  // hide that.
  if (base.empty()) return base;
  auto data = std::make_shared<JObject>();
  data->Add("appid", JToken::Create(S().appID));
  data->Add("device", JToken::Create(Device()));
  data->Add("openid", JToken::Create(S().openID));
  data->Add("token", JToken::Create(S().token));
  data->Add("username", JToken::Create(Username()));
  data->Add("redirect", JToken::Create(false));
  // The whole JSON object travels as one query value, so its braces, quotes and colons must be
  // encoded.
  return base + "?data=" + platform::UrlEncode(data->ToString());
}

void ZephraLogin::OpenUserCenter() {
  std::string url = UserCenterURL();
  if (url.empty()) return Tip(LocalizedUtil::t("Zephra_NetworkFailed"));
  if (LogOn()) engine::Log::Info("[Zephra] OpenUserCenter");
  // With no client or configuration yet, the address goes to the device like outside TV mode.
  if (Client::Ins() && Client::Ins()->Config && Client::Ins()->Config->TVMode) {
    QRCodeDialog::Show(url);
  } else if (!engine::Device::OpenPrivateURL(url)) {
    engine::Log::Warning("[Zephra] the user centre did not open");
  }
}

bool ZephraLogin::ValidUsername(const std::string& name) { return platform::ValidUsername(name); }

bool ZephraLogin::ValidPassword(const std::string& password) { return platform::ValidPassword(password); }

// Clears the state in memory only; stored credentials and the guest flag remain.
void ZephraLogin::ResetForTests() { S() = State{}; }

}  // namespace game
