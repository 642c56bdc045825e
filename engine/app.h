// The application: the points where engine modules plug into the frame, and the run's state (paused,
// quitting, the exit status, the options). The frame loop that runs the phases is engine/runtime/
// frame_loop.h.
//
// One frame: the input phase, fixed steps (FixedUpdate, then the fixed-step phase such as triggers),
// Start of new components, Update, routines, LateUpdate, the late phase (tweens), the render phase, the
// destroy queue and a pending scene load, the end-of-frame phase. A module plugs into a phase by
// connecting to its signal and keeping the connection for as long as it is installed:
//   hook_ = App::OnPhase(Phase::Input).Connect([] { ... }, -100);
// A listener that throws is logged; the frame and the other listeners go on.
#pragma once

#include <string>

#include "engine/options.h"
#include "engine/signal.h"

namespace engine {

enum class Phase { Input, FixedStep, Late, Render, EndOfFrame, Shutdown };

class App {
 public:
  // The phase's signal; its listeners run in ascending `order`, then in the order they connected.
  static Signal<>& OnPhase(Phase phase);
  // Ends every phase's connections.
  static void ClearHooks();

  // Lifecycle events from the platform (window focus, minimise, background) or a script.
  static void SetPaused(bool paused);
  static bool paused() { return paused_; }
  static void Quit();
  static bool quitRequested() { return quit_; }
  // Sets the exit status the run ends with (errors found by modules, e.g. a bad script line).
  static void Fail(int status, const std::string& message);

  static void SetOptions(const Options& options) { options_ = options; }
  static const Options& options() { return options_; }
  static bool headless() { return options_.headless; }
  static int exitStatus() { return exitStatus_; }

  // Test support: clears the quit request and status.
  static void ResetState();

 private:
  // The frame loop keeps the fixed-step clock here.
  friend class FrameLoop;
  static inline Options options_{};
  static inline bool paused_ = false;
  static inline bool quit_ = false;
  static inline int exitStatus_ = 0;
  static inline double fixedAccumulator_ = 0;
  static inline double fixedTime_ = 0;
};

}  // namespace engine
