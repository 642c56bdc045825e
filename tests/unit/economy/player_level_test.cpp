#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/level_bonus.h"
#include "game/economy/player_level.h"
#include "game/widgets/player_level_view.h"

namespace {

using game::CurrencyController;
using game::LevelBonus;
using game::PlayerLevel;
using game::Utils;
using platform::Decimal;

class Level : public econ_test::Economy {
 protected:
  void SetUp() override {
    Economy::SetUp();
    if (!harness) harness = std::make_unique<engine::TestHarness>();
    bonusRequests = PlayerLevel::BonusRequested().Connect([this](int32_t level) { requested.push_back(level); });
  }
  // The home screen's level component with its bar, started.
  PlayerLevel* Make() {
    engine::GameObject* go = engine::GameObject::Create("PlayerLevel");
    auto* level = go->AddComponent<PlayerLevel>();
    view = go->AddComponent<game::PlayerLevelView>();
    view->levelProgress = engine::Ref(static_cast<engine::RectTransform*>(
        engine::GameObject::CreateWith<engine::RectTransform>("Bar", go->transform())->transform()));
    harness->Step();
    return level;
  }
  float BarWidth(PlayerLevel*) { return view->levelProgress->sizeDelta().x; }

  game::PlayerLevelView* view = nullptr;
  std::vector<int32_t> requested;
  engine::Connection bonusRequests;
};

TEST_F(Level, ExperienceThresholds) {
  PlayerLevel* l = Make();
  EXPECT_EQ(Utils::GetPlayerLevel(), 1);
  EXPECT_EQ(BarWidth(l), 0);
  const struct {
    int32_t xp, point, wantLevel, wantXp, wantPass;
  } cases[] = {
      {8, 2, 2, 0, 20},    // a merge of two level-2 planes
      {8, 3, 2, 1, 20},    // level-3 planes: 1 of 20 left
      {9, 57, 2, 56, 20},  // level-10 planes: more than the next threshold, still one level
      {3, 4, 1, 7, 10},
  };
  for (const auto& c : cases) {
    Utils::SetPlayerLevel(1);
    Utils::SetPassLevelPoint(10);
    Utils::SetXPPoint(c.xp);
    l->UpdateProgress(c.point);
    EXPECT_EQ(Utils::GetPlayerLevel(), c.wantLevel) << c.xp << "+" << c.point;
    EXPECT_EQ(Utils::GetXPPoint(), c.wantXp) << c.xp << "+" << c.point;
    EXPECT_EQ(Utils::GetPassLevelPoint(), c.wantPass) << c.xp << "+" << c.point;
    EXPECT_FLOAT_EQ(BarWidth(l), 263.0f * c.wantXp / c.wantPass);
    EXPECT_EQ(view->levelProgress->sizeDelta().y, 64);
  }
  // The next call (a merge, or the next start with 0) gains the level the surplus reached.
  Utils::SetPlayerLevel(2);
  Utils::SetPassLevelPoint(20);
  Utils::SetXPPoint(56);
  l->UpdateProgress(0);
  EXPECT_EQ(Utils::GetPlayerLevel(), 3);
  EXPECT_EQ(Utils::GetXPPoint(), 36);
  EXPECT_EQ(Utils::GetPassLevelPoint(), 40);
  // Thresholds double from 10; a threshold past the integer range stays at the largest int.
  Utils::SetXPPoint(0);
  Utils::SetPassLevelPoint(1610612736);
  l->UpdateProgress(1610612736);
  EXPECT_EQ(Utils::GetPassLevelPoint(), 2147483647);
  const std::pair<int, int> points[] = {{1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 7}, {6, 11}, {7, 17}, {10, 57}};
  for (auto [level, p] : points) EXPECT_EQ(PlayerLevel::MergePoints(level), p) << "level " << level;
}

TEST_F(Level, RewardsByLevel) {
  const struct {
    int level;
    const char* coins;
    int rubies;
    bool slot;
  } cases[] = {
      {2, "1000", 0, true},    {3, "4000", 0, true},     {4, "0", 50, true},         {5, "16000", 0, false},
      {6, "0", 50, true},      {7, "64000", 0, false},   {8, "0", 50, true},         {9, "256000", 0, false},
      {11, "1024000", 0, false}, {12, "0", 50, true},    {13, "4096000", 0, false},  {15, "16384000", 0, true},
      {18, "0", 50, true},     {19, "262144000", 0, false}, {25, "16777220000", 0, false}, {20, "0", 50, false},
      {87, "77371250000000000000000000000", 0, false},  // the last reward below the largest amount
      {89, "79228162514264337593543950335", 0, false},  {201, "79228162514264337593543950335", 0, false},
  };
  for (const auto& c : cases) {
    game::LevelReward r = LevelBonus::RewardFor(c.level);
    EXPECT_EQ(r.coins, Decimal::Parse(c.coins)) << "level " << c.level;
    EXPECT_EQ(r.rubies, c.rubies) << "level " << c.level;
    EXPECT_EQ(r.addPark, c.slot) << "level " << c.level;
  }
}

TEST_F(Level, BonusPaysOnceAndGrowsTheFieldToTwelve) {
  std::vector<int> slotLevels;
  for (int level = 2; level <= 25; ++level)
    if (LevelBonus::Grant(level).slotAdded) slotLevels.push_back(level);
  EXPECT_EQ(slotLevels, (std::vector<int>{2, 3, 4, 6, 8, 12, 15, 18}));
  EXPECT_EQ(Utils::GetNumOfPlaces(), 12);
  EXPECT_EQ(CurrencyController::GetRuby(), 50 * 11);  // 4, 6, … 24
  // Level 4: the ruby change and the level event.
  events.clear();
  EXPECT_FALSE(LevelBonus::Grant(4).slotAdded);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].first, "钻石");
  EXPECT_EQ(events[0].second[0].first, "获得钻石");
  EXPECT_EQ(events[1].first, "玩家等级");
  EXPECT_EQ(std::get<std::string>(events[1].second[0].second), "4");
  EXPECT_EQ(Utils::GetNumOfPlaces(), 12);  // never more than twelve
}

// A damaged owed bonus is owed again only where the field still lacks the level's slot.
TEST_F(Level, ADamagedOwedBonusIsFoundFromTheSlots) {
  const struct {
    const char* stored;
    int32_t slots;
    int32_t owed;
  } cases[] = {{"x", 5, 3}, {"x", 4, 2}, {"x", 6, 0}, {"9", 6, 0}, {"9", 5, 3}, {"-2", 6, 0}, {"1", 6, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " with " + std::to_string(c.slots) + " slots");
    engine::PlayerPrefs::DeleteAll();
    Utils::ResetForTests();
    engine::PlayerPrefs::SetInt("player_level", 3);
    engine::PlayerPrefs::SetInt("pass_level_point", 40);
    engine::PlayerPrefs::SetInt("num_of_places", c.slots);
    engine::PlayerPrefs::SetString("pending_level_bonus", c.stored);
    engine::LogCapture log;
    EXPECT_EQ(PlayerLevel::PendingBonusLevel(), c.owed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"pending_level_bonus\""));
    EXPECT_EQ(engine::PlayerPrefs::GetString("pending_level_bonus_corrupt"), c.stored);
  }
}

// A level-up whose dialog did not open before the game ended is still owed at the next start.
TEST_F(Level, OwedBonusOpensAtTheNextStart) {
  PlayerLevel* l = Make();
  Utils::SetXPPoint(9);
  l->UpdateProgress(1);  // level 2
  Utils::SetXPPoint(19);
  l->UpdateProgress(1);  // level 3, both dialogs still waiting
  EXPECT_EQ(requested, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(PlayerLevel::PendingBonusLevel(), 2);

  // The game ends; the next start asks for both again, in order.
  engine::Destroy(l->gameObject());
  harness->Step();
  Utils::ResetForTests();  // a new process reads the store again
  requested.clear();
  l = Make();
  EXPECT_EQ(requested, (std::vector<int32_t>{2, 3}));
  Decimal coins = CurrencyController::GetTotalCoin();
  LevelBonus::Grant(2);
  EXPECT_EQ(PlayerLevel::PendingBonusLevel(), 3);
  LevelBonus::Grant(3);
  EXPECT_EQ(PlayerLevel::PendingBonusLevel(), 0);
  EXPECT_EQ(CurrencyController::GetTotalCoin(), coins + 5000);
  EXPECT_EQ(Utils::GetNumOfPlaces(), 6);

  // Nothing owed: the next start asks for nothing.
  engine::Destroy(l->gameObject());
  harness->Step();
  requested.clear();
  Make();
  EXPECT_TRUE(requested.empty());
}

}  // namespace
