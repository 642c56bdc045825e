/*
 * Checks the coin and ruby balances from the stored text up to the labels on screen. Changes go
 * through CurrencyController, which writes them to PrefStore and raises a change event that the
 * counters and labels here listen to; ruby changes also reach the analytics events recorded by the
 * fixture. Other tests cover the repair of damaged stored values, the undoing of a transaction,
 * and the short form in which CoinFormat writes large amounts.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "economy_fixture.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/widgets/currency_display.h"
#include "game/core/pref_store.h"

namespace {

using game::CurrencyController;
using game::CoinFormat;
using platform::Decimal;

class Currency : public econ_test::Economy {
 protected:
  void SetUp() override {
    Economy::SetUp();
    CurrencyController::CoinChanged.Add([this] { ++coinEvents; });
    CurrencyController::RubyChanged.Add([this] { ++rubyEvents; });
  }
  int coinEvents = 0, rubyEvents = 0;
};

TEST_F(Currency, CoinsAreWholeAndCapped) {
  // A fresh store starts with 10000 coins and no rubies.
  EXPECT_EQ(CurrencyController::GetTotalCoin(), Decimal(10000));
  EXPECT_EQ(CurrencyController::GetRuby(), 0);
  CurrencyController::SetTotalCoin(Decimal(0));
  // The fraction is dropped, not rounded: 0 + 12.9 leaves 12.
  CurrencyController::AddCoin(Decimal::Parse("12.9"));
  EXPECT_EQ(CurrencyController::GetTotalCoin(), Decimal(12));
  // Asking for 13 with 12 in hand is refused and takes nothing. The next call asks for 12.9, which
  // counts as 12, so it succeeds and leaves exactly 0.
  EXPECT_FALSE(CurrencyController::DecreaseCoin(Decimal(13)));
  EXPECT_TRUE(CurrencyController::DecreaseCoin(Decimal::Parse("12.9")));
  EXPECT_EQ(CurrencyController::GetTotalCoin(), Decimal(0));
  EXPECT_EQ(game::PrefStore::GetString("TotalCoin"), "0");
  int before = coinEvents;
  CurrencyController::AddCoin(Decimal(0));  // still written and announced
  EXPECT_EQ(coinEvents, before + 1);

  // Five below the largest Decimal, so adding 100 would overflow; the sum stops at the maximum
  // instead of throwing.
  CurrencyController::SetTotalCoin(Decimal::MaxValue - 5);
  CurrencyController::AddCoin(Decimal(100));
  EXPECT_EQ(CurrencyController::GetTotalCoin(), Decimal::MaxValue);
  before = coinEvents;
  CurrencyController::AddCoin(Decimal(1));
  EXPECT_EQ(coinEvents, before);  // at the ceiling: no write, no event
}

TEST_F(Currency, RubiesNeverGoBelowZeroAndAreReported) {
  CurrencyController::ChangeRuby(50);
  CurrencyController::SetRuby(20);
  // 20 - 30 would give -10, and the balance stops at 0.
  CurrencyController::ChangeRuby(-30);
  CurrencyController::ChangeRuby(0);
  EXPECT_EQ(CurrencyController::GetRuby(), 0);
  EXPECT_EQ(game::PrefStore::GetInt("TotalRuby"), 0);
  // Each of the four calls raises the change event, even the one that changes nothing, but SetRuby
  // sends no analytics event, which leaves three there.
  EXPECT_EQ(rubyEvents, 4);
  ASSERT_EQ(events.size(), 3u);
  // The amount reported is the one requested: -30, although just 20 rubies were there to take. A
  // change of 0 is filed under the same name as spending.
  const std::pair<const char*, int64_t> want[] = {{"获得钻石", 50}, {"消耗钻石", -30}, {"消耗钻石", 0}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i].first, "钻石");
    ASSERT_EQ(events[i].second.size(), 1u);
    EXPECT_EQ(events[i].second[0].first, want[i].first);
    EXPECT_EQ(std::get<int64_t>(events[i].second[0].second), want[i].second);
  }
}

// A balance that does not read, is negative or has a fraction: logged, kept aside, and the least
// loss taken (a negative balance once made every later sum throw for good).
TEST_F(Currency, ImpossibleStoredBalancesAreKeptAsideAndRepaired) {
  const struct {
    const char* stored;
    const char* coins;
  } coins[] = {{"12,5x", "10000"}, {"-5", "0"}, {"1234.75", "1234"}};
  for (const auto& c : coins) {
    SCOPED_TRACE(c.stored);
    // Clears the cached state, so the read below has to take the planted text from the store.
    Reset();
    game::PrefStore::SetString("TotalCoin", c.stored);
    engine::LogCapture log;
    EXPECT_EQ(CurrencyController::GetTotalCoin().ToString(), c.coins);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"TotalCoin\""));
    EXPECT_EQ(game::PrefStore::GetString("TotalCoin_corrupt"), c.stored);
    EXPECT_EQ(game::PrefStore::GetString("TotalCoin"), c.coins);
    CurrencyController::AddCoin(Decimal(5));  // play goes on
  }
  for (const char* stored : {"-3", "many"}) {
    SCOPED_TRACE(stored);
    Reset();
    // One case is stored as an integer and the other as text; both must end up as text under the
    // "_corrupt" key.
    if (std::string(stored) == "-3") game::PrefStore::SetInt("TotalRuby", -3);
    else game::PrefStore::SetString("TotalRuby", stored);
    engine::LogCapture log;
    EXPECT_EQ(CurrencyController::GetRuby(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"TotalRuby\""));
    EXPECT_EQ(game::PrefStore::GetString("TotalRuby_corrupt"), stored);
  }
}

// A transaction taken back restores the stored balances and what every read and label shows.
TEST_F(Currency, ATransactionTakenBackRestoresBalancesAndLabels) {
  CurrencyController::SetTotalCoin(Decimal(500));
  CurrencyController::SetRuby(20);
  game::Utils::SetInt("plane_buy_num_0", 0);
  int coinEvents = 0;
  CurrencyController::CoinChanged.Add([&] { ++coinEvents; });
  EXPECT_THROW(
      {
        auto tx = game::PrefStore::Transaction();
        CurrencyController::DecreaseCoin(Decimal(300));
        CurrencyController::ChangeRuby(-10);
        game::Utils::SetInt("plane_buy_num_0", 1);
        throw std::runtime_error("the action failed half way");
      },
      std::runtime_error);
  EXPECT_EQ(CurrencyController::GetTotalCoin(), Decimal(500));
  EXPECT_EQ(CurrencyController::GetRuby(), 20);
  // The default of -1 tells a restored 0 apart from a key that is missing altogether.
  EXPECT_EQ(game::Utils::GetInt("plane_buy_num_0", -1), 0);
  EXPECT_EQ(game::PrefStore::GetString("TotalCoin"), "500");
  EXPECT_EQ(coinEvents, 2);  // the spend, then the restored balance
  {
    // No explicit commit is needed: leaving the scope normally keeps the writes, here 500 - 300 =
    // 200, while leaving it through an exception, as above, takes them back.
    auto tx = game::PrefStore::Transaction();
    CurrencyController::DecreaseCoin(Decimal(300));
  }
  EXPECT_EQ(game::PrefStore::GetString("TotalCoin"), "200");
}

TEST(CoinFormat, Examples) {
  const auto p = [](const char* s) { return Decimal::Parse(s); };
  // The unit is chosen before rounding, so 999.5 becomes "1000" and 999999 becomes "1000.00K"
  // rather than moving up a unit. Units lie a factor of 1000 apart up to "ad" at 1e24, but "ae"
  // already begins at 1e26, so "ad" ends near 100 and the largest Decimal reads 792.28ae.
  const std::pair<Decimal, const char*> cases[] = {
      {p("0"), "0"},
      {p("999"), "999"},
      {p("999.5"), "1000"},
      {p("1000"), "1.00K"},
      {p("1234"), "1.23K"},
      {p("1235"), "1.24K"},
      {p("10000"), "10.00K"},
      {p("999999"), "1000.00K"},
      {p("1500000"), "1.50M"},
      {p("123456789"), "123.46M"},
      {p("1000000000"), "1.00B"},
      {p("1e12"), "1.00T"},
      {p("1e15"), "1.00aa"},
      {p("12e18"), "12.00ab"},
      {p("1e21"), "1.00ac"},
      {p("5e25"), "50.00ad"},
      {p("99999999999999999999999999"), "100.00ad"},
      {p("1e26"), "1.00ae"},
      {Decimal::MaxValue, "792.28ae"},
  };
  for (const auto& [coin, want] : cases) EXPECT_EQ(CoinFormat::FormatCoin(coin, 2), want) << coin;
  // The last argument places the extra text: true puts it after the amount, false before it.
  EXPECT_EQ(CoinFormat::FormatCoin(p("1500"), 2, "/s", true), "1.50K/s");
  EXPECT_EQ(CoinFormat::FormatCoin(p("1500"), 2, "+", false), "+1.50K");
}

TEST(CoinFormat, SeparatorOfTheDeviceLanguage) {
  // The language is shared by the whole process, so it is put back at the end for the tests that
  // follow.
  std::string old = engine::Device::Language();
  engine::Device::SetLanguage("fr");
  EXPECT_EQ(CoinFormat::FormatCoin(Decimal(1500000), 2), "1,50M");
  engine::Device::SetLanguage("zh");
  EXPECT_EQ(CoinFormat::FormatCoin(Decimal(1500000), 2), "1.50M");
  engine::Device::SetLanguage(old);
}

}  // namespace

namespace {

// Built on Economy rather than Currency, whose own ruby listener would keep HasListeners true
// after the label is gone.
class BalanceLabels : public econ_test::Economy {};

TEST_F(BalanceLabels, FollowTheBalancesWhileTheyExist) {
  engine::TestHarness h;
  engine::GameObject* coinGo = engine::GameObject::Create("Coins");
  auto* coinText = coinGo->AddComponent<engine::Text>();
  coinGo->AddComponent<game::CurrencyCoin>();
  engine::GameObject* rubyGo = engine::GameObject::Create("Rubies");
  auto* rubyText = rubyGo->AddComponent<engine::Text>();
  rubyGo->AddComponent<game::CurrencyRuby>();
  // The labels show the current balances after this step. Later changes arrive through the events,
  // so the texts are checked right after each call: 10000 + 1490000 gives 1.50M.
  h.Step();
  EXPECT_EQ(coinText->text, "10.00K");
  EXPECT_EQ(rubyText->text, "0");
  CurrencyController::AddCoin(Decimal(1490000));
  CurrencyController::ChangeRuby(250);
  EXPECT_EQ(coinText->text, "1.50M");
  EXPECT_EQ(rubyText->text, "250");
  engine::Destroy(rubyGo);
  h.Step();
  // Destroying the label must also end its subscription, otherwise the next change would call into
  // a dead object.
  EXPECT_FALSE(CurrencyController::RubyChanged.HasListeners());
  CurrencyController::ChangeRuby(1);  // no call into the destroyed label
  EXPECT_EQ(CurrencyController::GetRuby(), 251);
}

}  // namespace
