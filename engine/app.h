// The application: the points where engine modules plug into the frame, and the run's state (paused,
// quitting, the exit status, the options). The frame loop that runs the phases is engine/runtime/
// frame_loop.h.
//
// One frame: input hooks, fixed steps (FixedUpdate, then fixed-step hooks such as triggers), Start of
// new components, Update, routines, LateUpdate, late hooks (tweens), render hooks, the destroy queue and
// a pending scene load, end-of-frame hooks.
#pragma once

#include <functional>
#include <string>

#include "engine/options.h"

namespace engine {

enum class Phase { Input, FixedStep, Late, Render, EndOfFrame, Shutdown };

class App {
 public:
  using Hook = std::function<void()>;
  // Hooks of a phase run in ascending `order`, then in the order they were added.
  static int AddHook(Phase phase, Hook hook, int order = 0);
  static void RemoveHook(int id);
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
  // The frame loop runs the phases' hooks and keeps the fixed-step clock here.
  friend class FrameLoop;
  static void RunHooks(Phase phase);
  static inline Options options_{};
  static inline bool paused_ = false;
  static inline bool quit_ = false;
  static inline int exitStatus_ = 0;
  static inline double fixedAccumulator_ = 0;
  static inline double fixedTime_ = 0;
};

}  // namespace engine
