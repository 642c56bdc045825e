// "UI/Zephra", the account dialog: a log-in page (user name, password, log in, play as a visitor,
// create an account, and the password page's button when the server configuration allows it), a
// registration page and a password page (in TV mode the reset address as a QR code). Passwords are
// masked. The dialog answers its caller once: with the login result, or with null when the player
// backs out.
//
//   ZephraUI::Show(appID, [](JObjectPtr result) { ... });
//
//   LoginPage/UsernameInput, LoginPage/PasswordInput, LoginPage/LoginButton, LoginPage/QuickLoginButton,
//   LoginPage/RegisterButton, LoginPage/FindPasswordButton; RegisterPage/UsernameInput, PasswordInput,
//   RepeatInput, RegisterButton, BackButton; FindPasswordPage/Code, BackButton; CloseButton
#pragma once

#include <string>

#include "engine/object.h"
#include "game/client/zephra_login.h"
#include "game/widgets/ui_behaviour.h"

namespace engine {
class Image;
class InputField;
}  // namespace engine

namespace game {

class ZephraUI : public UIDialog<ZephraUI, std::string, ZephraLogin::Callback> {
 public:
  engine::Ref<engine::GameObject> loginPage, registerPage, findPasswordPage, findPasswordButton;
  engine::Ref<engine::InputField> loginUsername, loginPassword, registerUsername, registerPassword, registerRepeat;
  engine::Ref<engine::Image> qrCode;
  // What was last entered on the page that sent a request.
  std::string username, password;

  static void Show(const std::string& appID, ZephraLogin::Callback onLogin);
  void OnUIShowArgs(const std::string& appID, const ZephraLogin::Callback& onLogin);
  void OnUIClose() override;

  void ShowLogin();
  void ShowRegister();
  void ShowFindPassword();
  void DoQuickLogin();
  void DoLogin();
  void DoRegister();
  void DoFindPassword();

  bool waitingForAnswer() const { return waiting_; }
  std::string TypeName() const override { return "ZephraUI"; }

 private:
  void HidePages();
  void ReqCallback(JObjectPtr result);
  ZephraLogin::Callback onLogin_;
  bool waiting_ = false;
};

}  // namespace game
