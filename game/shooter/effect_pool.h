// Effects made from one template again and again (an explosion at every kill): one that has played
// stays where it is, switched off and its name marked "Spent" + its name, and the next of its template takes
// it back instead of building a new tree. Switching components off and on costs nothing on the
// heap, where deactivating or moving an object would. The waiting effects go with their scene.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/resources.h"

namespace game {

namespace effect_pool {
engine::GameObject* Take(const engine::Prefab& prefab);
}  // namespace effect_pool

// The component of a pooled effect that plays it: Replay starts it over when it is taken again (its
// Awake and Start ran for the first use).
class IReplayable {
 public:
  virtual ~IReplayable() = default;
  virtual void Replay() = 0;
  // The template it was taken as ("" when it was made some other way: then it is destroyed when
  // done, as any object).
  const std::string& poolPath() const { return poolPath_; }

 private:
  friend engine::GameObject* effect_pool::Take(const engine::Prefab& prefab);
  std::string poolPath_;
};

namespace effect_pool {

// An effect of `prefab`: a waiting one, switched on and replayed, or a new one (null when the
// template is missing).
engine::GameObject* Take(const engine::Prefab& prefab);
// Switches off an effect that has played (every component but its transform, in its whole tree) and
// keeps it for the next Take of `path`.
void Park(engine::GameObject* effect, const std::string& path);
// How many effects of `path` wait (for tests).
size_t Waiting(const std::string& path);

}  // namespace effect_pool
}  // namespace game
