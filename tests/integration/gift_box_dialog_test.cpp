// Gift-box drops and the senior box's dialog on the real home screen: the levels boxes hold, the drop
// schedule, the four offers, the boost and plane rewards with their prices.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio.h"
#include "feature_fixture.h"
#include "game/economy/game_data.h"
#include "game/screens/gift_box.h"
#include "game/screens/gift_box_dialog.h"
#include "game/core/time_util.h"

namespace {

using namespace game;

std::set<int32_t> Seen(int32_t (*draw)(int32_t), int32_t max) {
  std::set<int32_t> levels;
  for (int i = 0; i < 3000; ++i) levels.insert(draw(max) + 1);
  return levels;
}

TEST(GiftBoxLevels, DroppedAndSeniorPlanesStayInTheirBands) {
  EXPECT_EQ(Seen(GiftBoxController::DropPlaneIndex, 6), std::set<int32_t>{1});
  EXPECT_EQ(Seen(GiftBoxController::DropPlaneIndex, 7), std::set<int32_t>{1});
  std::set<int32_t> band;
  for (int32_t l = 10; l <= 24; ++l) band.insert(l);
  EXPECT_EQ(Seen(GiftBoxController::DropPlaneIndex, 30), band);
  EXPECT_EQ(Seen(GiftBoxDialog::RewardPlaneIndex, 3), std::set<int32_t>{1});
  EXPECT_EQ(Seen(GiftBoxDialog::RewardPlaneIndex, 10), (std::set<int32_t>{5, 6, 7}));
}

class GiftBoxDialogs : public FeatureFixture {
 protected:
  GiftBox* BoxAt(int i) const { return ParkingManager::Ins->GetPlace(i)->GetBox(); }
  // A senior box on slot `slot`, tapped open with the dialog's two draws.
  void OpenSenior(int32_t slot, std::vector<int32_t> draws) {
    ASSERT_NE(HomeController::Ins->SpawnABox(ParkingManager::Ins->GetPlace(slot), 0, true), nullptr);
    Seconds(0.3);
    Draws(std::move(draws));
    engine::Audio::Get().ClearHistory();
    Tap(PixelOfWorld(SlotAt(slot)));
    Seconds(0.5);
    ASSERT_TRUE(Shown("GiftBoxDialog"));
    int sounds = 0;
    for (const engine::AudioPlayRecord& r : engine::Audio::Get().History()) sounds += r.clip == "BoxOpen";
    EXPECT_EQ(sounds, 1) << "the senior box pops with its sound as its dialog opens";
  }
  std::string Buttons() const {
    std::string s;
    for (const char* b : {"AdButton", "RubyButton", "ReceiveButton"})
      if (Shown(b)) s += std::string(s.empty() ? "" : "+") + b;
    return s;
  }
};

TEST_F(GiftBoxDialogs, BoxesDropEveryTenSecondsOnTheFirstFreeSlotUnlessPausedOrFull) {
  OpenWith(Planes(2), 4, 8, true);
  Draws({99});  // an ordinary box
  Seconds(10.1);
  ASSERT_NE(BoxAt(2), nullptr);
  EXPECT_FALSE(BoxAt(2)->IsHigher);
  EXPECT_EQ(BoxAt(2)->planeIndex, 0);  // best plane level 3: a level-1 plane
  Draws({0});                          // a senior box
  Seconds(10);
  ASSERT_NE(BoxAt(3), nullptr);
  EXPECT_TRUE(BoxAt(3)->IsHigher);
  // Full: nothing more lands; an ordinary box tapped still gives its plane on its own slot.
  Seconds(10);
  Tap(PixelOfWorld(SlotAt(2)));
  Seconds(0.6);
  ASSERT_NE(PlaneAt(2), nullptr);
  EXPECT_EQ(PlaneAt(2)->level, 1);
  // Paused: the free slot stays free.
  engine::Destroy(PlaneAt(2)->gameObject());
  Step();
  GiftBoxController::Ins->pause = true;
  Seconds(10);
  EXPECT_TRUE(ParkingManager::Ins->GetPlace(2)->IsEmpty());
}

TEST_F(GiftBoxDialogs, OffersFollowTheLevelAndTheDraws) {
  const struct {
    int32_t playerLevel;
    std::vector<int32_t> draws;
    const char* title;
    const char* buttons;
    bool paused;
  } cases[] = {
      {6, {49}, "SpeedX2", "ReceiveButton", false},           // boost, levels 1 to 6: free
      {7, {9}, "SpeedX2", "AdButton", false},                 // boost from level 7: a video
      {7, {10, 49}, "SeniorBox", "AdButton", true},           // planes for a video
      {6, {50, 50}, "SeniorBox", "RubyButton", true},         // planes for 50 rubies
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " at level " + std::to_string(c.playerLevel) + " " + c.buttons);
    engine::World::Get().Reset();
    ResetGame();
    engine::PlayerPrefs::DeleteAll();
    OpenWith(Planes(2), 4, c.playerLevel, true);
    OpenSenior(2, c.draws);
    EXPECT_EQ(TextOf("GiftBoxDialog/Panel/Title/Label"), LocalizedUtil::t(c.title));
    EXPECT_EQ(Buttons(), c.buttons);
    EXPECT_EQ(Shown("GiftBoxDialog/Panel/Box"), std::string(c.title) == "SeniorBox");
    EXPECT_EQ(GiftBoxController::Ins->pause, c.paused);
    // Closed without the reward: the box stays and the drops go on.
    TapUI("CloseButton");
    Seconds(0.6);
    EXPECT_FALSE(Shown("GiftBoxDialog"));
    EXPECT_NE(BoxAt(2), nullptr);
    EXPECT_FALSE(GiftBoxController::Ins->pause);
  }
}

TEST_F(GiftBoxDialogs, FreeBoostAddsTwoMinutesToWhatIsLeft) {
  OpenWith(Planes(2), 4, 3);
  const struct {
    int64_t left, expected;  // seconds left before and after (0 left: no boost stored)
  } cases[] = {{100, 220}, {-5000, 120}, {0, 120}};
  for (const auto& c : cases) {
    OpenSenior(2, {0});
    const int64_t now = TimeUtil::Timestamp();
    Utils::SetSpeedX2Time(c.left ? now + c.left : 0);
    TapUI("ReceiveButton");  // two frames: the same second
    EXPECT_EQ(Utils::GetSpeedX2Time(), now + c.expected);
    Seconds(0.6);
    EXPECT_EQ(BoxAt(2), nullptr);
    EXPECT_TRUE(ParkingManager::Ins->GetPlace(2)->IsEmpty());  // the boost gives no plane
  }
}

TEST_F(GiftBoxDialogs, FiftyRubiesPayForFourPlanesOrJustTheBoxSlotOnAFullField) {
  // Best plane 10: the senior planes are levels 5 to 7, all four of one level.
  OpenWith("{\"listPlanes\":[{\"level\":10,\"flying\":false,\"parkingIndex\":0}],\"listBoxes\":[]}", 8);
  CurrencyController::SetRuby(49);
  OpenSenior(7, {50, 50});
  TapUI("RubyButton");
  EXPECT_EQ(LastTip(), LocalizedUtil::t("NoEnoughDiamonds"));
  EXPECT_EQ(CurrencyController::GetRuby(), 49);
  EXPECT_TRUE(Shown("GiftBoxDialog"));

  CurrencyController::SetRuby(50);
  TapUI("RubyButton");
  Seconds(0.6);
  EXPECT_EQ(CurrencyController::GetRuby(), 0);
  EXPECT_FALSE(Shown("GiftBoxDialog"));
  EXPECT_FALSE(GiftBoxController::Ins->pause);
  std::set<int32_t> levels;
  for (int i : {1, 2, 3, 7}) {
    ASSERT_NE(PlaneAt(i), nullptr) << i;
    levels.insert(PlaneAt(i)->level);
  }
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_GE(*levels.begin(), 5);
  EXPECT_LE(*levels.begin(), 7);
  for (int i : {4, 5, 6}) EXPECT_TRUE(ParkingManager::Ins->GetPlace(i)->IsEmpty()) << i;
  Step(2);
  EXPECT_EQ(engine::PlayerPrefs::GetString("saved_list_planes").find("listBoxes\":[{"), std::string::npos);

  // A full field: the reward is the one plane on the box's own slot.
  for (int i : {4, 5}) HomeController::Ins->SpawnAPlane(0, ParkingManager::Ins->GetPlace(i), false);
  CurrencyController::SetRuby(60);
  OpenSenior(6, {50, 50});
  TapUI("RubyButton");
  Seconds(0.6);
  EXPECT_EQ(CurrencyController::GetRuby(), 10);
  ASSERT_NE(PlaneAt(6), nullptr);
  EXPECT_GE(PlaneAt(6)->level, 5);
}

TEST_F(GiftBoxDialogs, TapsUnderAnOpenDialogDoNothing) {
  OpenWith(Planes(2), 4);
  HomeController::Ins->SpawnABox(ParkingManager::Ins->GetPlace(2), 0, false);
  Seconds(0.3);
  HomeController::Ins->ShowSpeedX2Dialog();
  Seconds(0.5);
  Tap(PixelOfWorld(SlotAt(2)));
  Seconds(0.6);
  ASSERT_NE(BoxAt(2), nullptr);
  EXPECT_FALSE(BoxAt(2)->opened());
}

}  // namespace
