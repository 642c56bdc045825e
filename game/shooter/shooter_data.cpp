#include "game/shooter/shooter_data.h"

#include "engine/random.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/screens/home_controller.h"
#include "game/core/pref_store.h"
#include "game/localization/localized_dict.h"
#include "game/client/client.h"
#include "game/client/mod_menu.h"

namespace game {

std::vector<EnemyData> ModEnemy::DefaultDatas() {
  return {{20, 10, "Shooter/EnemyDart", 0},
          {40, 20, "Shooter/EnemyFighter", 0},
          {80, 40, "Shooter/EnemyDelta", 0},
          {220, 120, "Shooter/EnemyBomber", 0}};
}

void ModGame::StartGame() {
  // Leaving the field counts as a pause for it: the field, the time for the offline earnings and the
  // store are saved now.
  if (HomeController::Ins) HomeController::Ins->OnApplicationPause(true);
  if (ModMenu::Ins)
    for (int guard = 0; guard < 64 && !ModMenu::Ins->Pages.empty(); ++guard) ModMenu::Ins->Back(true);
  // The banner would cover the steering area: it comes back with the home screen.
  if (Client::Ins() && Client::Ins()->Ads) Client::Ins()->Ads->HideBanner();
  engine::Time::SetTimeScale(1);
  engine::Log::Info("Arcade mode: starting");
  engine::SceneManager::LoadScene(kSceneName);
}

void ModGame::ReturnToField() {
  engine::Time::SetTimeScale(1);
  engine::Log::Info("Arcade mode: back to the airfield");
  // The first scene loads the text tables again as at start-up.
  LocalizedDict::Ins().UnLoad();
  engine::SceneManager::LoadScene("Splash");
}

int32_t ModGame::BestScore() { return PrefStore::GetInt(kBestScoreKey, 0); }

bool ModGame::OfferScore(int32_t score) {
  if (score <= BestScore()) return false;
  PrefStore::SetInt(kBestScoreKey, score);
  return true;
}

std::mt19937& ShooterRandom::Gen() {
  std::mt19937& gen = engine::Random::Engine();
  return gen;
}

float ShooterRandom::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(Gen());
}

int32_t ShooterRandom::Int(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int32_t>(lo, hi)(Gen());
}

bool ShooterRandom::Chance(float p) { return Range(0, 1) < p; }

void ShooterRandom::Seed(uint32_t seed) { Gen().seed(seed); }

}  // namespace game
