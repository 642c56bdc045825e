// Effects made from one template again and again (an explosion at every kill): one that has played
// waits, inactive, under a holder object of its scene, and the next of its template takes it back
// instead of building a new tree. The holder goes with its scene, and the effects waiting under it.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/resources.h"

namespace game {

namespace effect_pool {
engine::GameObject* Take(const engine::Prefab& prefab);
}  // namespace effect_pool

// A component of a pooled effect that starts it over when it is taken again (its Awake and Start
// have run already, for the first use).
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

// An effect of `prefab` as a root of the active scene: a waiting one, replayed, or a new one (null
// when the template is missing).
engine::GameObject* Take(const engine::Prefab& prefab);
// Puts an effect that has played back for the next Take of `path`, or destroys it when its scene's
// holder is gone.
void Park(engine::GameObject* effect, const std::string& path);
// How many effects of `path` wait (for tests).
size_t Waiting(const std::string& path);

}  // namespace effect_pool
}  // namespace game
