// The texts of the current language: the merged text tables, looked up by key.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "game/localization/text_format.h"

namespace game {

class LocalizedDict {
 public:
  // The process-wide instance, created on first use.
  static LocalizedDict& Ins();

  // Merges the table resource `dictionaryPath` ("UIPrefabText") of the current language into Dict
  // (the language's folder first, then the common folder). A missing table is logged and skipped;
  // a text that is not a JSON object, or a member that is not a string, throws the JSON error
  // (members before the bad one stay merged). A key already present is replaced, with an error line.
  void Load(const std::string& dictionaryPath);
  void UnLoad() { Dict.clear(); }

  // The text of `key`, filled from `args` when any are given, with "$$$" turned into line breaks.
  // A missing or empty text logs an error and gives the key itself; a text that does not fit its
  // arguments throws FormatError.
  std::string Localized(std::string_view key, const FormatArgs& args = {}) const;

  std::unordered_map<std::string, std::string> Dict;
};

}  // namespace game
