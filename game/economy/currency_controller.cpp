/*
 * Keeps both balances in static caches in front of the preference store. A first read loads the
 * stored entry and repairs it if needed; later reads come from the cache. The adding and spending
 * calls start from the getter and, when the balance is to change, end in the setter, which fills
 * the cache, writes the entry and then tells the listeners. A rolled-back store transaction
 * empties the caches, so the next read loads the entry again.
 */
#include "game/economy/currency_controller.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "game/core/stat_event.h"
#include "game/core/pref_store.h"

namespace game {

using platform::Decimal;

void CurrencyController::Watch() {
  // The static initializer runs once per process, so the handler is registered a single time
  // however often the accessors call this.
  static const bool watched = (PrefStore::OnRollback("CurrencyController", [] {
                                 // Read before the resets, which would erase the answer: only a
                                 // balance that was loaded is announced.
                                 bool coins = _totalCoin.has_value(), rubies = _totalRuby >= 0;
                                 _totalCoin.reset();
                                 _totalRuby = -1;
                                 // The balances on screen show what is stored again.
                                 if (coins && CoinChanged.HasListeners()) CoinChanged.Invoke();
                                 if (rubies && RubyChanged.HasListeners()) RubyChanged.Invoke();
                               }),
                               true);
  (void)watched;
}

// Writes a repaired balance back; a refused write keeps the repair for this run.
static void StoreRepair(const std::function<void()>& write) {
  try {
    write();
  } catch (const engine::PrefsError& e) {
    engine::Log::Error(e.what());
  }
}

Decimal CurrencyController::GetTotalCoin() {
  Watch();
  if (!_totalCoin) {
    std::string text = PrefStore::GetString(TotalCoin, "10000");
    Decimal value;
    if (!Decimal::TryParse(text, value)) {
      // A hand-edited balance: keep it aside for a person to recover and start from the default.
      PrefStore::ReportCorrupt(TotalCoin, text, "a coin amount", "10000");
      value = Decimal(10000);
      StoreRepair([&] { PrefStore::SetString(TotalCoin, value.ToString()); });
    } else if (value < Decimal::Zero || Decimal::Truncate(value) != value) {
      // A negative balance would make every later sum fail; a fraction is never paid.
      Decimal fixed = value < Decimal::Zero ? Decimal::Zero : Decimal::Truncate(value);
      PrefStore::ReportCorrupt(TotalCoin, text, "a whole coin amount of at least 0", fixed.ToString());
      value = fixed;
      StoreRepair([&] { PrefStore::SetString(TotalCoin, value.ToString()); });
    }
    _totalCoin = value.ToString();
  }
  return Decimal::Parse(*_totalCoin);
}

void CurrencyController::SetTotalCoin(const Decimal& value) {
  Watch();
  _totalCoin = value.ToString();
  PrefStore::SetString(TotalCoin, *_totalCoin);
  if (CoinChanged.HasListeners()) CoinChanged.Invoke();
}

void CurrencyController::AddCoin(const Decimal& value) {
  Decimal v = Decimal::Truncate(value);
  Decimal cur = GetTotalCoin();
  if (cur >= Decimal::MaxValue) return;
  // Compares the room left instead of the sum, which could itself overflow: 5 below the maximum,
  // adding 10 finds room for 5 and stores the maximum.
  if (Decimal::MaxValue - cur < v) SetTotalCoin(Decimal::MaxValue);
  else SetTotalCoin(cur + v);
}

bool CurrencyController::DecreaseCoin(const Decimal& value) {
  Decimal v = Decimal::Truncate(value);
  Decimal cur = GetTotalCoin();
  // Both sides are whole here: a price of 100.7 counts as 100, so a balance of 100 covers it and
  // drops to 0.
  if (cur < v) return false;
  SetTotalCoin(cur - v);
  return true;
}

int32_t CurrencyController::GetRuby() {
  Watch();
  if (_totalRuby < 0) {
    std::string bad;
    std::optional<int32_t> stored = PrefStore::ReadInt(TotalRuby, &bad);
    // The cache must end at 0 or more, since a negative value means "not loaded". An absent entry
    // that leaves no bad text becomes 0 without a report.
    _totalRuby = std::max(0, stored.value_or(0));
    if ((stored && *stored < 0) || !bad.empty()) {
      PrefStore::ReportCorrupt(TotalRuby, stored ? std::to_string(*stored) : bad, "a ruby count of at least 0", "0");
      StoreRepair([] { PrefStore::SetInt(TotalRuby, 0); });
    }
  }
  return _totalRuby;
}

void CurrencyController::SetRuby(int32_t value) {
  Watch();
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
