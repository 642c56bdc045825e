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

// The looping music voices playing now, by clip.
std::vector<std::string> MusicVoices() {
  std::vector<std::string> out;
  for (const auto& v : engine::Audio::Get().Voices())
    if (v.clip.find("Music") != std::string::npos || v.clip.find("SpeedX2") != std::string::npos) out.push_back(v.clip);
  if (engine::Audio::Get().IsMusicPlaying()) out.push_back("(music stream)");
  return out;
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

  // The home screen is gone with its music, sounds and timers; the mode runs with music of its own.
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
  EXPECT_EQ(HomeController::Ins, nullptr);
  EXPECT_EQ(Music::instance, nullptr);
  EXPECT_EQ(Sound::instance, nullptr);
  EXPECT_TRUE(ModMenu::Ins->Pages.empty());
  Seconds(0.5);
  EXPECT_EQ(MusicVoices(), std::vector<std::string>{"ArcadeMusic"});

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

// On a TV the round uses the width: the plane flies out to the sides, the sea is dressed with islands
// that come back elsewhere instead of the same rows again, and the bar's texts read from a sofa inside
// the overscan-safe area.
TEST_F(ShooterMode, OnATvThePlayAreaAndTheSeaUseTheWidth) {
  engine::Screen::SetSize(1920, 1080);
  engine::SceneManager::LoadScene("Game");
  Step(3);
  ASSERT_NE(ShooterScreen::Ins, nullptr);
  EXPECT_EQ(engine::GameObject::Find("Sky"), nullptr);
  ASSERT_NE(engine::GameObject::Find("Sea"), nullptr);

  // The bar: every text at least 26 px high, every text and button inside the safe area.
  engine::GameObject* bar = engine::GameObject::Find("TopBar");
  ASSERT_NE(bar, nullptr);
  for (auto* t : bar->GetComponentsInChildren<engine::Text>()) {
    auto* rt = dynamic_cast<engine::RectTransform*>(t->transform());
    const engine::Rect w = rt->WorldRect();
    auto* canvas = rt->GetComponentInParent<engine::Canvas>();
    const Vec2 a = canvas->CanvasToPixel({w.x, w.yMax()}), b = canvas->CanvasToPixel({w.xMax(), w.y});
    SCOPED_TRACE(t->gameObject()->name());
    EXPECT_GE(t->fontSize * (b.y - a.y) / rt->size().y, 26.f);
    EXPECT_GE(a.x, 96.f);
    EXPECT_LE(b.x, 1824.f);
    EXPECT_GE(a.y, 54.f);
  }
  EXPECT_GE(PixelOfUI("CloseButton").x, 96.f + 30);

  // Held OK and Right: the plane goes well past the phone's edge and stays on the screen.
  engine::Input::InjectKey(engine::KeyCode::Return, true);
  engine::Input::InjectKey(engine::KeyCode::Right, true);
  Seconds(1.5);
  engine::Input::InjectKey(engine::KeyCode::Right, false);
  Step(2);
  const float x = ShooterScreen::Ins->player->transform()->position().x;
  EXPECT_GT(x, 5.f);
  EXPECT_LT(PixelOfWorld({x, 0, 0}).x, 1920 * 0.95f);

  // One lap of the dressing later (the islands went down and came back in), they stand elsewhere.
  auto islandsX = [] {
    std::vector<float> xs;
    for (engine::Transform* t : engine::GameObject::Find("SeaDecor")->transform()->children())
      if (t->gameObject()->name() == "Island") xs.push_back(t->localPosition().x);
    return xs;
  };
  const std::vector<float> before = islandsX();
  ASSERT_GE(before.size(), 5u);
  Seconds(2 * (5.6 + 2) / 3);
  const std::vector<float> after = islandsX();
  int moved = 0;
  for (size_t i = 0; i < before.size(); ++i) moved += std::abs(after[i] - before[i]) > 0.5f;
  EXPECT_GE(moved, static_cast<int>(before.size()) / 2);
  engine::Input::InjectKey(engine::KeyCode::Return, false);
}

}  // namespace
