// A pool of dialog instances, one list per template. Idle instances are inactive children of the
// pool's own object; a template is a code-built resource, and every instance is a new copy of it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"

namespace game {

// The instances of one template.
struct UIPoolObjList {
  std::vector<engine::Ref<engine::GameObject>> _spawned;   // in use
  std::deque<engine::Ref<engine::GameObject>> _despawned;  // idle, oldest first
};

class UIPool : public engine::Component {
 public:
  // Takes an idle instance of the template (or makes a new one), activates it and tells its pool
  // behaviours. Returns nullptr only when the template cannot be built.
  engine::GameObject* Spawn(const engine::Prefab& templ);
  // Gives an instance back: kept idle under the pool, or destroyed. Unknown instances are ignored.
  void Despawn(engine::GameObject* ins, bool destroy);
  // Forgets every instance; with `destroy`, destroys the in-use and idle ones first.
  void Clean(bool destroy);

  // For tools and tests.
  const UIPoolObjList* ListOf(const std::string& templatePath) const;
  bool Owns(const engine::GameObject* ins) const;

  std::string TypeName() const override { return "UIPool"; }

 private:
  std::unordered_map<std::string, std::unique_ptr<UIPoolObjList>> _templateToList;
  std::unordered_map<uint64_t, UIPoolObjList*> _insToList;  // by instance id
};

// True when the object exists and is not on its way out.
inline bool IsLive(const engine::Ref<engine::GameObject>& o) { return o && !o->IsDestroying(); }

// The name of a template as its instances carry it: the last part of its path ("UI/ShopDialog" ->
// "ShopDialog").
std::string TemplateName(const engine::Prefab& templ);

}  // namespace game
