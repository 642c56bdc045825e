// The real home screen, headless, from a fresh data directory: the tutorial played with pointer drags
// at the screen positions of the real objects, laps paid at the finish line, the level-2 bonus with
// the fifth slot, and a restart on the same store restoring the flying planes 0.3 s apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home_fixture.h"
#include "engine/time.h"
#include "game/economy/const.h"
#include "game/economy/pricing.h"
#include "game/screens/gift_box_controller.h"
#include "game/screens/guide_manager.h"
#include "game/screens/home_controller.h"
#include "game/screens/run_slot_manager.h"
#include "game/core/c_utils.h"

namespace {

using namespace game;
using engine::Vec2;
using engine::Vec3;

class HomeScreen : public HomeFixture {};

TEST_F(HomeScreen, TutorialLapsLevelTwoAndRestart) {
  Open();
  ASSERT_NE(HomeController::Ins, nullptr);
  GiftBoxController::Ins->pause = true;  // no box lands where the planes are bought
  EXPECT_EQ(ParkingManager::Ins->PlaceCount(), 4);
  EXPECT_EQ(RunSlotManager::Ins->listSlot.size(), 4u);
  EXPECT_EQ(CurrencyController::GetTotalCoin(), platform::Decimal(10000));
  Seconds(0.6);
  EXPECT_EQ(GuideManager::CurrentStep(), 1);

  // Step 1: buy two planes.
  platform::Decimal coins = CurrencyController::GetTotalCoin();
  for (int i = 0; i < 2; ++i) {
    platform::Decimal price = Pricing::GetPrice(0);
    Tap(PixelOfUI("BuyButton"));
    coins -= price;
    EXPECT_EQ(CurrencyController::GetTotalCoin(), coins);
    Seconds(0.3);
  }
  ASSERT_NE(PlaneAt(0), nullptr);
  ASSERT_NE(PlaneAt(1), nullptr);
  Seconds(1.1);
  EXPECT_EQ(GuideManager::CurrentStep(), 2);

  // Step 2: merge; one point short of level 2, so this merge also levels up.
  Utils::SetXPPoint(9);
  Drag(PixelOfWorld(SlotAt(1)), PixelOfWorld(SlotAt(0)));
  Seconds(0.6);
  ASSERT_NE(PlaneAt(0), nullptr);
  EXPECT_EQ(PlaneAt(0)->level, 2);
  EXPECT_EQ(PlaneAt(1), nullptr);
  EXPECT_EQ(Utils::GetUnlockedPlaneLevel(), 2);
  EXPECT_EQ(Utils::GetPlayerLevel(), 2);
  // The new-plane dialog and then the level bonus (1000 coins and the fifth slot).
  coins = CurrencyController::GetTotalCoin();
  CloseDialogs();
  EXPECT_EQ(CurrencyController::GetTotalCoin(), coins + platform::Decimal(1000));
  EXPECT_EQ(ParkingManager::Ins->PlaceCount(), 5);
  EXPECT_EQ(RunSlotManager::Ins->listSlot.size(), 5u);
  Seconds(1.1);
  EXPECT_EQ(GuideManager::CurrentStep(), 3);

  // Step 3: send it to the runway.
  Drag(PixelOfWorld(SlotAt(0)), PixelOfWorld(RunSlotManager::Ins->transform()->position()));
  EXPECT_TRUE(PlaneAt(0)->flying);
  EXPECT_EQ(RunSlotManager::Ins->numRun, 1);
  EXPECT_EQ(RunSlotManager::Ins->earningPerSec, Pricing::GetEarning(1));

  // Laps pay earnings x airline multiplier x lap seconds, truncated, at the finish line; the first
  // crossing after take-off only the part of a lap flown since.
  platform::Decimal lap = platform::Decimal::Truncate(Plane::LapCoins(Pricing::GetEarning(1), Const::AirlineIncrease(1), Pricing::GetSpeed(1)));
  std::vector<platform::Decimal> paid;
  platform::Decimal last = CurrencyController::GetTotalCoin();
  for (int f = 0; f < 60 * 14; ++f) {
    Step();
    platform::Decimal now = CurrencyController::GetTotalCoin();
    if (now != last) paid.push_back(now - last);
    last = now;
  }
  ASSERT_GE(paid.size(), 3u);
  EXPECT_EQ(paid[0], platform::Decimal(16));
  for (size_t i = 1; i < paid.size(); ++i) EXPECT_EQ(paid[i], lap);
  EXPECT_EQ(GuideManager::CurrentStep(), 4);

  // Step 4: call it back.
  Tap(PixelOfWorld(SlotAt(0)));
  EXPECT_EQ(RunSlotManager::Ins->numRun, 0);
  Seconds(1.0);
  EXPECT_FALSE(PlaneAt(0)->flying);
  EXPECT_TRUE(Utils::IsGuideDone());
  // From here the finger hints take over: one plane and coins to spare point at the buy button.
  Seconds(3.2);
  EXPECT_TRUE(HomeController::Ins->buyTipIsRun());

  // Two more planes, and all three flying; then the game quits.
  for (int i = 0; i < 2; ++i) {
    Tap(PixelOfUI("BuyButton"));
    Seconds(0.3);
  }
  for (int i = 0; i < 3; ++i) {
    Drag(PixelOfWorld(SlotAt(i)), PixelOfWorld(RunSlotManager::Ins->transform()->position()));
    Seconds(0.2);
  }
  EXPECT_EQ(RunSlotManager::Ins->numRun, 3);
  engine::World::Get().BroadcastQuit();
  engine::World::Get().Reset();

  // A new start on the same store, two minutes later.
  ResetGame();
  harness.clock.Advance(120);
  std::vector<double> takeoffs;
  std::vector<double> offline;
  ModMenu::Create();
  ModMenu::Ins->Overlay({"UI/BaseUI"});
  double start = -1;
  int seen = 0;
  for (int f = 0; f < 120; ++f) {
    Step();
    if (start < 0 && HomeController::Ins) start = engine::Time::time();
    if (offline.empty() && engine::GameObject::Find("OfflineEarning")) offline.push_back(engine::Time::time());
    if (RunSlotManager::Ins && RunSlotManager::Ins->numRun > seen) {
      seen = RunSlotManager::Ins->numRun;
      takeoffs.push_back(engine::Time::time() - start);
    }
  }
  ASSERT_EQ(takeoffs.size(), 3u);
  EXPECT_NEAR(takeoffs[1] - takeoffs[0], 0.3, 0.04);
  EXPECT_NEAR(takeoffs[2] - takeoffs[1], 0.3, 0.04);
  ASSERT_EQ(offline.size(), 1u);
  EXPECT_NEAR(offline[0] - start, 0.9 + 0.5, 0.05);  // the check at 0.9 s, the dialog 0.5 s later
}

TEST_F(HomeScreen, MalformedSavedFieldIsKeptAsideAndTheFieldStartsEmpty) {
  engine::PlayerPrefs::SetString("saved_list_planes", "{\"listPlanes\":[{\"level\":");
  Open();
  EXPECT_EQ(engine::PlayerPrefs::GetString("saved_list_planes_corrupt"), "{\"listPlanes\":[{\"level\":");
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ParkingManager::Ins->GetPlace(i)->IsEmpty());
}

// One entry the field cannot take: the others are kept, and the record as it was is kept aside.
TEST_F(HomeScreen, ABadEntryOfTheSavedFieldLeavesTheOthersOnTheField) {
  const std::string good = "{\"level\":3,\"flying\":false,\"parkingIndex\":0}";
  auto field = [&](const std::string& plane, const std::string& boxes = "") {
    return "{\"listPlanes\":[" + good + "," + plane + "],\"listBoxes\":[" + boxes + "]}";
  };
  const std::string parked = "{\"level\":2,\"flying\":false,\"parkingIndex\":1}";
  const struct {
    const char* what;
    std::string record;
    bool secondKept;  // the entry on slot 1 is still there
  } cases[] = {
      {"a level in words", field("{\"level\":\"x\",\"flying\":false,\"parkingIndex\":1}"), false},
      {"a fractional level", field("{\"level\":5.5,\"flying\":false,\"parkingIndex\":1}"), false},
      {"flying in words", field("{\"level\":2,\"flying\":\"yes\",\"parkingIndex\":1}"), false},
      {"a bad box", field(parked, "{\"planeLevel\":\"big\",\"parkingIndex\":2,\"higherBox\":false}"), true},
      {"trailing text", field(parked) + "xyz", true},
      {"level 99", field("{\"level\":99,\"flying\":false,\"parkingIndex\":1}"), false},
      {"level 0", field("{\"level\":0,\"flying\":false,\"parkingIndex\":1}"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::PlayerPrefs::DeleteAll();
    Utils::SetReturnedPlane();
    engine::PlayerPrefs::SetString("saved_list_planes", c.record);
    Open();
    Step(2);
    ASSERT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(PlaneAt(0)->level, 3);
    EXPECT_EQ(PlaneAt(1) != nullptr, c.secondKept);
    EXPECT_EQ(engine::PlayerPrefs::GetString("saved_list_planes_corrupt"), c.record);
    EXPECT_NE(engine::PlayerPrefs::GetString("saved_list_planes").find(good), std::string::npos);
    engine::World::Get().Reset();
    ResetGame();
  }
}

// A plane on a slot the field does not have moves to an empty slot instead of dropping out of the save.
TEST_F(HomeScreen, FieldIsSavedAfterAPurchaseAndKeepsAPlaneFromASlotBeyondTheCount) {
  engine::PlayerPrefs::SetString("saved_list_planes",
                                 "{\"listPlanes\":[{\"level\":3,\"flying\":false,\"parkingIndex\":0},"
                                 "{\"level\":4,\"flying\":false,\"parkingIndex\":7}],\"listBoxes\":[]}");
  Utils::SetReturnedPlane();
  Open();
  EXPECT_EQ(PlaneAt(0)->level, 3);
  ASSERT_NE(PlaneAt(1), nullptr);
  EXPECT_EQ(PlaneAt(1)->level, 4);
  EXPECT_TRUE(HomeController::Ins->CheckAndSpawnNewPlane(0, false, false));
  // Stored with the purchase, before the frame ends.
  EXPECT_EQ(engine::PlayerPrefs::GetString("saved_list_planes"),
            "{\"listPlanes\":[{\"level\":3,\"flying\":false,\"parkingIndex\":0},"
            "{\"level\":4,\"flying\":false,\"parkingIndex\":1},"
            "{\"level\":1,\"flying\":false,\"parkingIndex\":2}],\"listBoxes\":[]}");
}

}  // namespace
