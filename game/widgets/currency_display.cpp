#include "game/widgets/currency_display.h"

#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/economy/currency_controller.h"
#include "game/core/utils.h"

namespace game {

void CurrencyCoin::Start() {
  _text = engine::Ref(GetComponent<engine::Text>());
  UpdateBalance();
  Keep(CurrencyController::CoinChanged.Connect([this] { OnBalanceChanged(); }));
}

void CurrencyCoin::UpdateBalance() { CoinFormat::FormatCoin(_text.get(), CurrencyController::GetTotalCoin(), 2, {}, false); }

void CurrencyRuby::Start() {
  _text = engine::Ref(GetComponent<engine::Text>());
  UpdateBalance();
  Keep(CurrencyController::RubyChanged.Connect([this] { OnBalanceChanged(); }));
}

void CurrencyRuby::UpdateBalance() {
  if (_text) _text->SetText(std::to_string(CurrencyController::GetRuby()));
}

}  // namespace game
