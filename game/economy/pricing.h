// The plane economy per catalogue index (plane level - 1): lap seconds, earnings, coin and ruby prices.
#pragma once

#include <cstdint>

#include "platform/decimal.h"

namespace game {

class Pricing {
 public:
  // Seconds of one lap at normal speed: 6 - 0.125 x index.
  static float GetSpeed(int32_t index);
  // Coins per second of one flying plane at airline level 1 (the catalogue's value).
  static platform::Decimal GetEarning(int32_t index);
  // The current coin price: the catalogue's until the first purchase raised it, then the stored one
  // (the catalogue's again, logged, when the stored one is unreadable or not above zero).
  static platform::Decimal GetPrice(int32_t index);
  // Raises the price after a coin purchase of that index.
  static void SetPrice(int32_t index);
  // 1.07 for levels 1 to 3, 1.17 above.
  static float GetBuyRate(int32_t index);
  static int32_t GetPriceRuby(int32_t index);
};

}  // namespace game
