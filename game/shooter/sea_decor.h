// The wide screen's sea: islands and clouds laid one by one over the plain water and drifting down
// with it (the clouds a little faster, being nearer), each one coming back in above the screen at a
// new place, in a new shape and size, when it has passed below, so that the sea never shows the
// same rows twice.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SeaDecor : public engine::Component {
 public:
  float speed = 3;              // the water's, world units a second
  float cloudSpeedFactor = 1.6f;
  int islands = 7, clouds = 6;  // over the visible sea
  float pixelsPerUnit = 88;     // the sprites' scale

  std::string TypeName() const override { return "SeaDecor"; }

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Piece {
    engine::SpriteRenderer* renderer = nullptr;
    bool cloud = false;
  };
  void Dress(Piece& p);
  float Random(float from, float to) { return std::uniform_real_distribution<float>(from, to)(rng_); }
  float halfWidth_ = 10, halfHeight_ = 6;
  std::vector<Piece> pieces_;
  std::mt19937 rng_{2027};
};

}  // namespace game
