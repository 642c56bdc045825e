#include "engine/app.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/log.h"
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
