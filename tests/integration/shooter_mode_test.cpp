// The arcade mode entered from the home screen like a player does (career button, Arcade tab, Play),
// played with touches until the score rises, and left with the back key: the field comes back as it
// was, time runs at normal speed, and nothing of the home screen ran while the mode was on.
#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/screens/gift_box.h"
#include "game/screens/home_controller.h"
#include "game/shooter/enemy.h"
#include "game/shooter/player.h"
#include "game/shooter/score.h"
#include "game/shooter/shooter_data.h"
#include "game/widgets/music.h"
#include "game/widgets/sound.h"
#include "home_fixture.h"

namespace {

using namespace game;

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
  Tap(PixelOfUI("ArcadePlayButton"));
  Step(3);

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
  EXPECT_GE(CurrencyController::GetTotalCoin(), coins);
  EXPECT_EQ(ModMenu::Ins->TopPageGroupCount(), 1u);
  EXPECT_EQ(ModGame::BestScore(), score);
  EXPECT_EQ(engine::GameObject::Find("Player"), nullptr);
}

}  // namespace
