/*
 * Keeps the static frame clocks: BeginFrame or BeginPausedFrame opens a frame, then SetFixedStep
 * switches deltaTime() and time() to fixed-step values until it is called with false.
 */
#include "engine/time.h"

#include <algorithm>

#include "engine/clock.h"

namespace engine {

float Time::deltaTime() { return inFixedStep_ ? fixedDeltaTime : delta_; }

double Time::realtimeSinceStartup() { return Clock::Monotonic() - startup_; }

void Time::Reset() {
  delta_ = unscaledDelta_ = 0;
  timeScale_ = 1;
  time_ = unscaledTime_ = fixedTime_ = 0;
  frameCount_ = 0;
  inFixedStep_ = false;
  startup_ = Clock::Monotonic();
}

void Time::BeginFrame(float unscaledDelta) {
  unscaledDelta = std::max(0.f, unscaledDelta);
  unscaledDelta_ = unscaledDelta;
  // The clamp comes before the scale: a 1 s stall at scale 2 moves game time about 0.667 s, while
  // unscaled time takes the full second.
  delta_ = std::min(unscaledDelta, maximumDeltaTime) * timeScale_;
  time_ += delta_;
  unscaledTime_ += unscaledDelta;
  ++frameCount_;
}

void Time::BeginPausedFrame(float unscaledDelta) {
  unscaledDelta = std::max(0.f, unscaledDelta);
  unscaledDelta_ = unscaledDelta;
  delta_ = 0;
  unscaledTime_ += unscaledDelta;
  ++frameCount_;
}

void Time::SetFixedStep(bool inStep, double fixedTime) {
  inFixedStep_ = inStep;
  fixedTime_ = fixedTime;
}

}  // namespace engine
