#include "game/screens/lang_item.h"

#include "engine/log.h"
#include "game/client/client.h"
#include "game/core/encrypted_prefs.h"
#include "game/screens/home_controller.h"
#include "game/localization/l_string.h"
#include "game/localization/localized_dict.h"
#include "game/localization/localized_util.h"
#include "game/localization/text_font_reassign.h"
#include "game/widgets/common_tip.h"
#include "game/client/mod_menu.h"

namespace game {

void LangItem::Start() {
  _isOn = langEnum == Localization::Language();
  if (tick) tick->SetActive(_isOn);
}

void LangItem::OnClick() {
  if (_isOn) return;
  Switch(langEnum);
}

void LangItem::Switch(LanguageEnum lang) {
  try {
    EncryptedPrefs::SetString("lang", Localization::NameOf(lang));
  } catch (const std::exception& e) {
    // The switch still applies to this run; the next start follows the device again.
    engine::Log::Error(std::string("LangItem: the language choice was not stored: ") + e.what());
  }
  if (HomeController::Ins) HomeController::Ins->SaveGame();
  LocalizedDict::Ins().UnLoad();
  Localization::Init(lang);
  // The rebuilt templates re-assign their fonts for the new language.
  TextFontReassign::InstallFontRequest(lang);
  LString::Load_UIPrefabText();
  LString::Load_ClientScriptText();
  if (HomeController::Ins) {
    HomeController::Ins->HideTip(nullptr);
    HomeController::Ins->HideBuyTip();
  }
  if (ModMenu::Ins) ModMenu::Ins->Clean(true);
  if (Client::Ins()) Client::Ins()->Ads->HideBanner();
  // The rebuilt home screen must not offer the offline earnings again.
  HomeController::CheckOffline = false;
  if (ModMenu::Ins) ModMenu::Ins->Cover({"UI/BaseUI"}, true);
  CommonTip::Show(LocalizedUtil::t(LString::SwitchLangSucc));
}

}  // namespace game
