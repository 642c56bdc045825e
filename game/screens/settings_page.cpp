#include "game/screens/settings_page.h"

#include <string>

#include "engine/registry.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/client/client.h"
#include "game/client/mod_menu.h"
#include "game/client/zephra_login.h"
#include "game/client/zephra_ui.h"
#include "game/screens/career_dialog.h"
#include "game/screens/lang_item.h"
#include "game/localization/localized_util.h"
#include "game/widgets/audio_buttons.h"
#include "game/widgets/dialog_skin.h"

namespace game {
namespace {

constexpr float kRowWidth = 860;
constexpr float kIconX = -355, kToggleX = 280;

engine::Image* Icon(engine::Transform* parent, const std::string& sprite, engine::Vec2 size, engine::Vec2 pos) {
  auto* image = skin::Box("Icon", parent, size, pos)->gameObject()->AddComponent<engine::Image>();
  image->sprite = skin::UISprite(sprite);
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

// A row with a round icon, a caption and an on/off switch: green "On" over the grey "Off" back.
void SwitchRow(const std::string& name, engine::Transform* parent, MusicButton::MusicType type,
               const std::string& iconOn, const std::string& iconOff, const std::string& captionKey, float y) {
  engine::RectTransform* row = skin::Box(name + "Row", parent, {kRowWidth, 140}, {0, y});
  skin::Sliced(row, "CellBack", engine::Color::FromRGB(0xfffaf0))->raycastTarget = false;
  engine::RectTransform* iconBack = skin::Box("IconBack", row, {110, 110}, {kIconX, 0});
  auto* back = iconBack->gameObject()->AddComponent<engine::Image>();
  back->sprite = skin::UISprite("RoundButtonBlue");
  back->raycastTarget = false;
  skin::Label("Caption", row, LocalizedUtil::t(captionKey), {390, 80}, {-85, 0}, 46, skin::kInk,
              engine::TextAnchor::MiddleLeft);

  engine::RectTransform* toggle = skin::Box(name + "Button", row, {250, 112}, {kToggleX, 0});
  skin::Sliced(toggle, "ButtonGrey", engine::Color::FromRGB(0x9e9e9e));
  toggle->gameObject()->AddComponent<engine::Button>();
  auto* button = toggle->gameObject()->AddComponent<MusicButton>();
  button->type = type;

  engine::RectTransform* on = skin::Fill("On", toggle);
  skin::Sliced(on, "ButtonGreen", engine::Color::FromRGB(0x4caf50))->raycastTarget = false;
  skin::Headline("Label", on, LocalizedUtil::t("SettingDialog_On"), {210, 80}, {0, 4}, 48);
  // The icon over the round back on the left follows the switch too.
  const engine::Vec2 iconPos{kIconX - kToggleX, 0};
  Icon(on, iconOn, {72, 72}, iconPos);
  engine::RectTransform* off = skin::Fill("Off", toggle);
  skin::Headline("Label", off, LocalizedUtil::t("SettingDialog_Off"), {210, 80}, {0, 4}, 48);
  Icon(off, iconOff, {72, 72}, iconPos);
  button->activeObj = engine::Ref(on->gameObject());
  button->unActiveObj = engine::Ref(off->gameObject());
}

void LanguageRow(const LanguageChoice& choice, engine::Transform* parent, float y) {
  engine::RectTransform* row = skin::Box(choice.objectName, parent, {kRowWidth, 96}, {0, y});
  skin::Sliced(row, "CellBack", engine::Color::FromRGB(0xfffaf0));
  row->gameObject()->AddComponent<AutoAudioBtn>();
  auto* item = row->gameObject()->AddComponent<LangItem>();
  item->langEnum = choice.lang;
  // Each name in the font of its own language, whatever the current one.
  skin::Label("Label", row, choice.label, {620, 76}, {-90, 0}, 46, skin::kInk, engine::TextAnchor::MiddleLeft)->font =
      engine::Fonts::ForLanguage(Localization::NameOf(choice.lang));
  engine::RectTransform* tick = skin::Box("Tick", row, {76, 76}, {350, 0});
  auto* check = tick->gameObject()->AddComponent<engine::Image>();
  check->sprite = skin::UISprite("Checkmark");
  check->preserveAspect = true;
  check->raycastTarget = false;
  item->tick = engine::Ref(tick->gameObject());
}

// The logged-in name, or the button's call to log in.
std::string AccountText() {
  if (ZephraLogin::OpenID().empty()) return LocalizedUtil::t("Settings_AccountLogIn");
  std::string name = ZephraLogin::Username();
  return LocalizedUtil::t("Zephra_LoggedInAs", name.empty() ? LocalizedUtil::t("Zephra_Guest") : name);
}

// The account row: a round icon like the switches', the caption, a button that opens the account
// dialog and shows who is logged in, and once logged in a button that opens the user centre.
void AccountRow(engine::Transform* parent, float y) {
  engine::RectTransform* row = skin::Box("AccountRow", parent, {kRowWidth, 140}, {0, y});
  skin::Sliced(row, "CellBack", engine::Color::FromRGB(0xfffaf0))->raycastTarget = false;
  engine::RectTransform* iconBack = skin::Box("IconBack", row, {110, 110}, {kIconX, 0});
  auto* back = iconBack->gameObject()->AddComponent<engine::Image>();
  back->sprite = skin::UISprite("RoundButtonBlue");
  back->raycastTarget = false;
  Icon(iconBack, "IconAccount", {72, 72}, {0, 0});
  skin::Label("Caption", row, LocalizedUtil::t("Settings_Account"), {230, 80}, {-175, 0}, 46, skin::kInk,
              engine::TextAnchor::MiddleLeft);
  engine::Button* button = skin::TextButton("AccountButton", row, AccountText(), "ButtonBlue", {300, 104}, {95, 0});
  engine::Button* centre = skin::TextButton("UserCenterButton", row, LocalizedUtil::t("Settings_UserCenter"),
                                            "ButtonGreen", {170, 104}, {340, 0});
  engine::Ref<engine::GameObject> centreObject(centre->gameObject());
  centreObject->SetActive(!ZephraLogin::OpenID().empty());
  centre->Keep(centre->onClick.Connect([] {
    if (Client::Ins() && Client::Ins()->Login) Client::Ins()->Login->OpenUserCenter();
  }));
  engine::Ref<engine::Text> label(button->GetComponentInChildren<engine::Text>());
  button->Keep(button->onClick.Connect([label, centreObject] {
    std::string appID = Client::Ins() && Client::Ins()->Config ? Client::Ins()->Config->VintraAppID : std::string();
    // The account dialog is a dialog of its own over the home screen, not one stacked on this one.
    if (ModMenu::Ins) ModMenu::Ins->Back(true);
    ZephraUI::Show(appID, [label, centreObject](JObjectPtr result) {
      if (result && Client::Ins() && Client::Ins()->Login) Client::Ins()->Login->LoginData = result;
      if (label) label->SetText(AccountText());
      if (centreObject) centreObject->SetActive(!ZephraLogin::OpenID().empty());
    });
  }));
}

}  // namespace

void BuildSettingsPage(engine::RectTransform* page) {
  SwitchRow("Sound", page, MusicButton::MusicType::Sound, "IconSoundOn", "IconSoundOff", "SettingDialog_Sound", 440);
  SwitchRow("Music", page, MusicButton::MusicType::Music, "IconMusicOn", "IconMusicOff", "SettingDialog_Music", 296);
  AccountRow(page, 152);
  // On the dark well: white with an outline, like the dialog's other headings.
  skin::Headline("LanguageCaption", page, LocalizedUtil::t("SettingDialog_Language"), {kRowWidth - 40, 70}, {0, 46}, 46)
      ->alignment = engine::TextAnchor::MiddleLeft;
  float y = -46;
  for (const LanguageChoice& choice : LanguageChoices()) {
    LanguageRow(choice, page, y);
    y -= 106;
  }
}

// What this file adds to the engine: see game/screens/registration.h.
void RegisterSettingsPage(engine::Registry& r) {
  RegisterCareerTab("SettingTab", "CareerDialog_Setting", BuildSettingsPage);
}

}  // namespace game
