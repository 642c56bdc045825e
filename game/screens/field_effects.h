// Small pieces of the field: the coin burst, a world object that follows a UI element (the delete
// bin sits in the bottom bar wherever the layout puts it), and the experience numbers on the bar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class RectTransform;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

// Coins that burst out of a point, rise, fall and fade; the effect then hides its coins, to be
// played again by the next burst (Replay) instead of being made anew.
class CoinEffect : public engine::Component {
 public:
  static constexpr float kLife = 0.8f;
  // Shows the burst again from the start, its coins drawn at `sortingOrder`.
  void Replay(int sortingOrder);
  // The burst is over and its coins hidden.
  bool Done() const { return done_; }
  std::string TypeName() const override { return "CoinEffect"; }

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Coin {
    engine::SpriteRenderer* renderer;
    engine::Vec2 velocity, launch;
  };
  std::vector<Coin> coins_;
  float age_ = 0;
  bool done_ = false;
};

// Keeps its object (a world object) on the screen point of a UI element's centre.
class WorldAnchor : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> anchor;
  void Follow();
  std::string TypeName() const override { return "WorldAnchor"; }

 protected:
  void Start() override { Follow(); }
  void LateUpdate() override { Follow(); }
};

// Writes "gathered/needed" experience on the level bar, whenever either number changes.
class ExperienceLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  void Refresh();
  std::string TypeName() const override { return "ExperienceLabel"; }

 protected:
  void Start() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  int32_t shownXp_ = -1, shownPass_ = -1;
};

}  // namespace game
