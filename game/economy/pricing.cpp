#include "game/economy/pricing.h"

#include <cmath>
#include <stdexcept>

#include "engine/log.h"
#include "game/economy/game_data.h"
#include "game/core/pref_store.h"
#include "game/core/utils.h"

namespace game {
namespace {

std::string BuyNumKey(int32_t index) { return "plane_buy_num_" + std::to_string(index); }
std::string PriceKey(int32_t index) { return "plane_price_" + std::to_string(index); }

}  // namespace

float Pricing::GetSpeed(int32_t index) { return 6.0f - 0.125f * static_cast<float>(index); }

platform::Decimal Pricing::GetEarning(int32_t index) {
  return GameData::Ins ? GameData::Ins->GetEarnings(index) : platform::Decimal::Zero;
}

platform::Decimal Pricing::GetPrice(int32_t index) {
  using platform::Decimal;
  Decimal base = GameData::Ins ? GameData::Ins->GetPrice(index) : Decimal::Zero;
  std::string key = PriceKey(index);
  // The flag that a raised price is stored: 0 or 1; unreadable, it is 1 when a price is there.
  int32_t bought = Utils::GetCheckedInt(
      BuyNumKey(index), 0, [](int32_t v) { return v == 0 || v == 1; },
      [&key](std::optional<int32_t> v) { return v ? (*v > 0 ? 1 : 0) : (PrefStore::HasKey(key) ? 1 : 0); },
      "a purchase flag");
  if (bought == 0) return base;
  // A price of zero would stay zero at every raise: the plane would be free for good. A price with a
  // fraction loses the fraction, as every amount does.
  return Utils::GetCheckedDecimal(
      key, base,
      [&base](const Decimal& p) { return (p > Decimal::Zero || base <= Decimal::Zero) && p >= Decimal::Zero && Decimal::Truncate(p) == p; },
      [&base](std::optional<Decimal> p) { return p && *p >= Decimal(1) ? Decimal::Truncate(*p) : base; },
      "a coin price");
}

void Pricing::SetPrice(int32_t index) {
  int32_t flag = Utils::GetInt(BuyNumKey(index), 0);
  platform::Decimal p = GetPrice(index);
  platform::Decimal rate(GetBuyRate(index));  // 7 significant digits: exactly 1.07 or 1.17
  platform::Decimal raised;
  try {
    raised = platform::Decimal::Truncate(p * rate);
  } catch (const std::overflow_error&) {
    raised = platform::Decimal::MaxValue;  // a price past the largest amount stays at the largest
  }
  Utils::SetDecimal(PriceKey(index), raised);
  if (flag == 0) Utils::SetInt(BuyNumKey(index), 1);
}

float Pricing::GetBuyRate(int32_t index) { return index < 3 ? 1.07f : 1.17f; }

int32_t Pricing::GetPriceRuby(int32_t index) {
  if (index <= 5) return 10;
  float price = 10.0f * std::pow(1.2f, static_cast<float>(index - 5));
  return static_cast<int32_t>(price);
}

}  // namespace game
