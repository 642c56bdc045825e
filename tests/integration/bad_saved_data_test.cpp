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
    FinishTutorial();
    engine::PlayerPrefs::SetInt("curr_plane_index", stored);
    engine::LogCapture log;
    Open();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"curr_plane_index\""));
    EXPECT_EQ(Utils::GetCurrentPlaneIndex(), 0);
    EXPECT_EQ(HomeController::Ins->buyPrice->text, Utils::FormatCoin(Utils::GetPrice(0)));
    CurrencyController::AddCoin(platform::Decimal(1000));
    HomeController::Ins->OnBuyClick();
    Step();
    ASSERT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(PlaneAt(0)->level, 1);
  }
}

}  // namespace
