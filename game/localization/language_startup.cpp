/*
 * Resolves the language from the stored preference or the device, makes it current, then loads the
 * text tables. The option handler only writes the preference, which ChooseStartupLanguage reads
 * later.
 */
#include "game/localization/language_startup.h"

#include "engine/log.h"
#include "game/core/encrypted_prefs.h"
#include "game/localization/l_string.h"
#include "game/localization/localized_dict.h"

namespace game {

LanguageEnum ChooseStartupLanguage() {
  LanguageEnum stored;
  // TryParse accepts "unkonwn" as a member name, so that value is ruled out separately and falls
  // through to the system language.
  if (Localization::TryParse(EncryptedPrefs::GetString("lang"), true, stored) && stored != LanguageEnum::unkonwn)
    return stored;
  LanguageEnum system = Localization::SystemLang();
  return system == LanguageEnum::zh || system == LanguageEnum::zht ? system : LanguageEnum::en;
}

void InitLanguageAtStartup() {
  LanguageEnum lang = ChooseStartupLanguage();
  Localization::Init(lang);
  LString::Load_UIPrefabText();
  LString::Load_ClientScriptText();
}

bool ApplyLanguageOption(const std::string& code, std::string* error) {
  LanguageEnum lang;
  // Case matters here, unlike in the stored read: "EN" is refused.
  if (!Localization::TryParse(code, false, lang) || lang == LanguageEnum::unkonwn) {
    if (error) *error = "--lang expects one of en, fr, vi, zh, zht";
    return false;
  }
  try {
    EncryptedPrefs::SetString("lang", Localization::NameOf(lang));
  } catch (const std::exception& e) {
    if (error) *error = std::string("--lang: ") + e.what();
    return false;
  }
  return true;
}

}  // namespace game
