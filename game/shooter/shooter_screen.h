// The arcade mode's screen controller: the back key and the close button return to the airfield,
// the slow-motion cue shows while no finger is down, the hearts, the weapon in use and the best score
// are shown, the pace rises with the score, and the game-over panel offers another round or the way
// back. The best score is kept under ModGame::kBestScoreKey.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class Player;
class EnemySpawn;

// Fits the camera to the screen so the whole play area shows at every supported shape.
class ShooterCamera : public engine::Component {
 public:
  static constexpr float kMinHalfHeight = 5.6f;
  static constexpr float kMinHalfWidth = 2.8f;
  // Half the width the plane flies in and the enemies come in: a phone's, and at most this on a
  // screen wider than tall, where the play area spreads over the width.
  static constexpr float kPhoneHalfWidth = 2.5f;
  static constexpr float kWideHalfWidth = 6.f;
  // The orthographic size for a screen of that shape.
  static float SizeFor(int width, int height);
  // The play area's half width for a screen of that shape (world units).
  static float PlayHalfWidth(int width, int height);
  // The same for the current screen.
  static float PlayHalfWidth();
  std::string TypeName() const override { return "ShooterCamera"; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  int w_ = -1, h_ = -1;
};

class ShooterScreen : public engine::Component {
 public:
  static inline ShooterScreen* Ins = nullptr;

  engine::Ref<Player> player;
  engine::Ref<EnemySpawn> spawner;
  engine::Ref<engine::GameObject> slowCue;     // tint and panel shown in slow motion
  engine::Ref<engine::GameObject> startHint;   // "touch and hold" before the first touch
  engine::Ref<engine::GameObject> gameOver;    // the panel at the end of a round
  engine::Ref<engine::Text> bestText;
  engine::Ref<engine::Text> weaponText;
  engine::Ref<engine::Text> finalScoreText;
  engine::Ref<engine::Text> finalBestText;
  engine::Ref<engine::Text> slowPrompt;
  engine::Ref<engine::Text> startHintText;     // the start hint's words
  engine::Ref<engine::GameObject> startFinger; // the start hint's finger, shown for touch play
  std::vector<engine::Ref<engine::Image>> hearts;

  bool touched() const { return touched_; }
  // True while the prompts speak of keys (the round is played with a remote, keys or a gamepad).
  bool keyPrompts() const { return keyPrompts_; }
  bool IsSlowCueShown() const;
  bool IsGameOver() const { return over_; }
  // Back to the airfield (close button, back key, game-over button).
  void Leave();
  // Another round in a fresh scene.
  void PlayAgain();
  std::string TypeName() const override { return "ShooterScreen"; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowWeapon();
  void ShowGameOver();
  bool touched_ = false;
  bool keyPrompts_ = false;
  void ShowPrompts(bool keys);
  bool over_ = false;
  bool leaving_ = false;
  int32_t weaponChanges_ = -1;
};

}  // namespace game
