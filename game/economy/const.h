// Fixed tables of the economy.
#pragma once

#include <array>
#include <cstdint>

#include "game/core/utils.h"

namespace game {

struct Const {
  // Earnings multiplier by airline level - 1.
  static constexpr std::array<float, 6> AIRLINE_INCREASE_PERCENT = {1.0f, 1.1f, 1.2f, 1.5f, 2.0f, 3.0f};
  // Ruby prices of airline levels 2 to 6.
  static constexpr std::array<int32_t, 5> AIRLINE_LEVEL_PRICES = {150, 400, 800, 1500, 3000};
  // Player levels that add one parking slot and one runway slot.
  static constexpr std::array<int32_t, 8> AddParkLevel = Utils::kSlotLevels;

  static bool IsAddParkLevel(int32_t level) {
    for (int32_t l : AddParkLevel)
      if (l == level) return true;
    return false;
  }
  // The multiplier of an airline level (clamped to 1..6).
  static float AirlineIncrease(int32_t airlineLevel) {
    int32_t i = airlineLevel < 1 ? 0 : (airlineLevel > 6 ? 5 : airlineLevel - 1);
    return AIRLINE_INCREASE_PERCENT[static_cast<size_t>(i)];
  }
};

}  // namespace game
