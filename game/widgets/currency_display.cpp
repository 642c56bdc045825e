/*
 * Keeps the coin and ruby labels in step with their balances. Start fills the label once and then
 * subscribes to the controller's change event, whose listener refreshes the text; OnDestroy takes
 * the listener off again.
 */
#include "game/widgets/currency_display.h"

#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/economy/currency_controller.h"
#include "game/core/utils.h"

namespace game {

void CurrencyCoin::Start() {
  _text = engine::Ref(GetComponent<engine::Text>());
  UpdateBalance();
  engine::Ref<CurrencyCoin> self(this);
  // The listener holds a Ref instead of a bare this, so a call after the component is gone does
  // nothing.
  listener_ = CurrencyController::CoinChanged.Add([self] {
    if (self) self->OnBalanceChanged();
  });
}

void CurrencyCoin::OnDestroy() {
  // Zero means not subscribed, as when the component is destroyed before its Start has run.
  if (listener_) CurrencyController::CoinChanged.Remove(listener_);
  listener_ = 0;
}

void CurrencyCoin::UpdateBalance() { CoinFormat::FormatCoin(_text.get(), CurrencyController::GetTotalCoin(), 2, {}, false); }

void CurrencyRuby::Start() {
  _text = engine::Ref(GetComponent<engine::Text>());
  UpdateBalance();
  engine::Ref<CurrencyRuby> self(this);
  listener_ = CurrencyController::RubyChanged.Add([self] {
    if (self) self->OnBalanceChanged();
  });
}

void CurrencyRuby::OnDestroy() {
  if (listener_) CurrencyController::RubyChanged.Remove(listener_);
  listener_ = 0;
}

void CurrencyRuby::UpdateBalance() {
  // Rubies are written as a plain number, without the coin formatting.
  if (_text) _text->SetText(std::to_string(CurrencyController::GetRuby()));
}

}  // namespace game
