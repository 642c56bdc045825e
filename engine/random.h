// The game's one random source. It starts from the device's entropy; a deterministic run (a fixed
// frame time) seeds it, so that a scripted run draws the same numbers every time.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
  }
  static void Seed(uint32_t seed) { Engine().seed(seed); }
  // The seed of deterministic runs.
  static constexpr uint32_t kFixedSeed = 20260101;
};

}  // namespace engine
