// The account-service login: a visitor login for this device, a login with user name and password,
// registration, and the addresses of the password page and the user centre. Requests are form posts
// through the HTTP queue (20 s time-out) to the account service under the --services address; the
// user name and password the player sent are kept in the encrypted preference store once the service
// accepts them (it never sends a password back), the account id and token in memory only. Results
// are {"type": "vintra", "appid", "openid", "token"}, or null after a tip in the player's language
// (the service's own text only in the log).
//
//   ZephraLogin::SetAppID(config.VintraAppID);
//   ZephraLogin::Login(name, password, [](JObjectPtr result) { ... });
//
// Passwords and tokens are never written to the log.
#pragma once

#include <functional>
#include <string>

#include "game/core/jtoken.h"

namespace game {

class ZephraLogin {
 public:
  static constexpr const char* ZEPHRA_NAME = "vintra";
  static constexpr const char* ZEPHRA_APPID = "Zephra_AppID";
  static constexpr const char* ZEPHRA_VERSION = "1000000";
  static constexpr const char* ZEPHRA_USERNAME = "Zephra_Username";
  static constexpr const char* ZEPHRA_PASSWORD = "Zephra_Password";

  static constexpr const char* kVisitorPath = "/ucenter/user/login_with_visitor";
  static constexpr const char* kLoginPath = "/ucenter/user/login_with_username";
  static constexpr const char* kRegisterPath = "/ucenter/user/register_with_username";
  static constexpr const char* kUserCenterPath = "/user/my.html";
  static constexpr const char* kResetPath = "/ucenter/user/reset_password.html";

  using Callback = std::function<void(JObjectPtr result)>;

  static void SetAppID(const std::string& appID);
  static const std::string& AppID();
  static const std::string& OpenID();
  static const std::string& Token();
  // The stored credentials (empty when unset).
  static std::string Username();
  static std::string Password();

  // After a guest login a guest login again; else with stored credentials a login with them;
  // otherwise cb(null) at once, with no request. `quiet`: a failure shows no tip.
  static void AutoLogin(Callback cb, bool quiet = false);
  static void QuickLogin(Callback cb);
  static void Login(const std::string& username, const std::string& password, Callback cb);
  static void Register(const std::string& username, const std::string& password, Callback cb);
  // The password page's address.
  static std::string FindPassword();
  // The user centre's address with this login's data, and opening it (a QR code in TV mode).
  static std::string UserCenterURL();
  static void OpenUserCenter();

  // The rules the dialog and the service both hold: 6 to 16 letters, digits or "_"; 6 to 16 of
  // letters, digits, + = - _ . , < > ? and the characters from "=" to "_".
  static bool ValidUsername(const std::string& name);
  static bool ValidPassword(const std::string& password);

  static void ResetForTests();
};

}  // namespace game
