/*
 * Keeps the language list as a compile-time table and hands out a read-only view of it.
 */
#include "game/localization/language_choices.h"

#include <array>

namespace game {
namespace {

constexpr std::array<LanguageChoice, 5> kChoices{{
    {LanguageEnum::en, "LangEn", "English"},
    {LanguageEnum::fr, "LangFr", "Français"},
    {LanguageEnum::vi, "LangVi", "Tiếng Việt"},
    {LanguageEnum::zh, "LangZh", "简体中文"},
    {LanguageEnum::zht, "LangZht", "繁體中文"},
}};

}  // namespace

// The span points into static storage, so it stays valid for the whole run.
std::span<const LanguageChoice> LanguageChoices() { return kChoices; }

}  // namespace game
