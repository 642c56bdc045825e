#include "engine/world.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/log.h"
#include "engine/time.h"

namespace engine {

World& World::Get() {
  static World* world = new World();  // lives for the whole process
  return *world;
}

// The persistent scene is held apart from scenes_, so DoLoad can clear that list without touching
// it.
World::World() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  active_ = scenes_.back().get();
}

std::vector<Scene*> World::Scenes() {
  std::vector<Scene*> out;
  Scenes(out);
  return out;
}

void World::Scenes(std::vector<Scene*>& out) {
  out.clear();
  for (auto& s : scenes_) out.push_back(s.get());
  out.push_back(persistent_.get());
}

// Counts updatable components only, because RegisterComponent leaves the others out of the list.
size_t World::ComponentCount() const { return updateList_.size() - nullSlots_; }

namespace {

void ReportFailure(Component* c, const char* what, const char* message) {
  Log::Error("Exception in " + c->TypeName() + "." + what + " on '" + c->gameObject()->name() + "': " + message);
}

// Runs one call of `c`; an exception it throws is logged and goes no further.
template <class F>
void Guarded(Component* c, const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    ReportFailure(c, what, e.what());
  } catch (...) {
    ReportFailure(c, what, "unknown exception");
  }
}

}  // namespace

// Calling through a pointer to a virtual member still reaches the derived class's override.
void World::Call(Component* c, void (Component::*call)(), const char* what) {
  Guarded(c, what, [&] { (c->*call)(); });
}

// ---------------------------------------------------------------- objects

void World::Forget(GameObject* object) {
  size_t slot = object->worldSlot_;
  if (slot >= objects_.size() || objects_[slot].get() != object) return;
  // The place stays empty until the list is closed up (moving another object into it would read that
  // object, far away in memory when there are many); the object is deleted after it left the list.
  std::unique_ptr<GameObject> gone = std::move(objects_[slot]);
  if (slot + 1 == objects_.size()) {
    objects_.pop_back();
  } else {
    ++objectHoles_;
  }
}

void World::CloseObjectHoles() {
  size_t out = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    objects_[i]->worldSlot_ = out;
    if (i != out) objects_[out] = std::move(objects_[i]);
    ++out;
  }
  objects_.resize(out);
  objectHoles_ = 0;
}

GameObject* World::Adopt(std::unique_ptr<GameObject> object, Transform* parent) {
  // Closed up when mostly empty, or rather than grow while it has empty places (a steady frame that
  // makes and destroys objects then never needs more room).
  if (objectHoles_ > 0 && (objects_.size() == objects_.capacity() ||
                           (objectHoles_ > 256 && objectHoles_ * 2 > objects_.size())))
    CloseObjectHoles();
  GameObject* g = object.get();
  g->worldSlot_ = objects_.size();
  objects_.push_back(std::move(object));
  if (parent) {
    g->transform_->parent_ = parent;
    parent->children_.push_back(g->transform_);
    g->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    parent->OnChildrenChanged();
  } else {
    SetRoot(g, active_);
  }
  return g;
}

void World::SetRoot(GameObject* object, Scene* scene) {
  if (!scene) scene = active_;
  object->scene_ = scene;
  scene->AddRoot(object);
}

void World::RemoveRoot(GameObject* object) {
  Scene* s = object->scene_;
  if (!s) return;
  s->RemoveRoot(object);
  object->scene_ = nullptr;
}

void Scene::AddRoot(GameObject* object) {
  if (holes_) Compact();
  object->rootSlot_ = roots_.size();
  roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
  size_t slot = object->rootSlot_;
  if (slot >= roots_.size() || roots_[slot] != object) return;
  roots_[slot] = nullptr;
  ++holes_;
}

void Scene::ClearRoots() {
  roots_.clear();
  holes_ = 0;
}

void Scene::Compact() const {
  size_t out = 0;
  for (GameObject* g : roots_) {
    if (!g) continue;
    g->rootSlot_ = out;
    roots_[out++] = g;
  }
  roots_.resize(out);
  holes_ = 0;
}

// Scene membership belongs to roots, so the whole tree containing the object moves, not the object
// alone.
void World::MoveToPersistent(GameObject* object) {
  GameObject* root = object->transform()->root()->gameObject();
  if (root->scene_ == persistent_.get()) return;
  RemoveRoot(root);
  SetRoot(root, persistent_.get());
}

void World::RegisterComponent(Component* c) {
  if (!c->updatable_) return;
  c->slot_ = static_cast<int32_t>(updateList_.size());
  updateList_.push_back(c);
}

// Leaves a null in the update list rather than erasing, so a walk by index in EachStarted is not
// shifted. Resetting slot_ makes a repeated call leave the list and the null count alone.
void World::UnregisterComponent(Component* c) {
  if (!c->started_ && !startPending_.empty())
    startPending_.erase(std::remove(startPending_.begin(), startPending_.end(), c), startPending_.end());
  if (c->slot_ >= 0 && static_cast<size_t>(c->slot_) < updateList_.size() && updateList_[c->slot_] == c) {
    updateList_[c->slot_] = nullptr;
    ++nullSlots_;
  }
  c->slot_ = -1;
}

// Moves components to new indices and shortens the list, so it must not run while EachStarted is
// walking it.
void World::CompactUpdateList() {
  if (nullSlots_ == 0) return;
  size_t out = 0;
  for (Component* c : updateList_) {
    if (!c) continue;
    c->slot_ = static_cast<int32_t>(out);
    updateList_[out++] = c;
  }
  updateList_.resize(out);
  nullSlots_ = 0;
}

// Awake comes once in a component's life, OnEnable each time it becomes live. The flags are set
// before the calls, so a callback that leads back here does not get the same call twice.
void World::DeliverAwakeAndEnable(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    Call(c, &Component::Awake, "Awake");
  }
  // Checked after Awake, which may itself have disabled or destroyed the component.
  if (c->destroying_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_ || c->live_) return;
  c->live_ = true;
  Call(c, &Component::OnEnable, "OnEnable");
  if (!c->started_ && c->updatable_) startPending_.push_back(c);
}

void World::DeliverDisable(Component* c) {
  // Routines are stopped even for a component that is not live and so gets no OnDisable.
  StopRoutinesOf(c);
  if (!c->live_) return;
  c->live_ = false;
  Call(c, &Component::OnDisable, "OnDisable");
}

// ---------------------------------------------------------------- frame phases

void World::StartPending() {
  // Components enabled while starts run get their Start in this pass too.
  for (size_t i = 0; i < startPending_.size(); ++i) {
    Component* c = startPending_[i];
    // A component disabled before its Start is dropped here; enabling it again queues it anew.
    // started_ also filters out double entries.
    if (c->destroying_ || c->started_ || !c->live_) continue;
    c->started_ = true;
    Call(c, &Component::Start, "Start");
  }
  startPending_.clear();
}

// The per-frame calls of every started, live component in creation order; one that throws is logged
// and the others still get theirs. (Components added meanwhile wait for the next frame.)
template <class F>
void World::EachStarted(const char* what, F call) {
  // The length is fixed up front, so components registered by a callback are left for the next
  // walk. The try block surrounds the whole inner loop and is entered again only after a failure:
  // if the second of three throws, i is still 1, the handler logs it and moves i to 2, and the
  // third gets its call.
  const size_t n = updateList_.size();
  size_t i = 0;
  Component* c = nullptr;
  while (i < n) {
    try {
      for (; i < n; ++i) {
        c = updateList_[i];
        if (c && c->started_ && c->live_ && !c->destroying_) call(c);
      }
    } catch (const std::exception& e) {
      ReportFailure(c, what, e.what());
      ++i;
    } catch (...) {
      ReportFailure(c, what, "unknown exception");
      ++i;
    }
  }
}

void World::FixedUpdateAll() {
  EachStarted("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
}

void World::UpdateAll() {
  EachStarted("Update", [](Component* c) { c->Update(); });
}

void World::LateUpdateAll() {
  EachStarted("LateUpdate", [](Component* c) { c->LateUpdate(); });
}

void World::BroadcastPause(bool paused) {
  // References rather than raw pointers, as one callback may destroy a component that is still
  // waiting in the list. Awoken components are told even if they are disabled or not yet started.
  std::vector<Ref<Component>> all;
  for (Component* c : updateList_)
    if (c && !c->destroying_ && c->awoken_) all.emplace_back(c);
  for (auto& r : all)
    if (Component* c = r.get()) Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void World::BroadcastQuit() {
  std::vector<Ref<Component>> all;
  for (Component* c : updateList_)
    if (c && !c->destroying_ && c->awoken_) all.emplace_back(c);
  for (auto& r : all)
    if (Component* c = r.get()) Call(c, &Component::OnApplicationQuit, "OnApplicationQuit");
}

// ---------------------------------------------------------------- destroying

void World::MarkDestroying(GameObject* g) {
  g->destroying_ = true;
  for (auto& c : g->components_) c->destroying_ = true;
  for (Transform* t : g->transform()->children()) MarkDestroying(t->gameObject());
}

void World::QueueDestroy(GameObject* object, float delay) {
  if (object->destroying_) return;
  // A delayed object is not marked yet and lives on normally. With a delay of 2 at time 10 it is
  // queued by the first EndOfFrame at time 12 or later.
  if (delay > 0) {
    delayed_.push_back({Ref<GameObject>(object), Time::time() + delay});
    return;
  }
  MarkDestroying(object);
  object->destroyQueued_ = true;
  destroyQueue_.emplace_back(object);
}

void World::UnmarkDestroying(GameObject* g, const std::vector<Ref<Component>>& queuedComponents) {
  if (g->destroyQueued_) return;  // destroyed in its own right, with everything under it
  g->destroying_ = false;
  for (auto& c : g->components_) {
    // A component that was queued for destruction on its own keeps its mark even though its object
    // is spared.
    bool queued = std::any_of(queuedComponents.begin(), queuedComponents.end(),
                              [&](const Ref<Component>& r) { return r.get() == c.get(); });
    c->destroying_ = queued;
  }
  for (Transform* t : g->transform()->children()) UnmarkDestroying(t->gameObject(), queuedComponents);
}

// Makes the marks agree with the current parent: an object now under a dying parent is marked, one
// no longer under such a parent is cleared unless it was queued itself. In the remaining cases
// nothing changes.
void World::RederiveDestroying(GameObject* object) {
  Transform* parent = object->transform()->parent();
  bool parentDying = parent && parent->gameObject()->destroying_;
  if (parentDying && !object->destroying_) {
    MarkDestroying(object);
  } else if (!parentDying && object->destroying_ && !object->destroyQueued_) {
    UnmarkDestroying(object, componentDestroyQueue_);
  }
}

void World::QueueDestroy(Component* component) {
  // Marked only through its dying object, it is still queued: the object may yet be moved out.
  if (component->destroying_ && !component->gameObject_->destroying_) return;
  component->destroying_ = true;
  componentDestroyQueue_.emplace_back(component);
}

void World::DestroyComponentNow(Component* c) {
  GameObject* g = c->gameObject_;
  if (c->live_) {
    c->live_ = false;
    Call(c, &Component::OnDisable, "OnDisable");
  }
  StopRoutinesOf(c);
  if (c->awoken_) Call(c, &Component::OnDestroy, "OnDestroy");
  c->EndConnections();
  UnregisterComponent(c);
  c->Life()->alive = false;
  auto& comps = g->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
  ++g->componentsVersion_;
}

namespace {

// Appends `from` and its descendants in pre-order, skipping those already in `seen`.
void CollectTree(GameObject* from, std::unordered_set<GameObject*>& seen, std::vector<GameObject*>& out) {
  std::vector<GameObject*> stack{from};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (!seen.insert(g).second) continue;
    out.push_back(g);
    const auto& kids = g->transform()->children();
    // Children are pushed in reverse so that the first is popped first, and its whole subtree is
    // listed before the second child.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
}

}  // namespace

void World::DestroyNow(GameObject* object) {
  // The teardown calls may add components or children to the dying tree, or move a part of it
  // elsewhere. Whatever joined the tree gets its calls in a further pass and goes too; whatever had
  // its calls goes even if a callback moved it out. The lists are the world's, kept for their
  // capacity (a nested teardown finds them taken and makes its own); an object of this teardown
  // carries its number.
  const uint64_t mark = ++destroyMark_;
  std::vector<GameObject*> dying = std::move(spareDying_), batch = std::move(spareBatch_),
                           stack = std::move(spareStack_);
  std::vector<Component*> comps = std::move(spareComps_);
  dying.clear();
  batch.clear();
  auto componentsOf = [&comps](const GameObject* g) -> const std::vector<Component*>& {
    comps.clear();
    for (const auto& c : g->components()) comps.push_back(c.get());
    return comps;
  };
  // Appends `from` and its descendants in pre-order, skipping those this teardown has collected.
  auto collectTree = [&](GameObject* from) {
    stack.clear();
    stack.push_back(from);
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (g->destroyMark_ == mark) continue;
      g->destroyMark_ = mark;
      batch.push_back(g);
      const auto& kids = g->transform()->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
  };
  collectTree(object);
  while (!batch.empty()) {
    for (GameObject* g : batch) {
      g->destroying_ = true;
      g->destroyQueued_ = true;  // it has its teardown calls now: it goes wherever a callback moves it
      for (auto& c : g->components_) c->destroying_ = true;
    }
    for (GameObject* g : batch)
      for (Component* c : componentsOf(g))
        if (c->live_) {
          c->live_ = false;
          Call(c, &Component::OnDisable, "OnDisable");
        }
    for (GameObject* g : batch)
      for (Component* c : componentsOf(g)) {
        StopRoutinesOf(c);
        if (c->awoken_ && c != g->transform_) Call(c, &Component::OnDestroy, "OnDestroy");
        c->EndConnections();
      }
    dying.insert(dying.end(), batch.begin(), batch.end());
    batch.clear();
    for (GameObject* g : dying)
      for (Transform* child : g->transform()->children()) collectTree(child->gameObject());
  }
  for (GameObject* g : dying) {
    for (auto& c : g->components_) {
      StopRoutinesOf(c.get());
      UnregisterComponent(c.get());
      c->Life()->alive = false;
    }
    g->Life()->alive = false;
  }
  // Cut every link to the world outside the dying set, then every link inside it, then delete.
  for (GameObject* g : dying) {
    Transform* p = g->transform_->parent_;
    if (!p || p->gameObject()->destroyMark_ != mark) g->transform_->DetachFromParent();
  }
  for (GameObject* g : dying) {
    g->transform_->children_.clear();
    g->transform_->parent_ = nullptr;
  }
  for (auto it = dying.rbegin(); it != dying.rend(); ++it) Forget(*it);
  dying.clear();
  spareDying_ = std::move(dying);
  spareBatch_ = std::move(batch);
  spareStack_ = std::move(stack);
  spareComps_ = std::move(comps);
}

void World::EndOfFrame() {
  double now = Time::time();
  for (size_t i = 0; i < delayed_.size();) {
    if (!delayed_[i].object) {
      delayed_.erase(delayed_.begin() + static_cast<long>(i));
    } else if (delayed_[i].at <= now) {
      GameObject* g = delayed_[i].object.get();
      delayed_.erase(delayed_.begin() + static_cast<long>(i));
      QueueDestroy(g, 0);
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; keep going until the queues are empty.
  // The queues are taken in turn into lists kept between frames, so that a big teardown neither
  // allocates nor frees a big block (freeing one makes the allocator sweep every small free block).
  for (int round = 0; round < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    std::vector<Ref<Component>> comps = std::move(spareComponentQueue_);
    comps.clear();
    comps.swap(componentDestroyQueue_);
    for (const auto& r : comps)
      if (Component* c = r.get(); c && !c->gameObject_->destroying_) DestroyComponentNow(c);
    comps.clear();
    spareComponentQueue_ = std::move(comps);
    std::vector<Ref<GameObject>> objs = std::move(spareObjectQueue_);
    objs.clear();
    objs.swap(destroyQueue_);
    // Each handle lets go of its target's token as the target comes up, while it is in the cache,
    // rather than in a second pass over every token once all are gone. With many objects their
    // records lie far apart in memory: the objects a few places ahead are fetched, and then their
    // components, while the current one goes.
    constexpr size_t kObjectsAhead = 8, kComponentsAhead = 4;
    for (size_t i = 0; i < objs.size(); ++i) {
      if (i + kObjectsAhead < objs.size()) objs[i + kObjectsAhead].Prefetch();
      if (i + kComponentsAhead < objs.size())
        if (const GameObject* next = objs[i + kComponentsAhead].get())
          for (const auto& c : next->components_) {
            __builtin_prefetch(c.get());
            __builtin_prefetch(reinterpret_cast<const char*>(c.get()) + 64);
          }
      GameObject* g = objs[i].get();
      objs[i].reset();
      if (g) DestroyNow(g);
    }
    objs.clear();
    spareObjectQueue_ = std::move(objs);
  }
  if (nullSlots_ > 256 && nullSlots_ * 4 > updateList_.size()) CompactUpdateList();

  if (destroyAllPending_) {
    destroyAllPending_ = false;
    DestroyRootsOf(Scenes());
  }
  if (!pendingLoad_.empty()) {
    std::string name;
    name.swap(pendingLoad_);
    DoLoad(name);
  }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneManager::Builder builder) {
  builders_[name] = std::move(builder);
}

// Only records the name; a second request before EndOfFrame replaces the first. Unknown names are
// refused here, so DoLoad can rely on finding a builder.
bool World::RequestLoad(const std::string& name) {
  if (!builders_.count(name)) {
    Log::Error("LoadScene: no scene named \"" + name + "\"");
    return false;
  }
  pendingLoad_ = name;
  return true;
}

void World::RequestDestroyAllRoots() { destroyAllPending_ = true; }

// Teardown calls may make new roots in the scenes being emptied (the active scene is among them):
// those go too, so no object outlives its scene.
void World::DestroyRootsOf(const std::vector<Scene*>& scenes) {
  for (int round = 0; round < 64; ++round) {
    bool any = false;
    for (Scene* s : scenes) {
      auto roots = s->roots();
      for (GameObject* g : roots)
        if (g->Life()->alive) {
          DestroyNow(g);
          any = true;
        }
    }
    if (!any) return;
  }
  Log::Error("Teardown calls keep making objects; the rest go without their calls");
  std::unordered_set<GameObject*> seen;
  std::vector<GameObject*> rest;
  for (Scene* s : scenes)
    for (GameObject* g : s->roots()) CollectTree(g, seen, rest);
  for (GameObject* g : rest) {
    for (auto& c : g->components_) {
      StopRoutinesOf(c.get());
      UnregisterComponent(c.get());
    }
    g->transform_->children_.clear();
    g->transform_->parent_ = nullptr;
  }
  for (Scene* s : scenes) s->ClearRoots();
  for (GameObject* g : rest) Forget(g);
}

void World::DoLoad(const std::string& name) {
  ++sceneLoads_;
  std::vector<Scene*> old;
  for (auto& s : scenes_) old.push_back(s.get());
  // The old scenes and active_ must still exist here, because teardown calls may create roots in
  // them. The persistent scene is not in the list and survives.
  DestroyRootsOf(old);
  scenes_.clear();
  scenes_.push_back(std::make_unique<Scene>(name));
  active_ = scenes_.back().get();
  CompactUpdateList();
  BuildScope scope;
  builders_[name]();
}

void World::Reset() {
  // Deliver disable/destroy like a normal teardown, persistent objects included.
  DestroyRootsOf(Scenes());
  for (RoutineSlot& slot : routines_)
    if (RoutineEntry* e = slot.entry.get()) {
      if (e->ownerLife->alive) e->owner->routines_ = nullptr;
      if (e->top) e->top.destroy();
    }
  routines_.clear();
  liveRoutines_ = 0;
  objects_.clear();
  objectHoles_ = 0;
  updateList_.clear();
  nullSlots_ = 0;
  startPending_.clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  delayed_.clear();
  buildPending.clear();
  buildDepth = 0;
  pendingLoad_.clear();
  destroyAllPending_ = false;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  scenes_.clear();
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  active_ = scenes_.back().get();
  Time::Reset();
}

std::vector<std::string> World::SceneNames() const {
  std::vector<std::string> names;
  names.reserve(builders_.size());
  for (const auto& [name, builder] : builders_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

// ---------------------------------------------------------------- SceneManager

void SceneManager::Register(const std::string& name, Builder builder) {
  World::Get().RegisterScene(name, std::move(builder));
}
bool SceneManager::IsRegistered(const std::string& name) { return World::Get().HasScene(name); }
std::vector<std::string> SceneManager::RegisteredNames() { return World::Get().SceneNames(); }
bool SceneManager::LoadScene(const std::string& name) { return World::Get().RequestLoad(name); }
Scene* SceneManager::ActiveScene() { return World::Get().activeScene(); }
uint64_t SceneManager::LoadCount() { return World::Get().sceneLoads(); }
Scene* SceneManager::PersistentScene() { return World::Get().persistentScene(); }
std::string SceneManager::ActiveSceneName() { return World::Get().activeScene()->name(); }
void SceneManager::DestroyAllRoots() { World::Get().RequestDestroyAllRoots(); }

}  // namespace engine
