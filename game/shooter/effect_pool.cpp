/*
 * Recycles played effects by template path. Take hands back the most recently parked live effect
 * of that path, or instantiates the template when none waits. A new effect's replayable components
 * get the path stamped on them, which is the key a later Park needs to file it where Take will
 * look.
 */
#include "game/shooter/effect_pool.h"

#include <map>
#include <vector>

namespace game::effect_pool {
namespace {

constexpr std::string_view kSpent = "Spent";

// The map is built on the first call, so nothing depends on the order in which globals are
// initialised.
std::map<std::string, std::vector<engine::Ref<engine::GameObject>>, std::less<>>& Lists() {
  static std::map<std::string, std::vector<engine::Ref<engine::GameObject>>, std::less<>> waiting;
  return waiting;
}

// Every component of the tree but the transforms on or off.
void Switch(engine::GameObject* g, bool on) {
  for (engine::Transform* child : g->transform()->children()) Switch(child->gameObject(), on);
  for (const auto& c : g->components())
    if (c.get() != g->transform()) c->SetEnabled(on);
}

// The effect's own name marked while it waits (short enough to need no room of its own).
void Mark(engine::GameObject* g, bool waiting) {
  const std::string& name = g->name();
  if (!waiting && name.starts_with(kSpent)) g->SetName(name.substr(kSpent.size()));
  // Testing for the prefix keeps a second marking from stacking: "Boom" becomes "SpentBoom" and
  // stays so.
  if (waiting && !name.starts_with(kSpent)) g->SetName(std::string(kSpent).append(name));
}

}  // namespace

engine::GameObject* Take(const engine::Prefab& prefab) {
  auto it = Lists().find(prefab.path);
  if (it != Lists().end()) {
    auto& list = it->second;
    while (!list.empty()) {
      engine::GameObject* g = list.back().get();
      list.pop_back();
      if (!g || g->IsDestroying()) continue;  // gone with its scene
      Mark(g, false);
      // Components are enabled before Replay runs, so playback starts on a tree that is already
      // on.
      Switch(g, true);
      for (const auto& c : g->components())
        if (auto* r = dynamic_cast<IReplayable*>(c.get())) r->Replay();
      return g;
    }
  }
  engine::GameObject* g = prefab ? prefab.Instantiate() : nullptr;
  // Only components on the effect's root object get the path; one on a child keeps an empty path.
  if (g)
    for (const auto& c : g->components())
      if (auto* r = dynamic_cast<IReplayable*>(c.get())) r->poolPath_ = prefab.path;
  return g;
}

void Park(engine::GameObject* effect, const std::string& path) {
  if (!effect || effect->IsDestroying()) return;
  Switch(effect, false);
  Mark(effect, true);
  Lists()[path].emplace_back(effect);
}

size_t Waiting(const std::string& path) {
  auto it = Lists().find(path);
  if (it == Lists().end()) return 0;
  size_t n = 0;
  for (const auto& g : it->second) n += g && !g->IsDestroying();
  return n;
}

}  // namespace game::effect_pool
