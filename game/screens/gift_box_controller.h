// The gift-box drops of the home screen: every 10 s of game time, while not paused and once the
// tutorial is done, a box lands on the first empty parking slot. It holds a level-1 plane until the
// best plane reaches level 7, then a plane 6 to 20 levels below the best one; one box in ten is a
// senior box.
#pragma once

#include <cstdint>
#include <string>

#include "engine/routine.h"
#include "game/core/singleton.h"

namespace game {

class GiftBoxController : public Singleton<GiftBoxController> {
 public:
  static constexpr float kDropInterval = 10.f;
  static constexpr int32_t kSeniorChance = 10;  // percent

  // While true no box drops (a senior-planes dialog is open).
  bool pause = false;

  // The level index of a dropped box's plane for the best plane level `max`: 0 below 7, otherwise
  // r - 1 with r uniform in [max(max - 20, 1), max - 5).
  static int32_t DropPlaneIndex(int32_t max);
  // A uniform integer in [lo, hi) (lo when the range is empty).
  static int32_t RandomRange(int32_t lo, int32_t hi);

  std::string TypeName() const override { return "GiftBoxController"; }

 protected:
  void Start() override;

 private:
  engine::Routine DropLoop();
  void DropOne();
};

}  // namespace game
