// The game's one random source. It starts from the device's entropy; a deterministic run (a fixed
// frame time) seeds it, so that a scripted run draws the same numbers every time.
#pragma once

#include <cstdint>
#include <random>

#include "platform/uuid.h"

namespace engine {

class Random {
 public:
  static std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
  }
  // Seeds it and draws the identifiers (sessions, device) from it too.
  static void Seed(uint32_t seed) {
    Engine().seed(seed);
    platform::UseUuidGenerator(&Engine());
  }
  // The seed of deterministic runs.
  static constexpr uint32_t kFixedSeed = 20260101;
};

}  // namespace engine
