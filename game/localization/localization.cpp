/*
 * Holds the process's current language and turns it into the folder prefix for resource paths. A
 * change runs from SetLanguage to the fonts and then to the listeners, and one name table serves
 * both naming and parsing. SystemLang reads its file through LResources, which asks this class for
 * the current folder, so the language in force at the call decides where it looks first.
 */
#include "game/localization/localization.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/render/font.h"
#include "game/localization/l_resources.h"

namespace game {
namespace {

// Names here must be lower case, because TryParse lowers only the input.
const std::vector<std::pair<LanguageEnum, const char*>>& Members() {
  static const std::vector<std::pair<LanguageEnum, const char*>> m{
      {LanguageEnum::unkonwn, "unkonwn"}, {LanguageEnum::zh, "zh"}, {LanguageEnum::zht, "zht"},
      {LanguageEnum::en, "en"},           {LanguageEnum::fr, "fr"}, {LanguageEnum::vi, "vi"}};
  return m;
}

std::map<int, Localization::LanguageChange>& Handlers() {
  static std::map<int, Localization::LanguageChange> h;
  return h;
}
int g_nextHandler = 1;

}  // namespace

// A value outside the table gives its number as text: 5 gives "5".
std::string Localization::NameOf(LanguageEnum lang) {
  for (auto& [l, n] : Members())
    if (l == lang) return n;
  return std::to_string(static_cast<int32_t>(lang));
}

std::string Localization::PathOf(LanguageEnum lang) {
  return lang == LanguageEnum::unkonwn ? std::string() : NameOf(lang) + "/";
}

std::string Localization::CurrentPath() { return PathOf(language_); }

// On failure `out` keeps its old value.
bool Localization::TryParse(const std::string& text, bool ignoreCase, LanguageEnum& out) {
  auto lower = [](std::string s) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  for (auto& [l, n] : Members()) {
    if (ignoreCase ? lower(text) == n : text == n) {
      out = l;
      return true;
    }
  }
  return false;
}

void Localization::SetLanguage(LanguageEnum lang) {
  engine::Log::Info("设置语言:" + NameOf(lang));
  LanguageEnum old = language_;
  // Stored before the listeners run, so one that loads resources already gets the new folder.
  language_ = lang;
  if (lang != LanguageEnum::unkonwn) engine::Fonts::SetLanguage(NameOf(lang));
  auto handlers = Handlers();  // a handler may remove itself
  // Runs in order of id, oldest first. A listener removed during the round is still called from
  // the copy, and one added waits for the next change.
  for (auto& [id, h] : handlers) h(old, lang);
}

LanguageEnum Localization::SystemLang() {
  StreamingRequest request = LResources::LoadStreamingAsset("language.txt");
  if (request.error.empty()) {
    std::string text = request.text;
    size_t b = text.find_first_not_of(" \t\r\n\f\v");
    size_t e = text.find_last_not_of(" \t\r\n\f\v");
    // For " en\n", b is 1 and e is 2, which leaves "en"; a blank file leaves "" and names no
    // language.
    std::string trimmed = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
    LanguageEnum fromFile;
    // A file that names no language is left aside: the device language decides.
    if (TryParse(trimmed, false, fromFile)) {
      engine::Log::Info("使用StreamingAsset中的语言:" + text + " => " + NameOf(fromFile));
      return fromFile;
    }
    engine::Log::Warning("language.txt names no language (\"" + trimmed + "\"); using the device language");
  }
  std::string name = engine::Device::LanguageName();
  LanguageEnum lang = LanguageEnum::unkonwn;
  if (name == "Chinese" || name == "ChineseSimplified") lang = LanguageEnum::zh;
  else if (name == "ChineseTraditional") lang = LanguageEnum::zht;
  else if (name == "English") lang = LanguageEnum::en;
  else if (name == "French") lang = LanguageEnum::fr;
  else if (name == "Vietnamese") lang = LanguageEnum::vi;
  engine::Log::Info("没有找到StreamingAsset中的语言,使用系统语言:" + name + " => " + NameOf(lang));
  return lang;
}

int Localization::AddLanguageChanged(LanguageChange handler) {
  Handlers()[g_nextHandler] = std::move(handler);
  return g_nextHandler++;
}

void Localization::RemoveLanguageChanged(int id) { Handlers().erase(id); }

void Localization::ResetForTests() {
  language_ = LanguageEnum::unkonwn;
  // The id counter keeps running, so an id from before the reset cannot remove a later listener.
  Handlers().clear();
}

}  // namespace game
