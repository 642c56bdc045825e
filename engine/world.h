// The world: every live object and scene, the per-frame component lists, the destroy queue and the
// routine scheduler. The frame loop (engine/runtime/frame_loop.h) drives it; tests drive it through
// FrameLoop::Frame.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace engine {

// A running routine, owned by the world's routine table.
struct RoutineEntry {
  AERO_POOLED_BLOCKS
  RoutineId id = 0;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerLife;
  std::coroutine_handle<Routine::promise_type> top;
  RoutineState state;
  bool running = false;
  bool killed = false;
  RoutineEntry* prevOfOwner = nullptr;  // the owner's list
  RoutineEntry* nextOfOwner = nullptr;
  size_t slot = 0;  // its place in the world's routine table, kept when the table closes up
};

class World {
 public:
  static World& Get();

  // Destroys everything at once (no lifecycle calls are skipped: OnDisable and OnDestroy still run),
  // forgets registered scenes' state (not the builders), resets time. For tests and shutdown.
  void Reset();

  // Frame phases.
  void StartPending();
  void FixedUpdateAll();
  void UpdateAll();
  void TickRoutines();
  void LateUpdateAll();
  void EndOfFrame();  // delayed destroys that came due, the destroy queue, then a pending scene load

  void BroadcastPause(bool paused);
  void BroadcastQuit();

  Scene* activeScene() { return active_; }
  // How many scenes were loaded since the start (the active one is new when this moved).
  uint64_t sceneLoads() const { return sceneLoads_; }
  Scene* persistentScene() { return persistent_.get(); }
  std::vector<Scene*> Scenes();
  // The same into `out` (cleared first), for a caller that keeps the list to reuse its capacity.
  void Scenes(std::vector<Scene*>& out);
  size_t ObjectCount() const { return objects_.size() - objectHoles_; }
  size_t ComponentCount() const;

  // Scene management (SceneManager forwards here).
  void RegisterScene(const std::string& name, SceneManager::Builder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  std::vector<std::string> SceneNames() const;
  bool RequestLoad(const std::string& name);
  void RequestDestroyAllRoots();

  // Routines.
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component* owner);
  size_t RoutineCount() const { return liveRoutines_; }

  // Internal, used by objects.
  GameObject* Adopt(std::unique_ptr<GameObject> object, Transform* parent);
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void QueueDestroy(GameObject* object, float delay);
  void QueueDestroy(Component* component);
  // After a re-parent: an object marked only through a dying ancestor and moved out from under it
  // lives on; one moved under a dying object goes with it.
  void RederiveDestroying(GameObject* object);
  void SetRoot(GameObject* object, Scene* scene);  // puts a parentless object in a scene's root list
  void RemoveRoot(GameObject* object);
  void MoveToPersistent(GameObject* object);
  // Wakes the component if it has not woken yet, then enables it if it is enabled and its object is
  // active.
  void DeliverAwakeAndEnable(Component* c);
  void DeliverDisable(Component* c);
  // Runs one lifecycle call of `c`. An exception it throws is logged with the component and the call,
  // and the frame goes on, as it does for routines, timers and tween callbacks.
  static void Call(Component* c, void (Component::*call)(), const char* what);
  int buildDepth = 0;
  std::vector<Component*> buildPending;
  // Lists an activation change works in, one set per nesting level (a callback it delivers may
  // change another object's activation), kept for their room: a warm SetActive allocates nothing.
  struct ActivationScratch {
    std::vector<GameObject*> changed, stack;
    std::vector<Component*> components;
  };
  std::deque<ActivationScratch> activationScratch;  // a deque: a new level never moves the others
  size_t activationDepth = 0;

 private:
  World();
  struct DelayedDestroy {
    Ref<GameObject> object;
    double at;
  };
  template <class F>
  void EachStarted(const char* what, F call);
  void ResumeRoutine(size_t slot);
  // Ends a routine that is not running: out of both indexes, coroutine frame destroyed.
  // The routine table's slot of a live routine, or npos.
  size_t FindRoutine(RoutineId id) const;
  void EraseRoutine(size_t slot);
  void CompactRoutines();
  void DestroyNow(GameObject* object);
  // Takes the object out of the world's list and deletes it.
  void Forget(GameObject* object);
  static void MarkDestroying(GameObject* g);
  static void UnmarkDestroying(GameObject* g, const std::vector<Ref<Component>>& queuedComponents);
  void DestroyComponentNow(Component* c);
  void DoLoad(const std::string& name);
  void DestroyRootsOf(const std::vector<Scene*>& scenes);
  void CompactUpdateList();

  void CloseObjectHoles();

  // Each object knows its place here; a destroyed object's place stays empty until the list is closed
  // up, when the empty places are over half of it.
  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t objectHoles_ = 0;
  std::vector<Component*> updateList_;  // creation order; destroyed slots become nullptr
  size_t nullSlots_ = 0;
  std::vector<Component*> startPending_;
  // Checked handles: a scene unload or a destroy-all may delete a queued target before its turn.
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayed_;
  // The routine table: one slot per routine in the order they started (so ids ascend), an ended
  // routine's slot empty until the table is compacted. Each owner lists its own routines through their
  // entries, so destroying a component touches only those.
  // A slot also holds a copy of its routine's wait, so that a tick passes over the routines that are
  // not due without reading their entries (with many routines, most of them wait).
  struct RoutineSlot {
    RoutineId id;
    std::unique_ptr<RoutineEntry> entry;
    WaitKind kind = WaitKind::None;
    uint64_t frame = 0;  // the frame in which the wait began
    double until = 0;
  };
  std::vector<RoutineSlot> routines_;
  size_t liveRoutines_ = 0;
  bool tickingRoutines_ = false;
  RoutineId nextRoutine_ = 1;
  // DestroyNow's lists, kept between calls, and the number of the latest teardown.
  std::vector<GameObject*> spareDying_, spareBatch_, spareStack_;
  std::vector<Component*> spareComps_;
  std::vector<Ref<GameObject>> spareObjectQueue_;
  std::vector<Ref<Component>> spareComponentQueue_;
  uint64_t destroyMark_ = 0;
  std::unordered_map<std::string, SceneManager::Builder> builders_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded (non-persistent) scenes
  Scene* active_ = nullptr;
  std::string pendingLoad_;
  uint64_t sceneLoads_ = 0;
  bool destroyAllPending_ = false;
};

}  // namespace engine
