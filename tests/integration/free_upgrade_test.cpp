// Free upgrades on the real home screen: the offers after a purchase and after a merge, the shared
// video cooldown, the ruby price, the cut one level below the best plane, and the wait for a free
// screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feature_fixture.h"
#include "game/economy/game_data.h"
#include "game/screens/free_upgrade.h"
#include "game/screens/run_slot_manager.h"
#include "game/screens/shop_ruby.h"
#include "game/core/time_util.h"

namespace {

using namespace game;

class FreeUpgrades : public FeatureFixture {
 protected:
  std::string Offer() const {
    std::string s;
    for (const char* b : {"AdButton", "RubyButton", "ReceiveButton"})
      if (Shown(std::string("FreeUpgrade/Panel/") + b)) s += std::string(s.empty() ? "" : "+") + b;
    return s;
  }
  // Buys the offered plane (level 1) with the buy button; `draws` start with the 5 % chance.
  void Buy(std::vector<int32_t> draws) {
    CurrencyController::AddCoin(platform::Decimal(100000));
    Draws(std::move(draws));
    TapUI("BuyButton");
    Seconds(0.6);
  }
  // Merges the planes on slots 0 and 1 (slot 0 holds the result).
  void Merge(std::vector<int32_t> draws) {
    Draws(std::move(draws));
    Drag(PixelOfWorld(SlotAt(1)), PixelOfWorld(SlotAt(0)));
    Seconds(1.2);
  }
};

TEST(FreeUpgradePrice, HalfTheRubyPriceOfTheResult) {
  EXPECT_EQ(FreeUpgrade::RubyCost(2, 2), 5);   // to level 4
  EXPECT_EQ(FreeUpgrade::RubyCost(9, 3), 14);  // to level 12
}

TEST_F(FreeUpgrades, OffersByTriggerChanceAndCooldown) {
  const struct {
    bool merge;
    bool recentVideo;  // a video less than 300 s ago
    std::vector<int32_t> draws;
    const char* offer;
    const char* title;
  } cases[] = {
      {false, false, {4, 20}, "AdButton", "NoFreeUpgreadeTitle"},
      {false, false, {4, 19}, "ReceiveButton", "FreeUpgreadeTitle"},
      {false, true, {4}, "ReceiveButton", "FreeUpgreadeTitle"},
      {true, false, {4, 0, 49}, "RubyButton", "NoFreeUpgreadeTitle"},
      {true, false, {4, 0, 50}, "AdButton", "NoFreeUpgreadeTitle"},
      {true, true, {4, 0}, "RubyButton", "NoFreeUpgreadeTitle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.merge ? "merge" : "purchase") + (c.recentVideo ? " after a video " : " ") + c.offer);
    engine::World::Get().Reset();
    ResetGame();
    engine::PlayerPrefs::DeleteAll();
    // Two level-3 planes to merge and a level-8 best plane.
    OpenWith("{\"listPlanes\":[{\"level\":3,\"flying\":false,\"parkingIndex\":0},{\"level\":3,\"flying\":false,"
             "\"parkingIndex\":1},{\"level\":8,\"flying\":false,\"parkingIndex\":2}],\"listBoxes\":[]}");
    if (c.recentVideo) GameData::Ins->SetFreeUpgradeAdTime(TimeUtil::Timestamp() - 250);
    if (c.merge) Merge(c.draws);
    else Buy(c.draws);
    ASSERT_TRUE(Shown("FreeUpgrade"));
    EXPECT_EQ(Offer(), c.offer);
    EXPECT_EQ(TextOf("FreeUpgrade/Panel/Title/Label"), LocalizedUtil::t(c.title));
    EXPECT_EQ(Get("FreeUpgrade")->GetComponent<FreeUpgrade>()->adPlace(), c.merge ? "ADPlace_3" : "ADPlace_6");
  }
}

TEST_F(FreeUpgrades, MergeUpgradeIsCutOneLevelBelowTheBestPlaneAndPaidInRubies) {
  OpenWith("{\"listPlanes\":[{\"level\":7,\"flying\":false,\"parkingIndex\":0},{\"level\":7,\"flying\":false,"
           "\"parkingIndex\":1},{\"level\":10,\"flying\":false,\"parkingIndex\":2}],\"listBoxes\":[]}");
  Merge({4, 50, 0});  // three levels drawn, rubies offered
  ASSERT_TRUE(Shown("FreeUpgrade"));
  EXPECT_EQ(TextOf("FreeUpgrade/Panel/NewPlane/LevelBadge/Level"), "9");
  auto* dialog = Get("FreeUpgrade")->GetComponent<FreeUpgrade>();
  EXPECT_EQ(dialog->rubyCost(), 8);  // level 9 costs 17 rubies: half of it
  EXPECT_EQ(TextOf("FreeUpgrade/Panel/RubyButton/Content/Label"), "8");
  CurrencyController::SetRuby(7);
  TapUI("RubyButton");
  EXPECT_EQ(LastTip(), LocalizedUtil::t("NoEnoughDiamonds"));
  CurrencyController::SetRuby(8);
  TapUI("RubyButton");
  Seconds(0.6);
  EXPECT_EQ(CurrencyController::GetRuby(), 0);
  EXPECT_FALSE(Shown("FreeUpgrade"));
  ASSERT_NE(PlaneAt(0), nullptr);
  EXPECT_EQ(PlaneAt(0)->level, 9);

  // A result one level below the best plane gets no offer at all.
  HomeController::Ins->SpawnAPlane(8, ParkingManager::Ins->GetPlace(1), false);
  Merge({0, 0, 0});
  EXPECT_EQ(PlaneAt(0)->level, 10);
  EXPECT_FALSE(Shown("FreeUpgrade"));
}

TEST_F(FreeUpgrades, APendingOfferWaitsForTheScreenAndTheFreeOneRaisesTheBoughtPlane) {
  OpenWith("{\"listPlanes\":[{\"level\":8,\"flying\":false,\"parkingIndex\":2}],\"listBoxes\":[]}");
  CurrencyController::AddCoin(platform::Decimal(100000));
  ShopRuby::Show();
  Step(2);
  Draws({4, 0});
  HomeController::Ins->CheckAndSpawnNewPlane(0, false, false);  // bought under another dialog
  Seconds(2.0);
  EXPECT_FALSE(Shown("FreeUpgrade"));
  TapUI("CloseButton");
  Seconds(0.3);
  EXPECT_FALSE(Shown("FreeUpgrade"));  // not before the next 0.5 s check
  Seconds(0.5);
  ASSERT_TRUE(Shown("FreeUpgrade"));
  EXPECT_EQ(Offer(), "ReceiveButton");
  TapUI("ReceiveButton");
  // The new level is stored at once, before the shake that shows it ends.
  ASSERT_NE(PlaneAt(0), nullptr);
  EXPECT_EQ(PlaneAt(0)->level, 2);
  EXPECT_NE(engine::PlayerPrefs::GetString("saved_list_planes").find("{\"level\":2,\"flying\":false,\"parkingIndex\":0}"),
            std::string::npos);
}

TEST_F(FreeUpgrades, AFutureVideoTimeCountsAsNow) {
  OpenWith(Planes(1));
  const int64_t now = TimeUtil::Timestamp();
  GameData::Ins->SetFreeUpgradeAdTime(now + 86400);  // the clock was set back a day
  EXPECT_FALSE(FreeUpgrade::CanWatchAd());
  EXPECT_EQ(GameData::Ins->FreeUpgradeAdTime(), now);
  harness.clock.Advance(300);
  EXPECT_TRUE(FreeUpgrade::CanWatchAd());
}

// The offered plane takes off before the free upgrade is taken: the runway's rate is the flying
// plane's new share at once (the offline pay is computed from it).
TEST_F(FreeUpgrades, APlaneThatTookOffMeanwhileCountsAtItsNewShare) {
  OpenWith("{\"listPlanes\":[{\"level\":8,\"flying\":false,\"parkingIndex\":2}],\"listBoxes\":[]}");
  CurrencyController::AddCoin(platform::Decimal(100000));
  Draws({4, 0});
  HomeController::Ins->CheckAndSpawnNewPlane(0, false, false);
  Seconds(1.0);
  ASSERT_TRUE(Shown("FreeUpgrade"));
  ASSERT_NE(PlaneAt(0), nullptr);
  PlaneAt(0)->StartFly();
  Step(2);
  ASSERT_EQ(RunSlotManager::Ins->numRun, 1);
  platform::Decimal levelOne = RunSlotManager::Ins->earningPerSec;
  TapUI("ReceiveButton");
  Step(2);
  EXPECT_EQ(PlaneAt(0)->level, 2);
  EXPECT_EQ(levelOne, platform::Decimal(4));
  EXPECT_EQ(RunSlotManager::Ins->earningPerSec, platform::Decimal(10));  // a level-2 plane's share
}

}  // namespace
