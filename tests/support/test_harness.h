// A world on a manual clock for tests: every step moves time exactly.
#pragma once

#include "engine/app.h"
#include "engine/clock.h"
#include "engine/runtime/frame_loop.h"
#include "engine/tween/tween.h"
#include "engine/world.h"

namespace engine {

class TestHarness {
 public:
  explicit TestHarness(int64_t unixMillis = 1767225600000LL) : clock(unixMillis) {
    Clock::SetSource(&clock);
    App::ResetState();
    Tweens::KillAll();
    World::Get().Reset();
  }
  ~TestHarness() {
    Tweens::KillAll();
    World::Get().Reset();
    App::ResetState();
    Clock::SetSource(nullptr);
  }
  TestHarness(const TestHarness&) = delete;
  TestHarness& operator=(const TestHarness&) = delete;

  // Advances the clock and runs `frames` frames of `dt` seconds each.
  void Step(float dt = 1.f / 60.f, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock.Advance(dt);
      FrameLoop::Frame(dt);
    }
  }
  // Runs frames of `dt` until `seconds` of unscaled time have passed.
  void StepSeconds(double seconds, float dt = 1.f / 60.f) {
    int n = static_cast<int>(seconds / dt + 0.5);
    Step(dt, n);
  }

  ManualClock clock;
};

}  // namespace engine
