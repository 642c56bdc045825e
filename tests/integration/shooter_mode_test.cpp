// The arcade mode entered from the home screen like a player does (career button, Arcade tab, Play),
// played with touches until the score rises, and left with the back key: the field comes back as it
// was, time runs at normal speed, and nothing of the home screen ran while the mode was on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/focus.h"
#include "engine/ui/text.h"
#include "game/screens/gift_box.h"
#include "game/screens/home_controller.h"
#include "game/shooter/enemy.h"
#include "game/shooter/player.h"
#include "game/shooter/score.h"
#include "game/shooter/shooter_screen.h"
#include "game/shooter/shooter_data.h"
#include "game/widgets/music.h"
#include "game/widgets/sound.h"
#include "home_fixture.h"

namespace {

using namespace game;
using engine::Vec2;

// What stands on each slot: plane level (or -box level) and whether it is out flying.
using FieldState = std::vector<std::tuple<int32_t, int32_t, bool>>;

FieldState Field() {
  FieldState out;
  for (ParkingPlace* place : ParkingManager::Ins->places) {
    if (Plane* p = place->GetPlane()) out.emplace_back(place->GetPlaceIndex(), p->level, p->flying || p->takingOff());
    else if (GiftBox* b = place->GetBox()) out.emplace_back(place->GetPlaceIndex(), -(b->planeIndex + 1), false);
  }
  return out;
}

bool AnyMusicVoice() {
  for (const auto& v : engine::Audio::Get().Voices())
    if (v.clip.find("Music") != std::string::npos || v.clip.find("SpeedX2") != std::string::npos) return true;
  return engine::Audio::Get().IsMusicPlaying();
}

class ShooterMode : public HomeFixture {
 protected:
  void OpenHome() {
    Utils::SetBuyedPlane(2);
    Utils::SetMergedPlane();
    Utils::SetRunnedPlane();
    Utils::SetReturnedPlane();
    Utils::SetNumOfPlaces(8);
    engine::PlayerPrefs::SetString(
        "saved_list_planes",
        "{\"listPlanes\":[{\"level\":3,\"flying\":false,\"parkingIndex\":0},"
        "{\"level\":3,\"flying\":true,\"parkingIndex\":1},{\"level\":5,\"flying\":false,\"parkingIndex\":4}],"
        "\"listBoxes\":[{\"planeLevel\":2,\"parkingIndex\":6,\"higherBox\":true}]}");
    engine::SceneManager::LoadScene("Splash");
    Seconds(3);
    ASSERT_NE(HomeController::Ins, nullptr);
  }
};

TEST_F(ShooterMode, FromTheCareerDialogIntoTheArcadeAndBackToTheSameField) {
  OpenHome();
  const FieldState before = Field();
  ASSERT_EQ(before.size(), 4u);
  const platform::Decimal coins = CurrencyController::GetTotalCoin();

  Tap(PixelOfUI("CareerButton"));
  Seconds(0.8);
  Tap(PixelOfUI("ArcadeTab"));
  Seconds(0.3);
  const int bannersBefore = client.plugin->Count("showBannerAds");
  const int hidesBefore = client.plugin->Count("hideBannerAds");
  Tap(PixelOfUI("ArcadePlayButton"));
  Step(3);
  EXPECT_EQ(client.plugin->Count("hideBannerAds"), hidesBefore + 1) << "no banner over the steering area";
  EXPECT_EQ(client.plugin->Count("showBannerAds"), bannersBefore);

  // The home screen is gone with its music, sounds and timers; the mode runs.
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
  EXPECT_EQ(HomeController::Ins, nullptr);
  EXPECT_EQ(Music::instance, nullptr);
  EXPECT_EQ(Sound::instance, nullptr);
  EXPECT_TRUE(ModMenu::Ins->Pages.empty());
  Seconds(0.5);
  EXPECT_FALSE(AnyMusicVoice());

  // Fly under the lowest enemy until something is shot down.
  auto* player = engine::GameObject::Find("Player")->GetComponent<Player>();
  player->hearts = 1000;  // the test flies into enemies now and then; the round must not end
  engine::Vec2 finger = PixelOfWorld({0, -3.5f, 0});
  engine::Input::InjectPointerDown(finger);
  for (int frame = 0; frame < 60 * 60 && GameManager::Ins->Score == 0; ++frame) {
    Enemy* low = nullptr;
    for (auto& e : EnemySpawn::Ins->allBoardEnemy)
      if (e && (!low || e->transform()->position().y < low->transform()->position().y)) low = e.get();
    if (low) {
      finger = PixelOfWorld({std::clamp(low->transform()->position().x, -2.5f, 2.5f), -3.5f, 0});
      engine::Input::InjectPointerMove(finger);
    }
    Step();
  }
  const int32_t score = GameManager::Ins->Score;
  EXPECT_GT(score, 0);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  engine::Input::InjectPointerUp(finger);
  Step();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);

  // The back key: the airfield again, at normal speed, with the field as it was.
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  Step(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Splash");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  Seconds(3);
  ASSERT_NE(HomeController::Ins, nullptr);
  EXPECT_EQ(Field(), before);
  EXPECT_EQ(client.plugin->Count("showBannerAds"), bannersBefore + 1) << "the banner is back on the field";
  EXPECT_GE(CurrencyController::GetTotalCoin(), coins);
  EXPECT_EQ(ModMenu::Ins->TopPageGroupCount(), 1u);
  EXPECT_EQ(ModGame::BestScore(), score);
  EXPECT_EQ(engine::GameObject::Find("Player"), nullptr);
}

// On a TV by the remote alone: the career button, the Settings tab, the Arcade tab and Play are a few
// presses apart, and the mode's prompts speak of the OK button, not of touching, until a finger
// touches the screen.
TEST_F(ShooterMode, ReachedByKeysOnATvWithPromptsForTheRemote) {
  engine::Screen::SetSize(1920, 1080);
  OpenHome();
  Press(engine::KeyCode::Down);  // the first key only shows the focus
  ASSERT_TRUE(engine::FocusNavigator::remoteMode());
  const int toCareer = FocusTo("CareerButton");
  EXPECT_GE(toCareer, 0);
  EXPECT_LE(toCareer, 6);
  Press(engine::KeyCode::Return);
  Seconds(0.8);
  // The settings on the way: their tab, then the arcade's.
  const int toSettings = FocusTo("SettingTab");
  EXPECT_GE(toSettings, 0);
  EXPECT_LE(toSettings, 4);
  Press(engine::KeyCode::Return);
  Seconds(0.3);
  ASSERT_TRUE(engine::GameObject::Find("SettingTabPage") && engine::GameObject::Find("SettingTabPage")->activeInHierarchy());
  std::printf("FIGURE settings_presses %d\n", 1 + toCareer + 1 + toSettings + 1);
  const int toTab = FocusTo("ArcadeTab");
  EXPECT_GE(toTab, 0);
  EXPECT_LE(toTab, 4);
  Press(engine::KeyCode::Return);
  Seconds(0.3);
  const int toPlay = FocusTo("ArcadePlayButton");
  EXPECT_GE(toPlay, 0);
  EXPECT_LE(toPlay, 4);
  Press(engine::KeyCode::Return);
  Step(3);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
  ASSERT_NE(ShooterScreen::Ins, nullptr);
  std::printf("FIGURE arcade_presses_from_settings %d\n", toTab + 1 + toPlay + 1);

  Step(2);
  ShooterScreen* screen = ShooterScreen::Ins;
  EXPECT_TRUE(screen->keyPrompts());
  EXPECT_EQ(screen->startHintText->text, "Hold OK to fly");
  EXPECT_FALSE(screen->startFinger->activeSelf());
  // Held OK flies; let go, the slow-motion prompt asks for OK again.
  engine::Input::InjectKey(engine::KeyCode::Return, true);
  Step(3);
  EXPECT_FALSE(screen->startHint->activeSelf());
  engine::Input::InjectKey(engine::KeyCode::Return, false);
  Step(3);
  ASSERT_TRUE(screen->IsSlowCueShown());
  EXPECT_EQ(screen->slowPrompt->text, "Hold OK to fly on");
  // A finger on the screen: the touch prompt again.
  engine::Input::InjectPointerDown(PixelOfWorld({0, -3.5f, 0}));
  Step(2);
  engine::Input::InjectPointerUp(PixelOfWorld({0, -3.5f, 0}));
  Step(3);
  EXPECT_FALSE(screen->keyPrompts());
  EXPECT_EQ(screen->slowPrompt->text, "Touch the screen to fly on");
}

}  // namespace
