#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "engine/log.h"
#include "game/economy/pricing.h"
#include "game/core/pref_store.h"

namespace {

using game::Utils;
using platform::Decimal;

class PricingTest : public econ_test::Economy {};

// Prices after successive purchases, from a chosen base price: the catalogue's price is replaced by a
// stored one once raised.
TEST_F(PricingTest, PriceRisesWithEachPurchase) {
  const struct {
    int index;
    const char* base;
    std::vector<const char*> after;
  } cases[] = {
      {0, "100", {"107", "114", "121", "129"}},
      {2, "1000", {"1070", "1144", "1224"}},
      {3, "1000", {"1170"}},
      {5, "5000", {"5850", "6844", "8007"}},
  };
  for (const auto& c : cases) {
    Utils::SetDecimal("plane_price_" + std::to_string(c.index), Decimal::Parse(c.base));
    Utils::SetInt("plane_buy_num_" + std::to_string(c.index), 1);
    for (const char* want : c.after) {
      game::Pricing::SetPrice(c.index);
      EXPECT_EQ(game::Pricing::GetPrice(c.index).ToString(), want) << "index " << c.index;
    }
    EXPECT_EQ(game::PrefStore::GetString("plane_price_" + std::to_string(c.index)), c.after.back());
  }
}

// Level 5 of the shipped catalogue costs 12800 and earns 187.
TEST_F(PricingTest, CatalogueUntilTheFirstPurchase) {
  BuildCatalogue();
  // A stale stored price is ignored while the flag is 0.
  Utils::SetDecimal("plane_price_4", Decimal(7));
  EXPECT_EQ(game::Pricing::GetPrice(4).ToString(), "12800");
  game::Pricing::SetPrice(4);
  EXPECT_EQ(Utils::GetInt("plane_buy_num_4", 0), 1);
  EXPECT_EQ(game::Pricing::GetPrice(4).ToString(), "14976");  // 12800 x 1.17
  EXPECT_EQ(game::Pricing::GetEarning(4).ToString(), "187");
}

// A bought plane whose stored price is unreadable or not above zero costs the catalogue's price again
// (a price of 0 would never rise: the plane would stay free), and the next purchase raises from there.
TEST_F(PricingTest, UnsoundStoredPriceFallsBackToTheCataloguePrice) {
  BuildCatalogue();
  const char* stored[] = {"xyz", "", "0", "-40", "12abc"};
  for (const char* text : stored) {
    SCOPED_TRACE(std::string("plane_price_2 \"") + text + "\"");
    Utils::ResetForTests();
    engine::PlayerPrefs::SetString("plane_price_2", text);
    engine::PlayerPrefs::SetInt("plane_buy_num_2", 1);
    engine::LogCapture log;
    EXPECT_EQ(game::Pricing::GetPrice(2).ToString(), "1110");  // level 3 of the shipped catalogue
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"plane_price_2\""));
    game::Pricing::SetPrice(2);
    EXPECT_EQ(game::Pricing::GetPrice(2).ToString(), "1187");  // 1110 x 1.07, truncated
  }
}

TEST_F(PricingTest, RaisedPriceStopsAtTheLargestAmount) {
  Utils::SetDecimal("plane_price_9", Decimal::MaxValue - 1000);
  Utils::SetInt("plane_buy_num_9", 1);
  game::Pricing::SetPrice(9);
  EXPECT_EQ(game::Pricing::GetPrice(9), Decimal::MaxValue);
  game::Pricing::SetPrice(9);
  EXPECT_EQ(game::Pricing::GetPrice(9), Decimal::MaxValue);
}

TEST_F(PricingTest, RubyPricesRatesAndLapSeconds) {
  const std::pair<int, int> ruby[] = {{0, 10}, {5, 10}, {6, 12}, {7, 14}, {8, 17}, {10, 24}, {15, 61}};
  for (auto [index, price] : ruby) EXPECT_EQ(game::Pricing::GetPriceRuby(index), price) << "index " << index;
  const std::pair<int, float> rate[] = {{0, 1.07f}, {2, 1.07f}, {3, 1.17f}, {39, 1.17f}};
  for (auto [index, r] : rate) EXPECT_EQ(game::Pricing::GetBuyRate(index), r) << "index " << index;
  const std::pair<int, float> lap[] = {{0, 6.0f}, {16, 4.0f}, {39, 1.125f}};
  for (auto [index, s] : lap) EXPECT_EQ(game::Pricing::GetSpeed(index), s) << "index " << index;
}

}  // namespace
