// Balance labels: a text that shows a currency's balance and follows every change. Coins are
// formatted ("1.50M"), rubies written as a plain integer ("250").
//
//   coinText->gameObject()->AddComponent<CurrencyCoin>();
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

namespace engine {
class Text;
}

namespace game {

enum class Currency { Coin, Ruby };

template <Currency C>
class CurrencyBalance : public engine::Component {
 public:
  void UpdateBalance();
  void OnBalanceChanged() { UpdateBalance(); }
  std::string TypeName() const override { return C == Currency::Coin ? "CurrencyCoin" : "CurrencyRuby"; }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Text> _text;
};

extern template class CurrencyBalance<Currency::Coin>;
extern template class CurrencyBalance<Currency::Ruby>;

using CurrencyCoin = CurrencyBalance<Currency::Coin>;
using CurrencyRuby = CurrencyBalance<Currency::Ruby>;

}  // namespace game
