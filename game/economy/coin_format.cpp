/*
 * Turns a coin amount into display text by dividing it by the largest unit it reaches, then adapts
 * the decimal separator and attaches the caller's extra string.
 */
#include "game/economy/coin_format.h"

#include <array>

#include "engine/device.h"
#include "engine/ui/text.h"

namespace game {
namespace {

struct Unit {
  int exponent;
  const char* suffix;
};
// From the top; "ae" sits two orders of ten above "ad".
constexpr std::array<Unit, 9> kUnits = {{{26, "ae"}, {24, "ad"}, {21, "ac"}, {18, "ab"}, {15, "aa"},
                                         {12, "T"}, {9, "B"}, {6, "M"}, {3, "K"}}};

// The decimal separator of the device's language.
char Separator() {
  const std::string& lang = engine::Device::Language();
  return lang == "fr" || lang == "vi" ? ',' : '.';
}

}  // namespace

std::string CoinFormat::FormatCoin(const platform::Decimal& coin, int32_t fixNum, std::string_view connectStr,
                              bool forward) {
  std::string result;
  // The table runs downwards, so the first match is the largest unit: 2500000 passes over B and
  // stops at M as "2.50M". Keep that order when adding a unit.
  for (const Unit& u : kUnits) {
    platform::Decimal divisor = platform::Decimal::Pow10(u.exponent);
    if (coin >= divisor) {
      result = (coin / divisor).ToFixed(fixNum) + u.suffix;
      break;
    }
  }
  // No unit matched: amounts below 1000, and negative ones of whatever size such as -5000, come
  // out whole and without a suffix.
  if (result.empty()) result = coin.ToFixed(0);
  char sep = Separator();
  // Done before connectStr is attached, so a dot in that string stays as it is.
  if (sep != '.')
    for (char& c : result)
      if (c == '.') c = sep;
  if (!connectStr.empty()) result = forward ? result + std::string(connectStr) : std::string(connectStr) + result;
  return result;
}

void CoinFormat::FormatCoin(engine::Text* text, const platform::Decimal& coin, int32_t fixNum, std::string_view connectStr,
                       bool forward) {
  if (text) text->SetText(FormatCoin(coin, fixNum, connectStr, forward));
}

}  // namespace game
