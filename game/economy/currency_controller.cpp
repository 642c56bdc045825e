/*
 * Keeps both balances in static caches filled from the preference store when first read. AddCoin,
 * DecreaseCoin and ChangeRuby read the current balance, work out the new one and pass it to a
 * setter, which updates the cache, writes the store and only then raises the event. A listener
 * that reads the balance back therefore sees the new amount.
 */
#include "game/economy/currency_controller.h"

#include <algorithm>

#include "game/client/stat_event.h"
#include "game/foundation/pref_store.h"

namespace game {

using platform::Decimal;

Decimal CurrencyController::GetTotalCoin() {
  if (!_totalCoin) {
    std::string text = PrefStore::GetString(TotalCoin, "10000");
    Decimal value;
    if (!Decimal::TryParse(text, value)) {
      // A hand-edited balance: keep it aside for a person to recover and start from the default.
      PrefStore::ReportCorrupt(TotalCoin, text, "a coin amount");
      text = "10000";
    }
    _totalCoin = text;
  }
  return Decimal::Parse(*_totalCoin);
}

void CurrencyController::SetTotalCoin(const Decimal& value) {
  _totalCoin = value.ToString();
  PrefStore::SetString(TotalCoin, *_totalCoin);
  if (CoinChanged.HasListeners()) CoinChanged.Invoke();
}

void CurrencyController::AddCoin(const Decimal& value) {
  Decimal v = Decimal::Truncate(value);
  Decimal cur = GetTotalCoin();
  if (cur >= Decimal::MaxValue) return;
  // Compares the room left, not the sum, because cur + v could itself pass the largest amount.
  // With room for 5, adding 7 stores MaxValue.
  if (Decimal::MaxValue - cur < v) SetTotalCoin(Decimal::MaxValue);
  else SetTotalCoin(cur + v);
}

bool CurrencyController::DecreaseCoin(const Decimal& value) {
  Decimal v = Decimal::Truncate(value);
  Decimal cur = GetTotalCoin();
  if (cur < v) return false;
  SetTotalCoin(cur - v);
  return true;
}

int32_t CurrencyController::GetRuby() {
  // A negative cache means not read yet, since 0 is a real balance.
  if (_totalRuby < 0) _totalRuby = PrefStore::GetInt(TotalRuby, 0);
  return _totalRuby;
}

void CurrencyController::SetRuby(int32_t value) {
  _totalRuby = value;
  PrefStore::SetInt(TotalRuby, value);
  if (RubyChanged.HasListeners()) RubyChanged.Invoke();
}

void CurrencyController::ChangeRuby(int32_t value) {
  SetRuby(std::max(0, GetRuby() + value));
  StatEvent::Diamond.Trigger({{value > 0 ? "获得钻石" : "消耗钻石", static_cast<int64_t>(value)}});
}

void CurrencyController::ResetForTests() {
  _totalCoin.reset();
  _totalRuby = -1;
  CoinChanged.Clear();
  RubyChanged.Clear();
}

}  // namespace game
