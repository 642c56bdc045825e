// The home screen started on stored values that are out of range: each is logged under its key, read
// as the nearest sound value, and play carries on.
#include <gtest/gtest.h>

#include <string>

#include "home_fixture.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/economy/pricing.h"
#include "game/screens/home_controller.h"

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
// the screen; any count the player level does not give is the level's count, and a plane standing on
// a slot the field no longer has moves to an empty slot instead of dropping out of the save.
TEST_F(BadSavedData, SlotCountIsTheOneThePlayerLevelGivesAndKeepsThePlanes) {
  const struct {
    int32_t level, pass, stored, slots;
  } cases[] = {{1, 10, -3, 4}, {1, 10, 0, 4}, {1, 10, 999, 4}, {1, 10, 5, 4}, {6, 320, 13, 8}, {6, 320, 4, 8}};
  const std::string field =
      "{\"listPlanes\":[{\"level\":3,\"flying\":false,\"parkingIndex\":0},"
      "{\"level\":2,\"flying\":false,\"parkingIndex\":6}],\"listBoxes\":[]}";
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", num_of_places " + std::to_string(c.stored));
    engine::World::Get().Reset();
    ResetGame();
    FinishTutorial();
    engine::PlayerPrefs::SetInt("player_level", c.level);
    engine::PlayerPrefs::SetInt("pass_level_point", c.pass);
    engine::PlayerPrefs::SetInt("num_of_places", c.stored);
    engine::PlayerPrefs::SetString("saved_list_planes", field);
    engine::LogCapture log;
    Open();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"num_of_places\""));
    EXPECT_EQ(engine::PlayerPrefs::GetString("num_of_places_corrupt"), std::to_string(c.stored));
    EXPECT_EQ(ParkingManager::Ins->PlaceCount(), c.slots);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("num_of_places"), c.slots);
    ASSERT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(PlaneAt(0)->level, 3);
    Step();
    std::string saved = engine::PlayerPrefs::GetString("saved_list_planes");
    EXPECT_NE(saved.find("\"level\":3"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"level\":2"), std::string::npos) << saved;
  }
}

}  // namespace
