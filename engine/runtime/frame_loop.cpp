#include "engine/runtime/frame_loop.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/app.h"
#include "engine/clock.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {

void FrameLoop::Frame(float unscaledDelta) {
  World& w = World::Get();
  if (App::paused()) {
    // Paused, as on a phone in the background: the world stands still (no game time, no updates,
    // routines, tweens or physics); input still runs, so what resumes the game is heard, and the
    // window still draws. The unscaled clock goes on for the length of a run and its script.
    Time::BeginPausedFrame(unscaledDelta);
    // A resume heard here lets the world step from the next frame on.
    App::OnPhase(Phase::Input).Emit();
    App::OnPhase(Phase::Render).Emit();
    App::OnPhase(Phase::EndOfFrame).Emit();
    return;
  }
  Time::BeginFrame(unscaledDelta);
  App::OnPhase(Phase::Input).Emit();
  w.StartPending();

  App::fixedAccumulator_ += Time::deltaTime();
  while (App::fixedAccumulator_ >= Time::fixedDeltaTime - 1e-7) {
    App::fixedAccumulator_ -= Time::fixedDeltaTime;
    App::fixedTime_ += Time::fixedDeltaTime;
    Time::SetFixedStep(true, App::fixedTime_);
    w.FixedUpdateAll();
    App::OnPhase(Phase::FixedStep).Emit();
    Time::SetFixedStep(false, App::fixedTime_);
  }

  w.StartPending();
  w.UpdateAll();
  w.TickRoutines();
  w.LateUpdateAll();
  App::OnPhase(Phase::Late).Emit();
  App::OnPhase(Phase::Render).Emit();
  w.EndOfFrame();
  App::OnPhase(Phase::EndOfFrame).Emit();
}

int FrameLoop::Run() {
  const Options& o = App::options();
  double last = Clock::Monotonic();
  int64_t frame = 0;
  const double minFrame = 1.0 / 60.0;
  for (;;) {
    if (App::quitRequested()) break;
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
  App::OnPhase(Phase::Shutdown).Emit();
  return App::exitStatus();
}

}  // namespace engine
