// Tables of the field's rules: grid positions, runway slot positions and shown rates, the merge-pair
// search, the nearest-slot rule and the buy offer's level range.
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs_store.h"
#include "engine/test_harness.h"
#include "game/screens/home_controller.h"
#include "game/screens/parking_manager.h"
#include "game/screens/parking_place.h"
#include "game/screens/plane.h"
#include "game/screens/run_slot_manager.h"
#include "game/core/utils.h"

namespace {

using namespace game;
using engine::Vec3;

// Cells are 1.5 apart and the rows are centred on y = -0.3. The cases with 4 to 6 slots use two
// columns, those with 7 and 12 use three. A lone slot in the last row is centred: with 5 slots,
// index 4 sits at x = 0 in the third row, at 1.2 - 2 * 1.5 = -1.8.
TEST(FieldRules, GridPositions) {
  struct Case { int count, index; float x, y; };
  for (const Case& c : std::vector<Case>{{4, 0, -0.75f, 0.45f}, {4, 3, 0.75f, -1.05f}, {5, 4, 0, -1.8f},
                                          {5, 0, -0.75f, 1.2f},  {6, 4, -0.75f, -1.8f}, {7, 2, 1.5f, 1.2f},
                                          {7, 6, 0, -1.8f},      {12, 0, -1.5f, 1.95f}, {12, 11, 1.5f, -2.55f}}) {
    Vec3 p = ParkingManager::GridPosition(c.index, c.count);
    EXPECT_NEAR(p.x, c.x, 1e-5f) << c.count << "/" << c.index;
    EXPECT_NEAR(p.y, c.y, 1e-5f) << c.count << "/" << c.index;
  }
}

TEST(FieldRules, RunwaySlotsAndShownRates) {
  // Four slots 0.55 apart and centred on zero: the first is at (0 - 1.5) * 0.55 = -0.825.
  for (auto [i, y] : std::vector<std::pair<int, float>>{{0, -0.825f}, {1, -0.275f}, {2, 0.275f}, {3, 0.825f}})
    EXPECT_NEAR(RunSlotManager::SlotPosition(i, 4).y, y, 1e-5f);
  struct Case { const char* base; bool x2; int airline; const char* shown; };
  // The doubling and the airline's bonus multiply: 100 * 2 * 1.1 = 220 for airline 2, and 1000 * 2
  // * 3 = 6000 for airline 6.
  for (const Case& c : std::vector<Case>{{"1500", false, 2, "1650"}, {"1000", true, 6, "6000"}, {"100", true, 2, "220"}})
    EXPECT_EQ(RunSlotManager::ShownRate(platform::Decimal::Parse(c.base), c.x2, c.airline),
              platform::Decimal::Parse(c.shown));
  // The float 1.1f is not exactly 1.1, but the product 10 * 1.1 * 6 must still come out as the
  // whole number 66.
  EXPECT_EQ(Plane::LapCoins(10, 1.1f, 6), platform::Decimal(66));
  EXPECT_EQ(Plane::LapCoins(10, 1.0f, 6), platform::Decimal(60));
}

// No offer is made at level 4. The listed ranges run from the level minus 8, but not below 1, up
// to the level minus 3: level 12 gives 4 to 9, and level 5 gives 1 to 2.
TEST(FieldRules, OfferLevels) {
  EXPECT_FALSE(HomeController::OfferLevels(4));
  EXPECT_EQ(HomeController::OfferLevels(5), std::make_pair(1, 2));
  EXPECT_EQ(HomeController::OfferLevels(12), std::make_pair(4, 9));
  EXPECT_EQ(HomeController::OfferLevels(20), std::make_pair(12, 17));
}

// A grid of slots with planes of given levels (0: empty), without the rest of the screen.
class Grid : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::OpenInMemory();
    Utils::ResetForTests();
    engine::Resources::RegisterTemplate("Test/Slot", [](engine::Transform* p) {
      engine::GameObject* g = engine::GameObject::Create("Slot", p);
      g->AddComponent<ParkingPlace>();
      return g;
    });
    manager = engine::GameObject::Create("Parking")->AddComponent<ParkingManager>();
    manager->placeTemplate = {"Test/Slot"};
  }
  void TearDown() override {
    // The world is emptied while the prefs are still open and the harness, a member of the
    // fixture, is still alive.
    engine::World::Get().Reset();
    engine::PlayerPrefs::Close();
  }
  // Makes one slot per entry, so levels[i] belongs to places[i] only when the manager starts
  // without slots. Positions are set after all the slots exist, because a slot's place in the grid
  // depends on the total count.
  void Fill(const std::vector<int>& levels) {
    for (size_t i = 0; i < levels.size(); ++i) manager->SpawnNewPlace();
    manager->UpdatePlacePosition();
    for (size_t i = 0; i < levels.size(); ++i) {
      if (!levels[i]) continue;
      engine::GameObject* g = engine::GameObject::Create("Plane", manager->places[i]->transform());
      g->SetTag("Plane");
      g->AddComponent<Plane>()->level = levels[i];
    }
  }
  engine::TestHarness harness;
  ParkingManager* manager = nullptr;
};

// Both levels form a pair, but the 3s are complete at slot 2 and the 5s only at slot 3, so the 3s
// win although the 5s are the higher level.
TEST_F(Grid, MergePairIsTheEarliestCompletedPairInSlotOrder) {
  Fill({3, 5, 3, 5});
  auto pair = manager->GetMergePlane();
  ASSERT_TRUE(pair);
  EXPECT_EQ((*pair)[0], manager->places[0]->GetPlane());
  EXPECT_EQ((*pair)[1], manager->places[2]->GetPlane());
}

TEST_F(Grid, NoPairWithoutEqualLevelsAndEmptySlotQueries) {
  Fill({1, 2, 0, 4});
  EXPECT_FALSE(manager->GetMergePlane());
  EXPECT_EQ(manager->GetEmptyPlace(), manager->places[2]);
  // The overload with a number returns a list of at most that many empty slots. Asking for 3 when
  // only slot 2 is free yields one entry, not a failure.
  EXPECT_TRUE(manager->GetEmptyPlace(0).empty());
  EXPECT_EQ(manager->GetEmptyPlace(3).size(), 1u);
  EXPECT_EQ(manager->GetFirstPlace(3), manager->places[3]);
}

// Despite the name, the search does not compare distances: it takes the first slot in order that
// lies less than 0.8 away. The point 0.72 left of slot 1 is 0.78 from slot 0, so slot 0 is
// returned although slot 1 is closer.
TEST_F(Grid, NearestSlotIsTheFirstWithinRangeStrictly) {
  Fill({0, 0, 0, 0});
  Vec3 s0 = manager->places[0]->transform()->position();
  Vec3 s1 = manager->places[1]->transform()->position();
  EXPECT_EQ(manager->GetNearestPlace(s0), manager->places[0]);
  EXPECT_EQ(manager->GetNearestPlace(s0 + Vec3(0.8f, 0, 0)), manager->places[1]);  // 0.8 off slot 0: outside it
  // Between slots 0 and 1 (1.5 apart) both ranges hold the point; the earlier slot wins.
  EXPECT_EQ(manager->GetNearestPlace(s1 - Vec3(0.72f, 0, 0)), manager->places[0]);
  EXPECT_EQ(manager->GetNearestPlace(s0 + Vec3(0, 0.79f, 0)), manager->places[0]);
  EXPECT_EQ(manager->GetNearestPlace(s0 + Vec3(0, 0.81f, 0)), nullptr);
}

TEST_F(Grid, SlotsAreMadeOnceAndTheGridRelaysAtTheSeventh) {
  Utils::SetNumOfPlaces(6);
  manager->SpawnPlaces();
  // The repeated call must leave the count at 6.
  manager->SpawnPlaces();
  ASSERT_EQ(manager->PlaceCount(), 6);
  EXPECT_NEAR(manager->places[0]->transform()->localPosition().x, -0.75f, 1e-5f);
  manager->SpawnNewPlace();
  manager->UpdatePlacePosition();
  // Going from 6 to 7 slots changes two columns into three, so existing slots move as well: the
  // left edge shifts from -0.75 to -1.5, and the seventh slot starts a third row at -1.8.
  EXPECT_NEAR(manager->places[0]->transform()->localPosition().x, -1.5f, 1e-5f);
  EXPECT_NEAR(manager->places[6]->transform()->localPosition().y, -1.8f, 1e-5f);
}

}  // namespace
