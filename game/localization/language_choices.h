// The languages the player can choose, in the order the language list shows them, each with its own
// name (the same in every language).
#pragma once

#include <span>

#include "game/localization/localization.h"

namespace game {

struct LanguageChoice {
  LanguageEnum lang;
  const char* objectName;  // the entry's object
  const char* label;       // the language's own name, the same in every language
};

// The languages of the list, in the order shown.
std::span<const LanguageChoice> LanguageChoices();

}  // namespace game
