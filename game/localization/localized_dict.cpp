/*
 * Keeps one merged key-to-text map that Load fills from JSON tables and Localized reads. Later
 * tables overwrite earlier ones key by key, and old keys stay until UnLoad.
 */
#include "game/localization/localized_dict.h"

#include "engine/log.h"
#include "game/core/jobject.h"
#include "game/core/json_exception.h"
#include "game/localization/l_resources.h"
#include "game/localization/localized_util.h"

namespace game {

LocalizedDict& LocalizedDict::Ins() {
  static LocalizedDict instance;
  return instance;
}

void LocalizedDict::Load(const std::string& dictionaryPath) {
  std::optional<std::string> text = LResources::LoadText(dictionaryPath);
  if (!text) {
    engine::Log::Error("没有找到当前语言对应的资源" + dictionaryPath);
    return;
  }
  JTokenPtr root = JToken::Parse(*text);
  if (!root) throw JsonException("Text table \"" + dictionaryPath + "\" is empty");
  JObjectPtr table = root->AsObject();
  for (const auto& [key, node] : *table) {
    std::string value = node->AsString();
    auto it = Dict.find(key);
    if (it != Dict.end()) {
      engine::Log::Error(CompositeFormat("发现重复的key{0},将替换该key对应的值", {key}));
      it->second = std::move(value);
    } else {
      Dict.emplace(key, std::move(value));
    }
  }
}

std::string LocalizedDict::Localized(std::string_view key, const FormatArgs& args) const {
  std::string text;
  if (auto it = Dict.find(std::string(key)); it != Dict.end()) {
    // Without arguments the text bypasses CompositeFormat, so "{0}" or "{{" comes out unchanged.
    text = args.empty() ? it->second : CompositeFormat(it->second, args);
  }
  // This also catches a text that became empty by filling: "{0}" with an empty argument logs the
  // error and returns the key.
  if (text.empty()) {
    engine::Log::Error("没有找到相应的本地化字符串:" + std::string(key));
    return std::string(key);
  }
  return LocalizedUtil::RecoverNewLine(text);
}

}  // namespace game
