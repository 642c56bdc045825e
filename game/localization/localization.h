// The current language and its resource folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace game {

enum class LanguageEnum : int32_t { unkonwn = 0, zh = 1000, zht = 1001, en = 2000, fr = 3000, vi = 4000 };

class Localization {
 public:
  static LanguageEnum Language() { return language_; }
  // Logs "设置语言:<name>", stores the language, makes it the fonts' language and tells every
  // OnLanguageChanged listener (old, new), on every set.
  static void SetLanguage(LanguageEnum lang);
  static void Init(LanguageEnum lang) { SetLanguage(lang); }
  // "en/", "zht/" …; "" for unkonwn (the common folder).
  static std::string CurrentPath();
  static std::string PathOf(LanguageEnum lang);
  static std::string ConvertAssetPath(const std::string& path) { return CurrentPath() + path; }
  static std::string NameOf(LanguageEnum lang);
  // The language the device suggests: the streaming asset "language.txt" when it names a language,
  // else the device language (each with its log line).
  static LanguageEnum SystemLang();
  // Parses a member name ("en", "zht", "unkonwn"); `ignoreCase` as the stored choice is read.
  // Numbers are not member names.
  static bool TryParse(const std::string& text, bool ignoreCase, LanguageEnum& out);

  using LanguageChange = std::function<void(LanguageEnum old, LanguageEnum newer)>;
  static int AddLanguageChanged(LanguageChange handler);
  static void RemoveLanguageChanged(int id);
  static void ResetForTests();

 private:
  static inline LanguageEnum language_ = LanguageEnum::unkonwn;
};

}  // namespace game
