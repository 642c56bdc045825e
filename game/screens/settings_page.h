// The settings page, the career dialog's second tab "SettingTab": the sound and music switches, the
// account and the language list, one entry per language with a tick on the current one.
//
//   SoundRow/SoundButton, MusicRow/MusicButton   MusicButton toggles (children "On", "Off")
//   AccountRow/AccountButton                     opens the account dialog; shows who is logged in
//   LangEn, LangFr, LangVi, LangZh, LangZht      LangItem entries (child "Tick")
#pragma once

#include "game/localization/language_choices.h"

namespace engine {
class RectTransform;
}

namespace game {

// Fills `page` (920 × 1040 design units, centred) with the switches and the language list.
void BuildSettingsPage(engine::RectTransform* page);

}  // namespace game
