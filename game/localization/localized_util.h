// Localized text by key for code (t) and templates (ToLocalized), and the table text helpers.
//
//   LocalizedUtil::t("NoEnoughCoin");
//   LocalizedUtil::t("GotDiamondsByFree", 5);          // "+{0}" -> "+5"
//   LocalizedUtil::t("OfflineEarning_Tip", amountText, minutes);
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

#include "game/localization/localized_dict.h"

namespace game {

class LocalizedUtil {
 public:
  // The stored form of a line break inside table texts.
  static constexpr std::string_view NEWLINE_PLACEHOLDER = "$$$";
  // One CJK unified ideograph (U+4E00 … U+9FA5).
  static constexpr std::string_view RegexChineseStr = "[\\u4e00-\\u9fa5]";

  static std::string t(std::string_view key) { return LocalizedDict::Ins().Localized(key); }
  template <class... A>
    requires(sizeof...(A) > 0 && (std::constructible_from<FormatArg, A> && ...))
  static std::string t(std::string_view key, A&&... args) {
    return LocalizedDict::Ins().Localized(key, FormatArgs{FormatArg(std::forward<A>(args))...});
  }
  static std::string t(std::string_view key, const FormatArgs& args) { return LocalizedDict::Ins().Localized(key, args); }

  static std::string ToLocalized(std::string_view key) { return t(key); }
  template <class... A>
    requires(sizeof...(A) > 0 && (std::constructible_from<FormatArg, A> && ...))
  static std::string ToLocalized(std::string_view key, A&&... args) {
    return t(key, std::forward<A>(args)...);
  }

  // Every "$$$" becomes CR LF.
  static std::string RecoverNewLine(std::string_view text);
  // CR LF, then lone CR, then lone LF become "$$$" (for writing tables).
  static std::string ReplaceNewLine(std::string_view text);
  // True when the text holds at least one ideograph of U+4E00 … U+9FA5.
  static bool ContainChinese(std::string_view text);
};

}  // namespace game
