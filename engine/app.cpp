#include "engine/app.h"

#include <thread>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {

Signal<>& App::OnPhase(Phase phase) {
  static Signal<> phases[static_cast<int>(Phase::Shutdown) + 1];
  return phases[static_cast<int>(phase)];
}

void App::ClearHooks() {
  for (Phase p : {Phase::Input, Phase::FixedStep, Phase::Late, Phase::Render, Phase::EndOfFrame, Phase::Shutdown})
    OnPhase(p).DisconnectAll();
}

void App::Frame(float unscaledDelta) {
  World& w = World::Get();
  Time::BeginFrame(unscaledDelta);
  OnPhase(Phase::Input).Emit();
  w.StartPending();

  fixedAccumulator_ += Time::deltaTime();
  while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-7) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    fixedTime_ += Time::fixedDeltaTime;
    Time::SetFixedStep(true, fixedTime_);
    w.FixedUpdateAll();
    OnPhase(Phase::FixedStep).Emit();
    Time::SetFixedStep(false, fixedTime_);
  }

  w.StartPending();
  w.UpdateAll();
  w.TickRoutines();
  w.LateUpdateAll();
  OnPhase(Phase::Late).Emit();
  OnPhase(Phase::Render).Emit();
  w.EndOfFrame();
  OnPhase(Phase::EndOfFrame).Emit();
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

int App::Run() {
  const Options& o = options_;
  double last = Clock::Monotonic();
  int64_t frame = 0;
  const double minFrame = 1.0 / 60.0;
  for (;;) {
    if (quit_) break;
    if (o.frames && frame >= *o.frames) break;
    if (o.seconds && Time::unscaledTime() >= *o.seconds - 1e-9) break;
    float dt;
    if (o.dt) {
      dt = static_cast<float>(*o.dt);
      if (auto* manual = dynamic_cast<ManualClock*>(&Clock::Source())) manual->Advance(*o.dt);
    } else {
      double now = Clock::Monotonic();
      if (!o.headless || !o.frames) {
        double wait = minFrame - (now - last);
        if (wait > 0.0005) {
          std::this_thread::sleep_for(std::chrono::duration<double>(wait));
          now = Clock::Monotonic();
        }
      }
      dt = frame == 0 ? static_cast<float>(minFrame) : static_cast<float>(now - last);
      last = now;
    }
    Frame(dt);
    ++frame;
  }
  World::Get().BroadcastQuit();
  OnPhase(Phase::Shutdown).Emit();
  return exitStatus_;
}

}  // namespace engine
