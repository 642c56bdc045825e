/*
 * Builds the account dialog's widgets in code and runs its requests. Show hands the app id to
 * ZephraLogin and opens the dialog through ModMenu; OnUIShowArgs then resets it to the log-in
 * page. The log-in, guest and registration requests set waiting_, show the wait tip and end in
 * ReqCallback, which clears both. A null answer leaves the dialog open for another try. The
 * caller's callback sits in onLogin_ and is moved out before it is called, so whichever of
 * ReqCallback and OnUIClose gets there first uses it up.
 */
#include "game/client/zephra_ui.h"

#include "engine/registry.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/client/client.h"
#include "game/client/qr_code_dialog.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/menu_back_btn.h"
#include "game/client/mod_menu.h"
#include "game/widgets/wait_tip.h"

namespace game {

namespace {

using T = LocalizedUtil;

// False also while there is no client or no configuration yet, so callers need no null checks.
bool TVMode() { return Client::Ins() && Client::Ins()->Config && Client::Ins()->Config->TVMode; }
bool SupportQRCode() { return Client::Ins() && Client::Ins()->Config && Client::Ins()->Config->SupportQRCode; }

}  // namespace

void ZephraUI::Show(const std::string& appID, ZephraLogin::Callback onLogin) {
  // Set before the dialog opens, so the id is in place when OnUIShowArgs asks ZephraLogin for the
  // user name and password.
  ZephraLogin::SetAppID(appID);
  ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/Zephra"}, {appID, std::move(onLogin)});
}

void ZephraUI::OnUIShowArgs(const std::string& appID, const ZephraLogin::Callback& onLogin) {
  onLogin_ = onLogin;
  // A wait left from an earlier showing would make DoLogin, DoRegister and DoQuickLogin return at
  // once.
  waiting_ = false;
  HidePages();
  // Read once per showing: a server configuration that arrives while the dialog is open changes
  // the button only at the next showing.
  if (findPasswordButton) findPasswordButton->SetActive(SupportQRCode());
  if (loginUsername) loginUsername->SetText(ZephraLogin::Username());
  if (loginPassword) loginPassword->SetText(ZephraLogin::Password());
  ShowLogin();
}

void ZephraUI::OnUIClose() {
  WaitTip::Hide();
  // After a successful request ReqCallback has already taken the callback, so this branch runs
  // only when the dialog closes without a result.
  if (ZephraLogin::Callback cb = std::move(onLogin_)) {
    // A moved-from callback need not be empty, so it is cleared by hand, and before the call, in
    // case the caller's code comes back to this dialog.
    onLogin_ = nullptr;
    cb(nullptr);
  }
}

void ZephraUI::HidePages() {
  for (engine::GameObject* page : {loginPage.get(), registerPage.get(), findPasswordPage.get()})
    if (page) page->SetActive(false);
}

void ZephraUI::ShowLogin() {
  HidePages();
  if (loginPage) loginPage->SetActive(true);
}

void ZephraUI::ShowRegister() {
  HidePages();
  if (registerPage) registerPage->SetActive(true);
}

void ZephraUI::ShowFindPassword() {
  HidePages();
  // The sprite is made anew at each opening, from the same address DoFindPassword opens in the
  // browser.
  if (qrCode) qrCode->sprite = QRCodeDialog::MakeSprite(ZephraLogin::FindPassword());
  if (findPasswordPage) findPasswordPage->SetActive(true);
}

void ZephraUI::DoQuickLogin() {
  if (waiting_) return;
  // Set before the request goes out: if the answer came during the call, setting it afterwards
  // would undo ReqCallback's reset and block further requests.
  waiting_ = true;
  WaitTip::Show();
  // The answer may come after the dialog was destroyed; the Ref then tests false and the answer is
  // dropped.
  ZephraLogin::QuickLogin([self = engine::Ref<ZephraUI>(this)](JObjectPtr r) {
    if (self) self->ReqCallback(std::move(r));
  });
}

void ZephraUI::DoLogin() {
  if (waiting_) return;
  // A missing field counts as empty and so ends in the tip below. Only emptiness is tested here;
  // the format rules are applied in DoRegister.
  username = loginUsername ? loginUsername->text() : "";
  password = loginPassword ? loginPassword->text() : "";
  if (username.empty()) {
    CommonTip::Show(T::t("Zephra_EnterUsername"));
    return ShowLogin();
  }
  if (password.empty()) {
    CommonTip::Show(T::t("Zephra_EnterPassword"));
    return ShowLogin();
  }
  waiting_ = true;
  WaitTip::Show();
  ZephraLogin::Login(username, password, [self = engine::Ref<ZephraUI>(this)](JObjectPtr r) {
    if (self) self->ReqCallback(std::move(r));
  });
}

void ZephraUI::DoRegister() {
  if (waiting_) return;
  username = registerUsername ? registerUsername->text() : "";
  password = registerPassword ? registerPassword->text() : "";
  std::string repeat = registerRepeat ? registerRepeat->text() : "";
  // The first failing test decides the one tip shown, so the order matters: empty fields come
  // first, then the format, then the comparison. With a valid name, a password ValidPassword
  // rejects and a different repeat, the player sees Zephra_BadPassword, not
  // Zephra_PasswordsDiffer.
  const char* problem = nullptr;
  if (username.empty()) problem = "Zephra_EnterUsername";
  else if (password.empty()) problem = "Zephra_EnterPassword";
  else if (repeat.empty()) problem = "Zephra_EnterPasswordAgain";
  else if (!ZephraLogin::ValidUsername(username)) problem = "Zephra_BadUsername";
  else if (!ZephraLogin::ValidPassword(password)) problem = "Zephra_BadPassword";
  else if (password != repeat) problem = "Zephra_PasswordsDiffer";
  // waiting_ is still false here, so the player can correct the entry and press again.
  if (problem) return CommonTip::Show(T::t(problem));
  waiting_ = true;
  WaitTip::Show();
  ZephraLogin::Register(username, password, [self = engine::Ref<ZephraUI>(this)](JObjectPtr r) {
    if (self) self->ReqCallback(std::move(r));
  });
}

void ZephraUI::DoFindPassword() {
  // TV mode shows the address as a code to scan instead of opening it on the device. Neither way
  // sets waiting_, as no answer is expected.
  if (TVMode()) return ShowFindPassword();
  if (!engine::Device::OpenURL(ZephraLogin::FindPassword())) engine::Log::Warning("[Zephra] the password page did not open");
}

void ZephraUI::ReqCallback(JObjectPtr result) {
  waiting_ = false;
  WaitTip::Hide();
  if (!result) return;  // the tip has been shown; the dialog stays open
  // Taken before Back, so that an OnUIClose caused by going back finds no callback and cannot add
  // a null answer after the result.
  ZephraLogin::Callback cb = std::move(onLogin_);
  onLogin_ = nullptr;
  // The caller's code runs while the dialog is still open; no member of the dialog is used after
  // it.
  if (cb) cb(result);
  if (ModMenu::Ins) ModMenu::Ins->Back(true);
}

namespace {

constexpr engine::Vec2 kPanel{900, 1240};
constexpr engine::Vec2 kField{700, 120};

engine::InputField* Field(const std::string& name, engine::Transform* parent, const std::string& hint, float y,
                          bool masked) {
  engine::RectTransform* box = skin::Box(name, parent, kField, {0, y});
  skin::Sliced(box, "PanelLight", engine::Color::FromRGB(0xe9f4ff));
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  // Applies to every field built here, user names and passwords alike.
  field->characterLimit = 16;
  field->contentType = masked ? engine::InputField::ContentType::Password : engine::InputField::ContentType::Standard;
  engine::Text* text = skin::Label("Text", box, "", {640, 90}, {0, 0}, 48, skin::kInk, engine::TextAnchor::MiddleLeft);
  engine::Text* ph = skin::Label("Placeholder", box, hint, {640, 90}, {0, 0}, 44,
                                 engine::Color::FromRGB(0x8a86a8), engine::TextAnchor::MiddleLeft);
  // The labels and the caret lie over the box; with raycasts off, a tap on them reaches the box
  // that carries the InputField.
  text->raycastTarget = false;
  ph->raycastTarget = false;
  field->textComponent = engine::Ref(text);
  field->placeholder = engine::Ref(ph);
  auto* caret = skin::Box("Caret", box, {6, 70}, {-330, 0})->gameObject()->AddComponent<engine::Image>();
  caret->color = skin::kInk;
  caret->raycastTarget = false;
  field->caret = engine::Ref(caret);
  return field;
}

// Makes a button that calls a ZephraUI method without arguments, given as a member pointer. The
// listener holds a Ref, so a click after the dialog is gone does nothing.
template <class Fn>
engine::Button* Action(const std::string& name, engine::Transform* parent, const std::string& label,
                       const std::string& back, engine::Vec2 size, float y, ZephraUI* dialog, Fn fn) {
  engine::Button* b = skin::TextButton(name, parent, label, back, size, {0, y});
  b->onClick.AddListener([d = engine::Ref<ZephraUI>(dialog), fn] {
    if (d) (d.get()->*fn)();
  });
  return b;
}

engine::GameObject* Page(const std::string& name, engine::Transform* panel) {
  // With the present kPanel a page measures 900 by 1040 and is shifted by -60, away from the
  // ribbon at 610.
  return skin::Box(name, panel, {kPanel.x, kPanel.y - 200}, {0, -60})->gameObject();
}

// The template function behind "UI/Zephra". No page is hidden here; OnUIShowArgs does that before
// the log-in page is shown.
engine::GameObject* BuildZephra(engine::Transform* parent) {
  engine::RectTransform* root = skin::Fill("Zephra", parent);
  // Added before the children, because the buttons bind to it and the fields and pages are stored
  // in it.
  auto* d = root->gameObject()->AddComponent<ZephraUI>();
  engine::RectTransform* panel = skin::Box("Panel", root, kPanel, {0, 20});
  skin::Sliced(panel, "PanelLight", engine::Color::FromRGB(0xfff6e5));
  engine::RectTransform* ribbon = skin::Box("Ribbon", panel, {640, 130}, {0, kPanel.y / 2 - 10});
  skin::Sliced(ribbon, "HeaderRibbon", engine::Color::FromRGB(0x4a90d9));
  skin::Headline("Title", ribbon, T::t("Zephra_Title"), {540, 90}, {0, 8}, 56);
  engine::Button* close = skin::IconButton("CloseButton", panel, "IconClose", {120, 120}, {kPanel.x / 2 - 50, kPanel.y / 2 - 40});
  // The button gets no listener here; its action comes from this component.
  close->gameObject()->AddComponent<MenuBackBtn>();

  engine::GameObject* login = Page("LoginPage", panel);
  d->loginPage = engine::Ref(login);
  d->loginUsername = engine::Ref(Field("UsernameInput", login->transform(), T::t("Zephra_Username"), 360, false));
  d->loginPassword = engine::Ref(Field("PasswordInput", login->transform(), T::t("Zephra_Password"), 210, true));
  Action("LoginButton", login->transform(), T::t("Zephra_LogIn"), "ButtonGreen", {520, 140}, 30, d, &ZephraUI::DoLogin);
  Action("QuickLoginButton", login->transform(), T::t("Zephra_PlayAsGuest"), "ButtonBlue", {520, 130}, -130, d,
         &ZephraUI::DoQuickLogin);
  Action("RegisterButton", login->transform(), T::t("Zephra_CreateAccount"), "ButtonOrange", {520, 130}, -285, d,
         &ZephraUI::ShowRegister);
  // The one action button whose object is kept, since OnUIShowArgs shows or hides it by the
  // configuration.
  d->findPasswordButton = engine::Ref(Action("FindPasswordButton", login->transform(), T::t("Zephra_ForgotPassword"),
                                             "ButtonGrey", {520, 110}, -430, d, &ZephraUI::DoFindPassword)
                                          ->gameObject());

  engine::GameObject* reg = Page("RegisterPage", panel);
  d->registerPage = engine::Ref(reg);
  // Steps of 140 between fields 120 high leave gaps of 20; the log-in page, at 360 and 210, has
  // 30.
  d->registerUsername = engine::Ref(Field("UsernameInput", reg->transform(), T::t("Zephra_Username"), 380, false));
  d->registerPassword = engine::Ref(Field("PasswordInput", reg->transform(), T::t("Zephra_Password"), 240, true));
  d->registerRepeat = engine::Ref(Field("RepeatInput", reg->transform(), T::t("Zephra_PasswordAgain"), 100, true));
  skin::Label("Rules", reg->transform(), T::t("Zephra_Rules"), {720, 110}, {0, -30}, 34,
              engine::Color::FromRGB(0x6b6790));
  Action("RegisterButton", reg->transform(), T::t("Zephra_CreateAccount"), "ButtonGreen", {520, 140}, -190, d,
         &ZephraUI::DoRegister);
  Action("BackButton", reg->transform(), T::t("Zephra_BackToLogIn"), "ButtonGrey", {520, 120}, -350, d,
         &ZephraUI::ShowLogin);

  engine::GameObject* find = Page("FindPasswordPage", panel);
  d->findPasswordPage = engine::Ref(find);
  engine::RectTransform* frame = skin::Box("CodeFrame", find->transform(), {600, 600}, {0, 170});
  skin::Sliced(frame, "PanelDark", engine::Color::FromRGB(0x2a1f47));
  auto* code = skin::Box("Code", frame, {560, 560})->gameObject()->AddComponent<engine::Image>();
  // Keeps the code square whatever the box's shape. The image has no sprite until ShowFindPassword
  // sets one.
  code->preserveAspect = true;
  code->raycastTarget = false;
  d->qrCode = engine::Ref(code);
  skin::Label("Hint", find->transform(), T::t("Zephra_ScanToReset"), {720, 110}, {0, -200}, 40);
  Action("BackButton", find->transform(), T::t("Zephra_BackToLogIn"), "ButtonGrey", {520, 120}, -350, d,
         &ZephraUI::ShowLogin);
  return root->gameObject();
}


}  // namespace
// What this file adds to the engine: see game/client/registration.h.
void RegisterZephraUi(engine::Registry& r) {
  // The name must match the one Show passes to Overlay.
  r.Template("UI/Zephra", BuildZephra);
}

}  // namespace game
