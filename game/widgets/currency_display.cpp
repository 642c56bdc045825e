#include "game/widgets/currency_display.h"

#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/economy/currency_controller.h"

namespace game {
namespace {

template <Currency C>
engine::Signal<>& Changed() {
  return C == Currency::Coin ? CurrencyController::CoinChanged : CurrencyController::RubyChanged;
}

}  // namespace

template <Currency C>
void CurrencyBalance<C>::Start() {
  _text = engine::Ref(GetComponent<engine::Text>());
  UpdateBalance();
  Keep(Changed<C>().Connect([this] { OnBalanceChanged(); }));
}

template <Currency C>
void CurrencyBalance<C>::UpdateBalance() {
  if constexpr (C == Currency::Coin) {
    CoinFormat::FormatCoin(_text.get(), CurrencyController::GetTotalCoin(), 2, {}, false);
  } else {
    if (_text) _text->SetText(std::to_string(CurrencyController::GetRuby()));
  }
}

template class CurrencyBalance<Currency::Coin>;
template class CurrencyBalance<Currency::Ruby>;

}  // namespace game
