#include "game/localization/localization.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "engine/log.h"

namespace game {
namespace {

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

std::string Localization::NameOf(LanguageEnum lang) {
  for (auto& [l, n] : Members())
    if (l == lang) return n;
  return std::to_string(static_cast<int32_t>(lang));
}

std::string Localization::PathOf(LanguageEnum lang) {
  return lang == LanguageEnum::unkonwn ? std::string() : NameOf(lang) + "/";
}

std::string Localization::CurrentPath() { return PathOf(language_); }

bool Localization::TryParse(const std::string& text, bool ignoreCase, LanguageEnum& out) {
  auto lower = [](std::string s) {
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
  language_ = lang;
  auto handlers = Handlers();  // a handler may remove itself
  for (auto& [id, h] : handlers) h(old, lang);
}

int Localization::AddLanguageChanged(LanguageChange handler) {
  Handlers()[g_nextHandler] = std::move(handler);
  return g_nextHandler++;
}

void Localization::RemoveLanguageChanged(int id) { Handlers().erase(id); }

void Localization::ResetForTests() {
  language_ = LanguageEnum::unkonwn;
  Handlers().clear();
}

}  // namespace game
