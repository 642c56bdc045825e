// The score keeper, the score line and the scrolling background of the arcade mode.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "game/core/singleton.h"

namespace engine {
class Text;
}

namespace game {

class GameManager : public Singleton<GameManager> {
 public:
  int32_t Score = 0;
  // Adds an enemy's score and raises playScoreChanged with the new total.
  void AddScore(int32_t enemyScore);
  std::string TypeName() const override { return "GameManager"; }
};

// Shows the localized "Score: N" on every playScoreChanged. The score changes at every kill: the
// line is put together in a kept buffer from the words around the number, read once.
class UITopScore : public engine::Component {
 public:
  engine::Ref<engine::Text> scoreText;
  std::string TypeName() const override { return "UITopScore"; }

 protected:
  void Start() override;

 private:
  void Show(int32_t score);
  std::string before_, after_;  // the words around "{0}"
  bool plain_ = false;          // the text has one plain "{0}" and no other item
  std::string line_;
};

// Scrolls its object down by (game time × speed) modulo tileSizeZ from where it started.
class BGMoveMent : public engine::Component {
 public:
  float speed = 3;
  float tileSizeZ = 10.2f;
  std::string TypeName() const override { return "BGMoveMent"; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vec3 _startPos;
};

}  // namespace game
