/*
 * Marks one language entry as current and, on a click on another, runs the whole change through
 * the static Switch: store the choice, save the game, reload the texts, then rebuild the base
 * screen. Steps that belong to other screens arrive as callbacks in the one shared
 * LanguageSwitchHooks, and an empty one is skipped.
 */
#include "game/screens/lang_item.h"

#include "engine/log.h"
#include "game/client/client.h"
#include "game/core/encrypted_prefs.h"
#include "game/screens/language_switch_hooks.h"
#include "game/localization/l_string.h"
#include "game/localization/localized_dict.h"
#include "game/localization/localized_util.h"
#include "game/localization/text_font_reassign.h"
#include "game/widgets/common_tip.h"
#include "game/client/mod_menu.h"

namespace game {

void ShowCommonTip(const std::string& text) { CommonTip::Show(text); }

LanguageSwitchHooks& LanguageSwitchHooks::Ins() {
  static LanguageSwitchHooks hooks;
  return hooks;
}

void LangItem::Start() {
  _isOn = langEnum == Localization::Language();
  if (tick) tick->SetActive(_isOn);
}

void LangItem::OnClick() {
  if (_isOn) return;
  Switch(langEnum);
}

void LangItem::Switch(LanguageEnum lang) {
  LanguageSwitchHooks& hooks = LanguageSwitchHooks::Ins();
  try {
    EncryptedPrefs::SetString("lang", Localization::NameOf(lang));
  } catch (const std::exception& e) {
    // The switch still applies to this run; the next start follows the device again.
    engine::Log::Error(std::string("LangItem: the language choice was not stored: ") + e.what());
  }
  // Saved before Cover replaces the base screen, while the old home screen can still supply its
  // state.
  if (hooks.saveGame) hooks.saveGame();
  LocalizedDict::Ins().UnLoad();
  Localization::Init(lang);
  // The rebuilt templates re-assign their fonts for the new language.
  TextFontReassign::InstallFontRequest(lang);
  LString::Load_UIPrefabText();
  LString::Load_ClientScriptText();
  if (hooks.hideTips) hooks.hideTips();
  if (ModMenu::Ins) ModMenu::Ins->Clean(true);
  if (Client::Ins()) Client::Ins()->Ads->HideBanner();
  if (hooks.clearOfflineCheck) hooks.clearOfflineCheck();
  if (ModMenu::Ins) ModMenu::Ins->Cover({"UI/BaseUI"}, true);
  // Looked up after Init and both loads, so the tip is in the new language. Switch is static and
  // uses no entry's fields, so it can finish after the clicked entry is gone.
  if (hooks.showTip) hooks.showTip(LocalizedUtil::t(LString::SwitchLangSucc));
}

}  // namespace game
