// Plays the catalogue ("Config") the way an attentive player would and prints the time at which each
// plane level and each player level is first reached.
//
//   economy_sim [--shop] [--days N] [--seed N] [--step SECONDS]
//
// The player looks at the field every `step` seconds (default 2): merges every pair, keeps every plane
// flying (runway slots = parking slots), buys the buy button's offer whenever a slot is free and the
// coins cover it (or, with --shop, the coin-priced shop level with the best price per level-1
// equivalent), sells the lowest plane on the bin when the field is full without a pair, and spends
// level-up rubies on airline levels. Prices rise per purchase exactly as in the game; laps pay
// earnings x airline multiplier continuously; offline time, boosts, gift boxes and ads are left out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "game/economy/coin_format.h"
#include "game/economy/const.h"
#include "game/economy/level_bonus.h"
#include "game/economy/plane_catalogue.h"
#include "game/economy/player_level.h"
#include "game/economy/pricing.h"
#include "game/core/utils.h"

namespace {

std::string Duration(double s) {
  char buf[32];
  if (s < 120) std::snprintf(buf, sizeof buf, "%.0f s", s);
  else if (s < 7200) std::snprintf(buf, sizeof buf, "%.1f min", s / 60);
  else if (s < 3 * 86400) std::snprintf(buf, sizeof buf, "%.1f h", s / 3600);
  else std::snprintf(buf, sizeof buf, "%.1f d", s / 86400);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  bool shop = false;
  double days = 30, step = 2;
  unsigned seed = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--shop") shop = true;
    else if (a == "--days" && i + 1 < argc) days = std::atof(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (a == "--step" && i + 1 < argc) step = std::atof(argv[++i]);
  }
  auto text = engine::Resources::LoadText(game::PlaneCatalogue::kResource);
  game::PlaneCatalogue cat;
  try {
    cat = game::PlaneCatalogue::Parse(text ? *text : "", 1);
  } catch (const game::CatalogueError& e) {
    std::fprintf(stderr, "economy_sim: %s\n", e.what());
    return 1;
  }
  const int levels = static_cast<int>(cat.prices.size());
  std::vector<double> price, earn;
  for (int i = 0; i < levels; ++i) {
    price.push_back(cat.prices[static_cast<size_t>(i)].ToDouble());
    earn.push_back(cat.earnings[static_cast<size_t>(i)].ToDouble());
  }

  std::mt19937 rng(seed);
  double coins = 10000, t = 0;
  int rubies = 0, airline = 1, slots = 4, playerLevel = 1, maxLevel = 0, offer = 0;
  long long xp = 0, pass = 10;
  std::vector<int> planes;  // levels
  std::map<int, double> planeAt, playerAt;
  std::map<int, double> balanceAt;  // first time the balance reaches 10^exponent (the coin units)
  auto reach = [&](int level) {
    if (level > maxLevel) maxLevel = level;
    if (!planeAt.count(level)) planeAt[level] = t;
  };
  while (t < days * 86400 && maxLevel < levels) {
    double rate = 0;
    for (int l : planes) rate += earn[static_cast<size_t>(l - 1)];
    coins += rate * game::Const::AirlineIncrease(airline) * step;
    for (int e : {3, 6, 9, 12, 15, 18, 21, 24, 26})
      if (coins >= std::pow(10.0, e) && !balanceAt.count(e)) balanceAt[e] = t;
    t += step;
    // Merge every pair.
    for (bool merged = true; merged;) {
      merged = false;
      std::sort(planes.begin(), planes.end());
      for (size_t i = 0; i + 1 < planes.size(); ++i) {
        int n = planes[i];
        if (n != planes[i + 1] || n >= levels) continue;
        planes.erase(planes.begin() + static_cast<long>(i), planes.begin() + static_cast<long>(i) + 2);
        planes.push_back(n + 1);
        reach(n + 1);
        xp += game::PlayerLevel::MergePoints(n);
        if (xp >= pass) {
          xp -= pass;
          pass = std::min<long long>(pass * 2, INT32_MAX);  // the game's threshold stops at the largest int
          ++playerLevel;
          playerAt[playerLevel] = t;
          game::LevelReward r = game::LevelBonus::RewardFor(playerLevel);
          if (r.addPark && slots < 12) ++slots;
          rubies += r.rubies;
          coins += r.coins.ToDouble();
        }
        merged = true;
        break;
      }
    }
    if (airline < 6 && rubies >= game::Const::AIRLINE_LEVEL_PRICES[static_cast<size_t>(airline - 1)]) {
      rubies -= game::Const::AIRLINE_LEVEL_PRICES[static_cast<size_t>(airline - 1)];
      ++airline;
    }
    // Choose what to buy, make room, buy.
    int index = offer;
    if (shop) {
      double best = 1e300;
      for (int i = 0; i < std::max(1, maxLevel - 1); ++i) {
        if (!(i < 5 || i <= maxLevel - 4)) continue;
        double perUnit = price[static_cast<size_t>(i)] / std::ldexp(1.0, i);
        if (perUnit < best) best = perUnit, index = i;
      }
    }
    if (coins < price[static_cast<size_t>(index)]) continue;
    if (static_cast<int>(planes.size()) >= slots) {
      auto low = std::min_element(planes.begin(), planes.end());
      coins += price[static_cast<size_t>(*low - 1)] * 0.5;
      planes.erase(low);
    }
    coins -= price[static_cast<size_t>(index)];
    planes.push_back(index + 1);
    reach(index + 1);
    price[static_cast<size_t>(index)] = std::floor(price[static_cast<size_t>(index)] * game::Pricing::GetBuyRate(index));
    if (maxLevel >= 5) offer = std::uniform_int_distribution<int>(std::max(maxLevel - 8, 1), maxLevel - 3)(rng) - 1;
  }

  std::printf("strategy %s, attention every %.0f s, %d levels\n", shop ? "shop" : "buy button", step, levels);
  std::printf("plane level reached:");
  for (auto& [level, at] : planeAt) std::printf(" %d@%s", level, Duration(at).c_str());
  std::printf("\nplayer level reached:");
  for (auto& [level, at] : playerAt) std::printf(" %d@%s", level, Duration(at).c_str());
  std::printf("\nbalance reached:");
  for (auto& [e, at] : balanceAt)
    std::printf(" %s@%s", game::CoinFormat::FormatCoin(platform::Decimal::Pow10(e)).c_str(), Duration(at).c_str());
  std::printf("\nafter %s: coins %s, airline level %d, %d slots\n", Duration(t).c_str(),
              game::CoinFormat::FormatCoin(platform::Decimal(std::min(coins, 7.9e28))).c_str(), airline, slots);
  return 0;
}
