// Ordinary gift boxes on the real home screen: a box bought in the shop or restored from the save
// opens on a tap (or by itself after 3 s) and leaves its plane on the slot, saved with the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home_fixture.h"
#include "engine/audio/audio.h"
#include "game/screens/career_dialog.h"
#include "game/screens/gift_box.h"
#include "game/screens/home_controller.h"
#include "game/client/mod_menu.h"

namespace {

using namespace game;

// Follows a gift box from its slot to the plane it leaves there, through real frames and taps.
// OpenAt writes the save and the player level before it opens the screen, because the field is
// restored from the store. The tests then read the slot through BoxAt and PlaneAt, and check the
// sound history, the recorded interstitial calls and the saved field.
class GiftBoxes : public HomeFixture {
 protected:
  void OpenAt(int32_t playerLevel, const std::string& boxes = "[]") {
    Utils::SetBuyedPlane(2);
    Utils::SetMergedPlane();
    Utils::SetRunnedPlane();
    Utils::SetReturnedPlane();
    Utils::SetPlayerLevel(playerLevel);
    for (int32_t level = 2; level <= 6; ++level) Utils::SetUnlockedPlaneLevel(level);
    engine::PlayerPrefs::SetString("saved_list_planes", "{\"listPlanes\":[{\"level\":2,\"flying\":false,"
                                                        "\"parkingIndex\":0}],\"listBoxes\":" + boxes + "}");
    // Set before Open, so calls made while the screen starts are recorded too.
    client.plugin->onCall = [this](const client_test::RecordingPlugin::CallRecord& c) {
      if (c.method == "showInterAds") inters.push_back(c.args[0]);
    };
    Open();
  }
  static GiftBox* BoxAt(int i) {
    auto* t = ParkingManager::Ins->GetPlace(i)->transform();
    // Null for an empty slot and also when the first child is not a box, so a slot whose box
    // became a plane gives null.
    return t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<GiftBox>() : nullptr;
  }
  static int OpenSounds() {
    int n = 0;
    for (const engine::AudioPlayRecord& r : engine::Audio::Get().History()) n += r.clip == "BoxOpen";
    return n;
  }
  std::vector<std::string> inters;
};

TEST_F(GiftBoxes, BoughtBoxOpensOnATapAndLeavesItsPlane) {
  const struct {
    int32_t playerLevel;
    bool interstitial;
  } cases[] = {{2, false}, {4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("player level " + std::to_string(c.playerLevel));
    // Both cases share one fixture, so the first one's objects, static state, store and recorded
    // calls must all go before the second.
    engine::World::Get().Reset();
    ResetGame();
    engine::PlayerPrefs::DeleteAll();
    inters.clear();
    OpenAt(c.playerLevel);
    CurrencyController::AddCoin(platform::Decimal(100000));
    // The 2 is a zero-based plane index, so the box gives a level-3 plane; slot 0 is taken, so it
    // lands on slot 1.
    HomeController::Ins->CheckAndSpawnNewPlane(2, true, false);  // the shop's box purchase
    CloseDialogs();
    Seconds(0.5);
    ASSERT_NE(BoxAt(1), nullptr);
    engine::Audio::Get().ClearHistory();
    Tap(PixelOfWorld(SlotAt(1)));
    // A tap takes two frames, so the box is still there, in the middle of its half second of
    // opening.
    EXPECT_TRUE(BoxAt(1)->opened());
    EXPECT_EQ(OpenSounds(), 1) << "the lid pops with its sound";
    Tap(PixelOfWorld(SlotAt(1)));  // a second tap while it opens changes nothing
    Seconds(0.6);
    EXPECT_EQ(OpenSounds(), 1);
    EXPECT_EQ(BoxAt(1), nullptr);
    ASSERT_NE(PlaneAt(1), nullptr);
    EXPECT_EQ(PlaneAt(1)->level, 3);
    EXPECT_EQ(PlaneAt(0)->level, 2);
    Step(2);
    std::string saved = engine::PlayerPrefs::GetString("saved_list_planes");
    EXPECT_NE(saved.find("{\"level\":3,\"flying\":false,\"parkingIndex\":1}"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"listBoxes\":[]"), std::string::npos) << saved;
    EXPECT_EQ(inters, c.interstitial ? std::vector<std::string>{"openBox"} : std::vector<std::string>{});
  }
}

TEST_F(GiftBoxes, RestoredBoxOpensByItselfButNotUnderADialog) {
  OpenAt(2, "[{\"planeLevel\":1,\"parkingIndex\":2,\"higherBox\":false}]");
  ASSERT_NE(BoxAt(2), nullptr);
  CareerDialog::Show();
  Step(2);
  ASSERT_TRUE(HomeController::Ins->IsDialogShowed());
  Seconds(3.5);  // the auto-open fires under the dialog: ignored
  ASSERT_NE(BoxAt(2), nullptr);
  EXPECT_FALSE(BoxAt(2)->opened());
  CloseDialogs();
  Tap(PixelOfWorld(SlotAt(2)));
  Seconds(0.6);
  EXPECT_EQ(BoxAt(2), nullptr);
  ASSERT_NE(PlaneAt(2), nullptr);
  EXPECT_EQ(PlaneAt(2)->level, 1);

  engine::World::Get().Reset();
  ResetGame();
  // The saved planeLevel is the level itself, 4 giving level 4, unlike the zero-based index of a
  // purchase.
  OpenAt(2, "[{\"planeLevel\":4,\"parkingIndex\":3,\"higherBox\":false}]");
  // At 2.5 s the box must still be there; 1.2 s more makes 3.7 s, past the 3.5 s that waiting and
  // opening take.
  Seconds(2.5);
  ASSERT_NE(BoxAt(3), nullptr);
  Seconds(1.2);  // 3 s after the start, then half a second of opening
  EXPECT_EQ(BoxAt(3), nullptr);
  ASSERT_NE(PlaneAt(3), nullptr);
  EXPECT_EQ(PlaneAt(3)->level, 4);
}

}  // namespace
