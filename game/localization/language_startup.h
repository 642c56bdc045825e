// The language at start-up, and the --lang option that presets it.
#pragma once

#include <string>

#include "game/localization/localization.h"

namespace game {

// The stored choice ("lang" in the encrypted preferences, any case) when it names a language;
// otherwise SystemLang's answer when it is zh or zht, else en. French and Vietnamese devices start in
// English: those languages are chosen in the language list.
LanguageEnum ChooseStartupLanguage();

// Done by the first scene before the base screen shows: Init with the chosen language, then the
// "UIPrefabText" table, then "ClientScriptText" (whose texts win on keys present in both). The boot
// menu installs the font request of the language when it starts.
void InitLanguageAtStartup();

// `--lang CODE` (en, fr, vi, zh, zht): stores the choice as the language list stores it, so that the
// next start-up takes it. Call once the device's preference store is open. False (with a reason in
// `error`) for another code or when the choice cannot be stored.
bool ApplyLanguageOption(const std::string& code, std::string* error = nullptr);

}  // namespace game
