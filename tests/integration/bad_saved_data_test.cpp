// The home screen started on stored values that are out of range: each is logged under its key, read
// as the nearest sound value, and play carries on.
#include <gtest/gtest.h>

#include <string>

#include "home_fixture.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/field/home_controller.h"

namespace {

using namespace game;

class BadSavedData : public HomeFixture {
 protected:
  void FinishTutorial() {
    Utils::SetBuyedPlane(2);
    Utils::SetMergedPlane();
    Utils::SetRunnedPlane();
    Utils::SetReturnedPlane();
  }
};

TEST_F(BadSavedData, OfferedPlaneOutsideTheCatalogueFallsBackToTheFirst) {
  for (int32_t stored : {99, -1}) {
    SCOPED_TRACE("curr_plane_index " + std::to_string(stored));
    engine::World::Get().Reset();
    ResetGame();
    engine::PlayerPrefs::DeleteAll();  // the last round's purchase raised the price
    FinishTutorial();
    engine::PlayerPrefs::SetInt("curr_plane_index", stored);
    engine::LogCapture log;
    Open();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"curr_plane_index\""));
    EXPECT_EQ(Utils::GetCurrentPlaneIndex(), 0);
    EXPECT_EQ(HomeController::Ins->buyPrice->text, "100");
    CurrencyController::AddCoin(platform::Decimal(1000));
    HomeController::Ins->OnBuyClick();
    Step();
    ASSERT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(PlaneAt(0)->level, 1);
  }
}

// A count below 4 once left no slots (and the next save erased the planes); above 12 made slots off
// the screen.
TEST_F(BadSavedData, SlotCountOutsideFourToTwelveIsClampedAndKeepsThePlanes) {
  const struct {
    int32_t stored;
    int32_t slots;
  } cases[] = {{-3, 4}, {0, 4}, {999, 12}, {13, 12}};
  const std::string field =
      "{\"listPlanes\":[{\"level\":3,\"flying\":false,\"parkingIndex\":0},"
      "{\"level\":2,\"flying\":false,\"parkingIndex\":3}],\"listBoxes\":[]}";
  for (const auto& c : cases) {
    SCOPED_TRACE("num_of_places " + std::to_string(c.stored));
    engine::World::Get().Reset();
    ResetGame();
    FinishTutorial();
    engine::PlayerPrefs::SetInt("num_of_places", c.stored);
    engine::PlayerPrefs::SetString("saved_list_planes", field);
    engine::LogCapture log;
    Open();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"num_of_places\""));
    EXPECT_EQ(ParkingManager::Ins->PlaceCount(), c.slots);
    ASSERT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(PlaneAt(0)->level, 3);
    HomeController::Ins->CheckAndSpawnNewPlane(0, false, false);  // buying saves the field
    Step();
    EXPECT_NE(engine::PlayerPrefs::GetString("saved_list_planes").find("\"level\":3"), std::string::npos);
  }
}

}  // namespace
