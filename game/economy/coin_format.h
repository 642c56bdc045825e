// Coin amounts as every screen shows them: two decimals and a unit suffix from 1000 on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/decimal.h"

namespace engine {
class Text;
}

namespace game {

class CoinFormat {
 public:
  // A coin amount with its unit suffix ("1.50K", "12.00ab"), `fixNum` decimals from 1000 on, whole
  // below; `connectStr` goes after (`forward`) or before the amount.
  static std::string FormatCoin(const platform::Decimal& coin, int32_t fixNum = 2, std::string_view connectStr = {},
                                bool forward = false);
  // The same written into a text (nothing when the text is gone).
  static void FormatCoin(engine::Text* text, const platform::Decimal& coin, int32_t fixNum,
                         std::string_view connectStr, bool forward);
};

}  // namespace game
