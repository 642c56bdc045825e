// One row of the plane shop's data: whether the level is buyable and its two bar lengths.
#pragma once

#include <cstdint>

namespace game {

struct PlaneInfo {
  int32_t Index = 0;
  bool Visible = false;  // listed as buyable in the shop
  float Speed = 0;       // speed bar, fraction of its full width
  float Earnings = 0;    // earnings bar: Speed - 0.1

  PlaneInfo(int32_t index, bool visible, float speed)
      : Index(index), Visible(visible), Speed(speed), Earnings(speed - 0.1f) {}
};

}  // namespace game
