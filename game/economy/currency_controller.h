// The two balances: coins (a whole decimal amount) and rubies. Every change goes through here, is
// stored at once and raises CoinChanged or RubyChanged.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/action.h"
#include "platform/decimal.h"

namespace game {

class CurrencyController {
 public:
  static constexpr const char* TotalCoin = "TotalCoin";
  static constexpr const char* TotalRuby = "TotalRuby";
  static inline Action CoinChanged;
  static inline Action RubyChanged;

  static platform::Decimal GetTotalCoin();
  static void SetTotalCoin(const platform::Decimal& value);
  // Adds the whole part of `value`, stopping at the largest amount.
  static void AddCoin(const platform::Decimal& value);
  // Removes the whole part of `value` when the balance covers it.
  static bool DecreaseCoin(const platform::Decimal& value);

  static int32_t GetRuby();
  static void SetRuby(int32_t value);
  // Adds (or with a negative value spends) rubies, never below 0, and reports the change.
  static void ChangeRuby(int32_t value);

  // Forgets the caches and listeners (tests).
  static void ResetForTests();

 private:
  // Drops the caches when a store transaction is taken back.
  static void Watch();
  static inline std::optional<std::string> _totalCoin;
  static inline int32_t _totalRuby = -1;
};

}  // namespace game
