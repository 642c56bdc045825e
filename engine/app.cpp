/*
 * Runs the frame loop and keeps the list of hooks through which modules join it. Frame fixes the
 * order of world updates and hook phases, and Run repeats it with a time step either given by the
 * options or measured from the clock. Quit and Fail set flags that Run reads between frames, so
 * the current frame still finishes. The shutdown hooks run after the loop, once the world has been
 * told to quit.
 */
#include "engine/app.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {
namespace {

struct HookEntry {
  int id;
  Phase phase;
  int order;
  App::Hook hook;
};

std::vector<HookEntry>& Hooks() {
  static std::vector<HookEntry> hooks;
  return hooks;
}
int g_nextHook = 1;

}  // namespace

int App::AddHook(Phase phase, Hook hook, int order) {
  auto& hooks = Hooks();
  HookEntry e{g_nextHook++, phase, order, std::move(hook)};
  // Inserting before the first hook of this phase with a higher order keeps equal orders in the
  // order added: with 0 and 10 present, another 0 goes between them.
  auto pos = std::find_if(hooks.begin(), hooks.end(),
                          [&](const HookEntry& h) { return h.phase == phase && h.order > order; });
  hooks.insert(pos, std::move(e));
  return g_nextHook - 1;
}

void App::RemoveHook(int id) {
  auto& hooks = Hooks();
  hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const HookEntry& h) { return h.id == id; }),
              hooks.end());
}

void App::ClearHooks() { Hooks().clear(); }

void App::RunHooks(Phase phase) {
  // Copy: a hook may add or remove hooks.
  std::vector<Hook> run;
  for (auto& h : Hooks())
    if (h.phase == phase) run.push_back(h.hook);
  // A failing step is logged; the frame and the other steps go on.
  for (auto& h : run) {
    try {
      h();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in the frame loop: ") + e.what());
    } catch (...) {
      Log::Error("Exception in the frame loop");
    }
  }
}

void App::Frame(float unscaledDelta) {
  World& w = World::Get();
  Time::BeginFrame(unscaledDelta);
  RunHooks(Phase::Input);
  w.StartPending();

  fixedAccumulator_ += Time::deltaTime();
  // Fixed steps catch up with frame time: at a step of 0.02, a 0.05 frame runs two and carries
  // 0.01 over. The small tolerance keeps rounding from delaying a step that is due.
  while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-7) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    fixedTime_ += Time::fixedDeltaTime;
    Time::SetFixedStep(true, fixedTime_);
    w.FixedUpdateAll();
    RunHooks(Phase::FixedStep);
    Time::SetFixedStep(false, fixedTime_);
  }

  // Components created during the fixed steps get their Start before their first Update.
  w.StartPending();
  w.UpdateAll();
  w.TickRoutines();
  w.LateUpdateAll();
  RunHooks(Phase::Late);
  RunHooks(Phase::Render);
  w.EndOfFrame();
  RunHooks(Phase::EndOfFrame);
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
    // With a given step the loop neither sleeps nor measures; a manual clock is advanced by the
    // same amount to keep it level with frame time.
    if (o.dt) {
      dt = static_cast<float>(*o.dt);
      if (auto* manual = dynamic_cast<ManualClock*>(&Clock::Source())) manual->Advance(*o.dt);
    } else {
      double now = Clock::Monotonic();
      // Holds the loop to about 60 frames per second, except for headless runs with a frame limit,
      // which go at full speed.
      if (!o.headless || !o.frames) {
        double wait = minFrame - (now - last);
        if (wait > 0.0005) {
          std::this_thread::sleep_for(std::chrono::duration<double>(wait));
          now = Clock::Monotonic();
        }
      }
      // The first frame has no earlier one to measure from, so it gets the nominal length.
      dt = frame == 0 ? static_cast<float>(minFrame) : static_cast<float>(now - last);
      last = now;
    }
    Frame(dt);
    ++frame;
  }
  World::Get().BroadcastQuit();
  RunHooks(Phase::Shutdown);
  return exitStatus_;
}

}  // namespace engine
