// Rules of the real home screen driven with pointer drags: where a released plane goes at each
// tutorial step, what a plane sells for on the delete bin, the speed boost's shown rate and music, and
// the career statistics reading the runway's rate.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "home_fixture.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/economy/const.h"
#include "game/economy/player_level.h"
#include "game/economy/pricing.h"
#include "game/screens/career_dialog.h"
#include "game/screens/career_stats_info.h"
#include "game/screens/guide_manager.h"
#include "game/screens/guide_pointer.h"
#include "game/screens/home_controller.h"
#include "game/screens/run_slot_manager.h"
#include "game/core/time_util.h"
#include "game/localization/localized_util.h"
#include "game/widgets/player_level_view.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/music.h"

namespace {

using namespace game;
using engine::Vec2;
using engine::Vec3;
using platform::Decimal;

// The field of the rule tests: six slots (two columns), levels 1, 1, 1, 2 on slots 0 to 3.
constexpr const char* kSixSlots =
    "{\"listPlanes\":[{\"level\":1,\"flying\":false,\"parkingIndex\":0},{\"level\":1,\"flying\":false,"
    "\"parkingIndex\":1},{\"level\":1,\"flying\":false,\"parkingIndex\":2},{\"level\":2,\"flying\":false,"
    "\"parkingIndex\":3}],\"listBoxes\":[]}";

class HomeRules : public HomeFixture {
 protected:
  // A finished tutorial, so no step shows unless a test sets one.
  void OpenWith(const std::string& field, int32_t places) {
    Utils::SetBuyedPlane(2);
    Utils::SetMergedPlane();
    Utils::SetRunnedPlane();
    Utils::SetReturnedPlane();
    Utils::SetNumOfPlaces(places);
    for (int32_t level = 2; level <= 6; ++level) Utils::SetUnlockedPlaneLevel(level);  // no new-plane dialog
    engine::PlayerPrefs::SetString("saved_list_planes", field);
    Open();
  }
  std::array<int, 6> Levels() const {
    std::array<int, 6> levels{};
    for (int i = 0; i < 6; ++i)
      if (Plane* p = PlaneAt(i)) levels[static_cast<size_t>(i)] = p->level;
    return levels;
  }
  static Vec2 Target(int to) {
    if (to == kRunway) return PixelOfWorld(RunSlotManager::Ins->transform()->position());
    if (to == kBin) return PixelOfWorld(HomeController::Ins->deleteBin->transform()->position());
    return PixelOfWorld(SlotAt(to));
  }
  static constexpr int kRunway = -1, kBin = -2;
};

TEST_F(HomeRules, DropsAtEachTutorialStep) {
  using L = std::array<int, 6>;
  const L start{1, 1, 1, 2, 0, 0};
  struct Case {
    int step, from, to;
    L levels;     // afterwards, slot by slot (0: empty)
    bool flying;  // the dragged plane took off
  };
  const std::vector<Case> cases{
      // Merge step: only merges or swaps onto slots 0 and 1; everything else snaps back.
      {2, 1, 0, {2, 0, 1, 2, 0, 0}, false},
      {2, 3, 0, {2, 1, 1, 1, 0, 0}, false},
      {2, 0, 3, start, false},  // slot 3 is out of the tutorial's reach
      {2, 0, 4, start, false},  // an empty slot
      {2, 0, kRunway, start, false},
      {2, 0, kBin, start, false},
      // Flight step: the runway takes it; empty slots and the bin do not.
      {3, 0, kRunway, start, true},
      {3, 0, 4, start, false},
      {3, 0, kBin, start, false},
      {3, 1, 0, {2, 0, 1, 2, 0, 0}, false},
      // No step: moves, swaps, merges anywhere, flights and sales.
      {0, 0, 4, {0, 1, 1, 2, 1, 0}, false},
      {0, 2, 3, {1, 1, 2, 1, 0, 0}, false},
      {0, 2, 0, {2, 1, 0, 2, 0, 0}, false},
      {0, 0, kRunway, start, true},
      {0, 0, kBin, {0, 1, 1, 2, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + ", slot " + std::to_string(c.from) + " to " + std::to_string(c.to));
    OpenWith(kSixSlots, 6);
    GuideManager::Ins->ShowGuide = c.step;
    Plane* dragged = PlaneAt(c.from);
    Drag(PixelOfWorld(SlotAt(c.from)), Target(c.to));
    Seconds(0.7);  // a merge completes after 0.5 s
    EXPECT_EQ(Levels(), c.levels);
    EXPECT_EQ(RunSlotManager::Ins->numRun, c.flying ? 1 : 0);
    if (c.levels == start && !c.flying) {  // snapped back onto its own slot
      ASSERT_EQ(PlaneAt(c.from), dragged);
      EXPECT_NEAR(dragged->transform()->position().x, SlotAt(c.from).x, 1e-4f);
      EXPECT_NEAR(dragged->transform()->position().y, SlotAt(c.from).y, 1e-4f);
    }
    engine::World::Get().Reset();
    ResetGame();
    engine::PlayerPrefs::DeleteAll();
  }
}

// Both tutorial planes moved behind the first two slots during the buy step: the merge step's guard
// would refuse every move and the tutorial could never go on, so there the merge is allowed.
TEST_F(HomeRules, MergeStepWithBothPlanesBehindTheFirstTwoSlots) {
  OpenWith("{\"listPlanes\":[{\"level\":1,\"flying\":false,\"parkingIndex\":2},{\"level\":1,\"flying\":false,"
           "\"parkingIndex\":3}],\"listBoxes\":[]}",
           6);
  GuideManager::Ins->ShowGuide = 2;
  Drag(PixelOfWorld(SlotAt(3)), Target(2));
  Seconds(0.7);
  EXPECT_EQ(Levels(), (std::array<int, 6>{0, 0, 2, 0, 0, 0}));
}

// A tap on a plane while it merges, or a press held while a dialog opens, once left the field
// "pressed" for good and the level-up bonus that waits for the release never showed.
TEST_F(HomeRules, LevelUpBonusShowsAfterAPressDuringTheMerge) {
  for (bool tapMerging : {false, true}) {
    SCOPED_TRACE(tapMerging ? "tap during the merge" : "no tap");
    OpenWith(kSixSlots, 6);
    Utils::SetXPPoint(Utils::GetPassLevelPoint() - 1);
    Drag(PixelOfWorld(SlotAt(1)), PixelOfWorld(SlotAt(0)));
    if (tapMerging) Tap(PixelOfWorld(SlotAt(0)));
    EXPECT_FALSE(HomeController::Ins->PlaneIsPress);
    Seconds(2.0);
    engine::GameObject* bonus = engine::GameObject::Find("LevelUpBonus");
    ASSERT_NE(bonus, nullptr);
    auto* title = bonus->transform()->Find("Panel/Ribbon/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->gameObject()->GetComponentInChildren<engine::Text>()->text, LocalizedUtil::t("LevelUp_Title"));
    engine::World::Get().Reset();
    ResetGame();
    engine::PlayerPrefs::DeleteAll();
  }
}

// A level bonus that gives a slot grows the field at once: one more parking slot, one more runway
// slot.
TEST_F(HomeRules, ASlotBonusGrowsTheFieldAtOnce) {
  OpenWith(kSixSlots, 4);
  ASSERT_EQ(ParkingManager::Ins->places.size(), 4u);
  ASSERT_EQ(RunSlotManager::Ins->listSlot.size(), 4u);
  Utils::SetXPPoint(Utils::GetPassLevelPoint() - 1);
  Drag(PixelOfWorld(SlotAt(1)), PixelOfWorld(SlotAt(0)));  // the merge reaches level 2
  Seconds(2.0);
  ASSERT_NE(engine::GameObject::Find("LevelUpBonus"), nullptr);
  EXPECT_EQ(Utils::GetNumOfPlaces(), 5);
  EXPECT_EQ(ParkingManager::Ins->places.size(), 5u);
  EXPECT_EQ(RunSlotManager::Ins->listSlot.size(), 5u);
}

// The flight step's finger ends on the first runway slot, where a released plane takes off, and the
// step's speech bubble stays inside the canvas all along the finger's path.
TEST_F(HomeRules, FlightStepPointsIntoTheRunwayAndKeepsItsBubbleOnScreen) {
  Utils::SetBuyedPlane(2);
  Utils::SetMergedPlane();
  for (int32_t level = 2; level <= 6; ++level) Utils::SetUnlockedPlaneLevel(level);
  engine::PlayerPrefs::SetString("saved_list_planes", kSixSlots);
  Utils::SetNumOfPlaces(6);
  Open();
  Seconds(1.0);
  ASSERT_EQ(GuideManager::CurrentStep(), 3);
  auto* pointer = dynamic_cast<engine::RectTransform*>(GuideManager::Ins->startGuide->transform());
  auto* bubble = dynamic_cast<engine::RectTransform*>(pointer->Find("Bubble"));
  ASSERT_NE(bubble, nullptr);
  engine::Rect canvas = dynamic_cast<engine::RectTransform*>(
                            pointer->GetComponentInParent<engine::Canvas>()->transform())->WorldRect();
  engine::Vec3 end{};
  for (int i = 0; i < 30; ++i) {  // a little over one loop of the finger
    Seconds(0.05);
    engine::Rect r = bubble->WorldRect();
    EXPECT_GE(r.x, canvas.x) << "frame " << i;
    EXPECT_LE(r.xMax(), canvas.xMax()) << "frame " << i;
    if (pointer->position().x > end.x) end = pointer->position();
  }
  engine::Vec3 slot = GuideCanvasPoint(RunSlotManager::Ins->listSlot.front()->transform(), pointer);
  EXPECT_NEAR(end.x, slot.x, 1.f);
  EXPECT_NEAR(end.y, slot.y, 1.f);
  // Drop a plane exactly where the finger ends.
  Vec2 pixel = pointer->GetComponentInParent<engine::Canvas>()->CanvasToPixel({end.x, end.y});
  Drag(PixelOfWorld(SlotAt(0)), pixel);
  Seconds(0.2);
  EXPECT_EQ(RunSlotManager::Ins->numRun, 1);
}

// A merge that unlocks a level lights the shop button's dot; opening the shop puts it out.
TEST_F(HomeRules, MergeUnlockingALevelLightsTheShopDotUntilTheShopOpens) {
  OpenWith("{\"listPlanes\":[{\"level\":6,\"flying\":false,\"parkingIndex\":0},{\"level\":6,\"flying\":false,"
           "\"parkingIndex\":1}],\"listBoxes\":[]}",
           4);
  engine::GameObject* dot = HomeController::Ins->redPoint.get();  // inactive: Find does not see it
  ASSERT_NE(dot, nullptr);
  EXPECT_FALSE(dot->activeSelf());
  Drag(PixelOfWorld(SlotAt(1)), PixelOfWorld(SlotAt(0)));
  Seconds(0.7);
  ASSERT_NE(PlaneAt(0), nullptr);
  EXPECT_EQ(PlaneAt(0)->level, 7);
  EXPECT_EQ(Utils::GetUnlockedPlaneLevel(), 7);
  EXPECT_TRUE(dot->activeSelf());
  CloseDialogs();  // the new-plane dialog
  EXPECT_TRUE(dot->activeSelf());
  Tap(PixelOfUI("ShopButton"));
  Seconds(0.5);
  ASSERT_NE(engine::GameObject::Find("ShopDialog"), nullptr);
  EXPECT_FALSE(dot->activeSelf());
}

// The buy step's bubble keeps clear of the runway and its finger stays on the screen, and the shop's
// title ribbon stays below the earnings rate, at each screen shape.
TEST_F(HomeRules, BuyHintAndShopRibbonKeepClearAtEachScreenShape) {
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1080, 1920}, {1080, 2400}, {1536, 2048}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    engine::Screen::SetSize(w, h);
    Open();
    Seconds(1.0);
    ASSERT_EQ(GuideManager::CurrentStep(), 1);
    auto* pointer = dynamic_cast<engine::RectTransform*>(GuideManager::Ins->buyGuide->transform());
    engine::Canvas* canvas = pointer->GetComponentInParent<engine::Canvas>();
    engine::Rect screen = dynamic_cast<engine::RectTransform*>(canvas->transform())->WorldRect();
    auto* finger = dynamic_cast<engine::RectTransform*>(pointer->Find("Finger"));
    auto* bubble = dynamic_cast<engine::RectTransform*>(pointer->Find("Bubble"));
    ASSERT_NE(finger, nullptr);
    ASSERT_NE(bubble, nullptr);
    for (int i = 0; i < 12; ++i) {  // the finger pulses
      Seconds(0.06);
      EXPECT_GE(finger->WorldRect().y, screen.y) << "frame " << i;
    }
    // The runway strip's left edge, in canvas units.
    engine::Transform* strip = engine::GameObject::Find("RunwayStrip")->transform()->Find("Middle");
    engine::Rect local = strip->gameObject()->GetComponent<engine::SpriteRenderer>()->LocalRect();
    engine::Vec2 edge = strip->LocalToWorld().Apply({local.x, local.center().y});
    float runwayLeft = canvas->PixelToCanvas(PixelOfWorld({edge.x, edge.y, 0})).x;
    EXPECT_LT(bubble->WorldRect().xMax() + 20, runwayLeft);

    GuideManager::Ins->ShowGuide = 0;  // past the tutorial: the shop opens
    HomeController::Ins->ShowShopDialog();
    Seconds(0.6);
    engine::GameObject* shop = engine::GameObject::Find("ShopDialog");
    ASSERT_NE(shop, nullptr);
    auto* ribbon = dynamic_cast<engine::RectTransform*>(shop->transform()->Find("Panel/Title"));
    auto* rate = dynamic_cast<engine::RectTransform*>(engine::GameObject::Find("EarningRate")->transform());
    ASSERT_NE(ribbon, nullptr);
    EXPECT_LT(ribbon->WorldRect().yMax(), rate->WorldRect().y);
    engine::World::Get().Reset();
    ResetGame();
    engine::PlayerPrefs::DeleteAll();
  }
  engine::Screen::SetSize(1080, 1920);
}

TEST_F(HomeRules, SellingPaysHalfTheCurrentPriceTruncated) {
  struct Case {
    int level;
    const char* price;  // the level's current (raised) price
    const char* paid;
  };
  for (const Case& c : std::vector<Case>{{1, "107", "53"}, {2, "1171", "585"}, {3, "8", "4"}}) {
    SCOPED_TRACE(c.price);
    Utils::SetInt("plane_buy_num_" + std::to_string(c.level - 1), 1);
    Utils::SetDecimal("plane_price_" + std::to_string(c.level - 1), Decimal::Parse(c.price));
    OpenWith("{\"listPlanes\":[{\"level\":" + std::to_string(c.level) +
                 ",\"flying\":false,\"parkingIndex\":0}],\"listBoxes\":[]}",
             4);
    Decimal before = CurrencyController::GetTotalCoin();
    Drag(PixelOfWorld(SlotAt(0)), Target(kBin));
    EXPECT_EQ(PlaneAt(0), nullptr);
    EXPECT_EQ(CurrencyController::GetTotalCoin() - before, Decimal::Parse(c.paid));
    Step();
    EXPECT_EQ(engine::PlayerPrefs::GetString("saved_list_planes"), "{\"listPlanes\":[],\"listBoxes\":[]}");
    engine::World::Get().Reset();
    ResetGame();
    engine::PlayerPrefs::DeleteAll();
  }
}

// A second sale while the bin still pops once left the bin larger for good.
TEST_F(HomeRules, DeleteBinReturnsToItsSizeAfterQuickSales) {
  OpenWith("{\"listPlanes\":[{\"level\":1,\"flying\":false,\"parkingIndex\":0},{\"level\":2,\"flying\":false,"
           "\"parkingIndex\":1}],\"listBoxes\":[]}",
           4);
  engine::Transform* bin = HomeController::Ins->deleteBin->transform();
  const Vec3 rest = bin->localScale();
  Drag(PixelOfWorld(SlotAt(0)), Target(kBin));
  Drag(PixelOfWorld(SlotAt(1)), Target(kBin));  // 0.15 s later, in the middle of the first pop
  ASSERT_EQ(PlaneAt(1), nullptr);
  Seconds(1.0);
  EXPECT_NEAR(bin->localScale().x, rest.x, 1e-4f);
  EXPECT_NEAR(bin->localScale().y, rest.y, 1e-4f);
}

// A lap starts behind the finish line: the first crossing after a take-off pays the part of a lap flown
// since, so calling a plane back and sending it off again every 3 s earns less than flying on.
TEST_F(HomeRules, RelaunchingEveryFewSecondsNeverOutEarnsFlyingOn) {
  const std::string field = "{\"listPlanes\":[{\"level\":2,\"flying\":false,\"parkingIndex\":0}],\"listBoxes\":[]}";
  Decimal earned[2];
  double played = 0;
  for (int relaunch = 1; relaunch >= 0; --relaunch) {
    SCOPED_TRACE(relaunch ? "relaunched every 3 s" : "flying on");
    OpenWith(field, 4);
    Decimal before = CurrencyController::GetTotalCoin();
    double start = engine::Time::time();
    Drag(PixelOfWorld(SlotAt(0)), Target(kRunway));
    ASSERT_TRUE(PlaneAt(0)->flying);
    if (relaunch) {
      for (int round = 0; round < 8; ++round) {
        Seconds(2.4);
        Tap(PixelOfWorld(SlotAt(0)));
        Seconds(0.4);
        ASSERT_FALSE(PlaneAt(0)->flying);
        if (round < 7) Drag(PixelOfWorld(SlotAt(0)), Target(kRunway));
      }
      played = engine::Time::time() - start;
    } else {
      Seconds(played - (engine::Time::time() - start));  // as long as the relaunched run
    }
    earned[relaunch] = CurrencyController::GetTotalCoin() - before;
    engine::World::Get().Reset();
    ResetGame();
    engine::PlayerPrefs::DeleteAll();
  }
  EXPECT_EQ(earned[0], Decimal(16 + 3 * 58));  // 16 for the first quarter lap, then three laps of 58
  EXPECT_EQ(earned[1], Decimal(8 * 16));
}

TEST_F(HomeRules, SpeedBoostDoublesTheShownRateAndSwitchesTheMusicBothWays) {
  OpenWith("{\"listPlanes\":[{\"level\":3,\"flying\":true,\"parkingIndex\":0}],\"listBoxes\":[]}", 4);
  Seconds(1.0);
  ASSERT_EQ(RunSlotManager::Ins->numRun, 1);
  const Decimal base = Pricing::GetEarning(2);
  auto shown = [](const Decimal& rate) { return CoinFormat::FormatCoin(rate, 2, "/s", true); };
  engine::Text* rateTxt = HomeController::Ins->earningPerSecTxt;
  EXPECT_EQ(rateTxt->text, shown(base));
  EXPECT_EQ(Music::instance->currentType, Music::Type::MainMusic);

  Utils::SetSpeedX2Time(TimeUtil::Timestamp() + 120);
  Seconds(0.05);  // the next fixed step sees it, without any plane event
  EXPECT_EQ(rateTxt->text, shown(base * Decimal(2)));
  Seconds(1.0);  // after the fade between the tracks
  EXPECT_EQ(Music::instance->currentType, Music::Type::SpeedX2);

  harness.clock.Advance(121);  // the boost runs out
  Seconds(1.0);
  EXPECT_FALSE(Utils::IsSpeedX2());
  EXPECT_EQ(rateTxt->text, shown(base));
  EXPECT_EQ(Music::instance->currentType, Music::Type::MainMusic);
}

TEST_F(HomeRules, CareerStatisticsShowTheRunwayRateWithItsMultipliers) {
  Utils::SetUnlockedAirlineLevel(2);
  OpenWith("{\"listPlanes\":[{\"level\":4,\"flying\":true,\"parkingIndex\":0},{\"level\":6,\"flying\":true,"
           "\"parkingIndex\":1}],\"listBoxes\":[]}",
           4);
  Seconds(1.0);
  ASSERT_EQ(RunSlotManager::Ins->numRun, 2);
  const Decimal base = Pricing::GetEarning(3) + Pricing::GetEarning(5);
  ASSERT_EQ(RunSlotManager::Ins->EarningPerSec(), base);

  HomeController::Ins->ShowCareerDialog();
  Seconds(0.5);
  engine::GameObject* root = engine::GameObject::Find("CareerDialog");
  ASSERT_NE(root, nullptr);
  auto* stats = root->GetComponentInChildren<StatsInfo>();
  ASSERT_NE(stats, nullptr);
  const Decimal airline(Const::AirlineIncrease(2));
  EXPECT_EQ(stats->earningPerSecondTxt->text, CoinFormat::FormatCoin(base * airline, 2));

  // A boost that starts while the panel is open is shown at the next fixed step.
  Utils::SetSpeedX2Time(TimeUtil::Timestamp() + 60);
  Seconds(0.05);
  EXPECT_EQ(stats->earningPerSecondTxt->text, CoinFormat::FormatCoin(base * Decimal(2.2f), 2));
  EXPECT_EQ(HomeController::Ins->earningPerSecTxt->text, CoinFormat::FormatCoin(base * Decimal(2.2f), 2, "/s", true));
}

// A full disk: the store refuses every write. A sale and a purchase change nothing, on the field, in
// the balance or in the store, and say so; once the disk has room again play goes on.
TEST_F(HomeRules, ASaleAndAPurchaseTheStoreRefusesChangeNothing) {
  OpenWith(kSixSlots, 6);
  Decimal coins = CurrencyController::GetTotalCoin();
  std::string field = engine::PlayerPrefs::GetString("saved_list_planes");
  auto fullDisk = [this](bool full) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &raw), SQLITE_OK);
    const char* sql = full ? "CREATE TRIGGER full_u BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                             "CREATE TRIGGER full_i BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                           : "DROP TRIGGER full_u; DROP TRIGGER full_i;";
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
  };
  fullDisk(true);
  engine::LogCapture log;
  Drag(PixelOfWorld(SlotAt(2)), Target(kBin));
  Step(2);
  EXPECT_EQ(Levels(), (std::array<int, 6>{1, 1, 1, 2, 0, 0}));
  EXPECT_EQ(CurrencyController::GetTotalCoin(), coins);
  ASSERT_TRUE(CommonTip::Ins && CommonTip::Ins->Content);
  EXPECT_EQ(CommonTip::Ins->Content->text, LocalizedUtil::t("SaveFailed"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The sale of a level 1 plane is not saved and did not happen"));

  EXPECT_FALSE(HomeController::Ins->CheckAndSpawnNewPlane(0, false, false));
  Step(2);
  EXPECT_EQ(Levels(), (std::array<int, 6>{1, 1, 1, 2, 0, 0}));
  EXPECT_EQ(CurrencyController::GetTotalCoin(), coins);
  EXPECT_EQ(CommonTip::Ins->Content->text, LocalizedUtil::t("Purchase_Fail"));
  EXPECT_EQ(engine::PlayerPrefs::GetString("TotalCoin", "10000"), coins.ToString());
  EXPECT_EQ(engine::PlayerPrefs::GetString("saved_list_planes"), field);

  fullDisk(false);
  EXPECT_TRUE(HomeController::Ins->CheckAndSpawnNewPlane(0, false, false));
  EXPECT_EQ(Levels(), (std::array<int, 6>{1, 1, 1, 2, 1, 0}));
  EXPECT_EQ(engine::PlayerPrefs::GetString("TotalCoin"), (coins - Decimal(100)).ToString());
}

// A merge that levels up, refused at each of its writes in turn (the commit included): the planes,
// the level, its label and bar, and the store stay as they were, and no bonus opens; the first run
// that gets through merges.
TEST_F(HomeRules, AMergeTheStoreRefusesAtAnyOfItsWritesChangesNothing) {
  OpenWith(kSixSlots, 6);
  Utils::SetXPPoint(Utils::GetPassLevelPoint() - 1);  // the merge levels up
  const std::string path = (dir / "prefs.db").string();
  int refused = 0;
  for (int n = 1; n < 20; ++n) {
    SCOPED_TRACE("write " + std::to_string(n) + " refused");
    setenv("AERO_PREFS_FAULT", ("fail:" + std::to_string(n)).c_str(), 1);
    ASSERT_TRUE(engine::PlayerPrefs::Open(path));
    unsetenv("AERO_PREFS_FAULT");
    Drag(PixelOfWorld(SlotAt(1)), PixelOfWorld(SlotAt(0)));
    Seconds(1.5);
    if (Levels()[0] == 2) break;
    ++refused;
    EXPECT_EQ(Levels(), (std::array<int, 6>{1, 1, 1, 2, 0, 0}));
    EXPECT_EQ(Utils::GetPlayerLevel(), 1);
    EXPECT_EQ(Utils::GetXPPoint(), 9);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("player_level", 1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("e_point"), 9);
    EXPECT_EQ(PlayerLevel::Ins->GetComponent<PlayerLevelView>()->levelTxt->text, "1");
    EXPECT_EQ(engine::GameObject::Find("LevelUpBonus"), nullptr);
    EXPECT_EQ(CommonTip::Ins->Content->text, LocalizedUtil::t("SaveFailed"));
  }
  EXPECT_GE(refused, 5);  // the level, its threshold, the experience, the field and the commit
  EXPECT_EQ(Utils::GetPlayerLevel(), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("player_level"), 2);
}

}  // namespace
