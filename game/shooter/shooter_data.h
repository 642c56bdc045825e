// The arcade mode's records and entry points: plane and enemy records, the mode's random source, the
// enemy records in use (PlayClient), and ModGame, which enters the mode from the airfield and leaves
// it again.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/core/singleton.h"

namespace game {

struct PlayerData {
  std::string Name;
  float MoveSpeed = 10;
  float Power = 10;
  float ShootInterval = 0.2f;
  std::string Template;
};

struct ModPlayer {
  static inline std::vector<PlayerData> PlayerDatas;
};

struct EnemyData {
  float Life = 0;
  int32_t Score = 0;
  std::string Template;  // resource path of the enemy's template
  int32_t Spend = 0;
};

struct ModEnemy {
  std::vector<EnemyData> EnemyDatas;
  // The enemy kinds the mode ships: dart, fighter, delta, heavy bomber.
  static std::vector<EnemyData> DefaultDatas();
};

// The enemy records in use while the scene runs.
class PlayClient : public Singleton<PlayClient> {
 public:
  ModEnemy Enemy;
  std::string TypeName() const override { return "PlayClient"; }
};

class ModGame {
 public:
  static constexpr const char* kSceneName = "Game";
  static constexpr const char* kBestScoreKey = "shooter_best_score";
  static inline PlayerData ChoosedPlayer;

  // Leaves the airfield for the arcade mode: the field is saved as at a pause, the home screen and
  // its dialogs are closed (their music, timers and routines end with them), and the scene "Game"
  // replaces the current one at the end of the frame.
  static void StartGame();
  // Back to the airfield: normal time, and the first scene again, which restores the saved field.
  static void ReturnToField();

  static int32_t BestScore();
  // Stores `score` when it beats the best; returns true when it did.
  static bool OfferScore(int32_t score);
};

// The mode's random numbers (uniform); tests seed it.
class ShooterRandom {
 public:
  static float Range(float lo, float hi);  // [lo, hi]
  static int32_t Int(int32_t lo, int32_t hi);  // lo … hi, both included
  static bool Chance(float p);  // true with probability p
  static void Seed(uint32_t seed);

 private:
  static std::mt19937& Gen();
};

}  // namespace game
