#include "game/shooter/effect_pool.h"

#include <map>
#include <vector>

namespace game::effect_pool {
namespace {

struct State {
  engine::Ref<engine::GameObject> holder;
  std::map<std::string, std::vector<engine::GameObject*>, std::less<>> waiting;

  // The holder of the active scene's effects; the waiting lists are forgotten once it has gone (its
  // effects went with it).
  bool HolderAlive() {
    if (holder) return true;
    waiting.clear();
    return false;
  }
};

State& S() {
  static State s;
  return s;
}

}  // namespace

engine::GameObject* Take(const engine::Prefab& prefab) {
  State& s = S();
  if (s.HolderAlive()) {
    auto it = s.waiting.find(prefab.path);
    if (it != s.waiting.end() && !it->second.empty()) {
      engine::GameObject* g = it->second.back();
      it->second.pop_back();
      g->transform()->SetParent(nullptr, false);
      g->SetActive(true);
      for (const auto& c : g->components())
        if (auto* r = dynamic_cast<IReplayable*>(c.get())) r->Replay();
      return g;
    }
  }
  engine::GameObject* g = prefab ? prefab.Instantiate() : nullptr;
  if (g)
    for (const auto& c : g->components())
      if (auto* r = dynamic_cast<IReplayable*>(c.get())) r->poolPath_ = prefab.path;
  return g;
}

void Park(engine::GameObject* effect, const std::string& path) {
  if (!effect || effect->IsDestroying()) return;
  State& s = S();
  if (!s.HolderAlive()) {
    engine::GameObject* h = engine::GameObject::Create("EffectPool");
    h->SetActive(false);
    s.holder = engine::Ref(h);
  }
  // Only the scene the holder lives in shares it: an effect of another scene just goes.
  if (s.holder->scene() != effect->scene()) {
    engine::Destroy(effect);
    return;
  }
  effect->SetActive(false);
  effect->transform()->SetParent(s.holder->transform(), false);
  s.waiting[path].push_back(effect);
}

size_t Waiting(const std::string& path) {
  State& s = S();
  if (!s.HolderAlive()) return 0;
  auto it = s.waiting.find(path);
  return it == s.waiting.end() ? 0 : it->second.size();
}

}  // namespace game::effect_pool
