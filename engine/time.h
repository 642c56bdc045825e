// Frame time, game time with a time scale, unscaled time and real time since start-up.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float fixedDeltaTime = 0.02f;
  // The longest game-time step one frame may take (longer frames are clamped, so a stall does not
  // run hundreds of fixed steps).
  static constexpr float maximumDeltaTime = 0.3333333f;

  // Game time: the frame's step scaled by timeScale (inside FixedUpdate: the fixed step).
  static float deltaTime();
  static float unscaledDeltaTime() { return unscaledDelta_; }
  static double time() { return inFixedStep_ ? fixedTime_ : time_; }
  static double unscaledTime() { return unscaledTime_; }
  static double fixedTime() { return fixedTime_; }
  // Seconds of real time since start-up, read from the clock source at the moment of the call.
  static double realtimeSinceStartup();
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static uint64_t frameCount() { return frameCount_; }
  static bool inFixedTimeStep() { return inFixedStep_; }

  // Used by the frame loop and by tests.
  static void Reset();
  static void BeginFrame(float unscaledDelta);
  // A frame while the game is paused: unscaled time goes on, game time stands (deltaTime is 0).
  static void BeginPausedFrame(float unscaledDelta);
  static void SetFixedStep(bool inStep, double fixedTime);

 private:
  static inline float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
  static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, startup_ = 0;
  static inline uint64_t frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
