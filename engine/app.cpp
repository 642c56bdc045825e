/*
 * Holds one signal per frame phase and the run's state: a quit or failure only sets fields that
 * others query, while a change of pause also goes out to the world at once.
 */
#include "engine/app.h"

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

Signal<>& App::OnPhase(Phase phase) {
  // Sized from Shutdown, so that must stay the last phase.
  static Signal<> phases[static_cast<int>(Phase::Shutdown) + 1];
  return phases[static_cast<int>(phase)];
}

void App::ClearHooks() {
  for (Phase p : {Phase::Input, Phase::FixedStep, Phase::Late, Phase::Render, Phase::EndOfFrame, Phase::Shutdown})
    OnPhase(p).DisconnectAll();
}

void App::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  World::Get().BroadcastPause(paused);
}

void App::Quit() { quit_ = true; }

void App::Fail(int status, const std::string& message) {
  if (!message.empty()) Log::Error(message);
  exitStatus_ = status;
  quit_ = true;
}

void App::ResetState() {
  quit_ = false;
  paused_ = false;
  exitStatus_ = 0;
  fixedAccumulator_ = 0;
  fixedTime_ = 0;
}

}  // namespace engine
