/*
 * Maintains the object tree: parent links, world placement, active state and the moments at which
 * components get their lifecycle calls. A change of placement only marks the subtree dirty, and
 * the next read recomputes what it needs from the nearest clean ancestor down. A change of active
 * state is settled over the subtree at once, and the enable or disable calls follow. The world
 * owns the objects and delivers most of these calls; the code here decides when to ask for them.
 * New components wait while a build scope is open or their object is inactive.
 */
#include "engine/object.h"

#include <algorithm>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// ---------------------------------------------------------------- Object

uint64_t Object::NextId() {
  // Ids start at 1, so 0 is never handed out. The counter is not atomic, so two threads must not
  // create objects at once.
  static uint64_t next = 1;
  return next++;
}

// The token is shared with every Ref to this object and outlives it, so they can still read the
// flag afterwards.
Object::~Object() { life_->alive = false; }

// ---------------------------------------------------------------- Component

Component::~Component() = default;

void Component::Keep(Connection connection) {
  // Past its OnDestroy the component listens to nothing more: the connection ends here.
  if (!connectionsEnded_) kept_ += std::move(connection);
}

void Component::EndConnections() {
  // Set before clearing, so a Keep reached while connections are ending adds nothing to the list.
  connectionsEnded_ = true;
  kept_.Clear();
}

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Only the flag is stored in these cases. The end of the build scope or the activation of the
  // object reads it later and delivers what is due.
  if (building_ || destroying_ || !gameObject_->activeInHierarchy()) return;
  World& w = World::Get();
  if (enabled) {
    w.DeliverAwakeAndEnable(this);
  } else if (live_) {
    live_ = false;
    World::Call(this, &Component::OnDisable, "OnDisable");
  }
}

RoutineId Component::StartRoutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { World::Get().StopRoutine(id); }
void Component::StopAllRoutines() { World::Get().StopRoutinesOf(this); }

// Demangles the dynamic type and keeps what follows the last "::", so "game::HomeController"
// becomes "HomeController". If demangling fails, the mangled name is used instead.
std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  auto pos = name.rfind("::");
  return pos == std::string::npos ? name : name.substr(pos + 2);
}

// ---------------------------------------------------------------- Transform

Transform::~Transform() = default;

// Keeps the rule that nothing below a dirty transform is clean, which lets the walk stop early.
// LocalToWorld preserves it by cleaning the parent before the child.
void Transform::MarkDirty() {
  if (dirty_) return;  // a dirty transform's descendants are dirty already
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  dirty_ = false;  // force the walk even if already dirty
  MarkDirty();
  if (isRect_) SyncRect();
}

void Transform::SetLocalEulerAngles(Vec3 e) {
  localEuler_ = e;
  dirty_ = false;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
}

const Affine2& Transform::LocalToWorld() const {
  if (dirty_) {
    Affine2 local = Affine2::TRS({localPosition_.x, localPosition_.y}, localEuler_.z,
                                 {localScale_.x, localScale_.y});
    if (parent_) {
      world_ = parent_->LocalToWorld() * local;
      // The parent's worldZ_ is current only because its LocalToWorld ran just above.
      worldZ_ = parent_->worldZ_ + localPosition_.z;
    } else {
      world_ = local;
      worldZ_ = localPosition_.z;
    }
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const {
  const Affine2& m = LocalToWorld();
  return {m.tx, m.ty, worldZ_};
}

// Converts through the parent: with the parent at x 10 and scale 2, unrotated, world x 14 becomes
// local x 2. Depth is only offset, so world z 5 under a parent at z 3 becomes local z 2.
void Transform::SetPosition(Vec3 p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  Vec2 local = parent_->WorldToLocal().Apply({p.x, p.y});
  parent_->LocalToWorld();
  SetLocalPosition({local.x, local.y, p.z - parent_->worldZ_});
}

// Adds the angles axis by axis up to the root, without wrapping: 200 under 200 reads as 400.
// SetEulerAngles relies on this by subtracting the parent's sum.
Vec3 Transform::eulerAngles() const {
  Vec3 e = localEuler_;
  for (Transform* p = parent_; p; p = p->parent_) e = e + p->localEuler_;
  return e;
}

void Transform::SetEulerAngles(Vec3 e) {
  Vec3 parentE = parent_ ? parent_->eulerAngles() : Vec3{};
  SetLocalEulerAngles(e - parentE);
}

void Transform::SetRotation(float degrees) {
  Vec3 e = eulerAngles();
  e.z = degrees;
  SetEulerAngles(e);
}

// Multiplies the scales per axis and ignores rotation, so a parent turned by 90 degrees does not
// swap x and y here.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec2 w = LocalToWorld().Apply({local.x, local.y});
  return {w.x, w.y, worldZ_ + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec2 l = WorldToLocal().Apply({world.x, world.y});
  LocalToWorld();
  return {l.x, l.y, world.z - worldZ_};
}

// A transform counts as a child of itself, which is how SetParent also refuses to put one under
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

namespace {
uint64_t reparentVersion = 0;
}  // namespace

uint64_t GameObject::ReparentVersion() { return reparentVersion; }

// Unlinks only. SetParent must then place the object under a parent or among a scene's roots, and
// refresh its matrices and active state.
void Transform::DetachFromParent() {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    Transform* old = parent_;
    parent_ = nullptr;
    old->OnChildrenChanged();
  } else {
    World::Get().RemoveRoot(gameObject());
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: " + gameObject()->name() + " cannot become a child of its own descendant");
    return;
  }
  // World values are read before detaching, because afterwards they would be computed without the
  // old parent.
  Vec3 wp{}, we{}, ws{};
  if (worldPositionStays) {
    wp = position();
    we = eulerAngles();
    ws = lossyScale();
  }
  // Also read before detaching: only roots store their scene, so a child finds it through the
  // parent it is about to lose. An object that becomes a root thus stays in the same scene.
  Scene* scene = gameObject()->scene();
  ++reparentVersion;
  DetachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    gameObject()->scene_ = nullptr;
  } else {
    World::Get().SetRoot(gameObject(), scene);
  }
  dirty_ = false;
  MarkDirty();
  if (worldPositionStays) {
    if (parent) {
      Vec3 ps = parent->lossyScale();
      // A parent scale of 0 cannot be undone, so that axis gets 0 instead of infinity. Otherwise
      // world scale 6 under parent scale 2 gives local scale 3.
      auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
      localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
      localEuler_ = we - parent->eulerAngles();
    } else {
      localScale_ = ws;
      localEuler_ = we;
    }
    dirty_ = false;
    MarkDirty();
    SetPosition(wp);
  }
  if (parent) parent->OnChildrenChanged();
  World::Get().RederiveDestroying(gameObject());
  OnParentChanged(worldPositionStays);
  // Comes last, since it may run enable and disable callbacks, which then see the new parent and
  // placement. An active object moved under an inactive parent is disabled here.
  gameObject()->RefreshActive();
}

// A root's index is its place among its scene's roots. An object with no scene, or not found in
// the list, reads as 0.
int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  std::vector<Transform*> roots;
  if (parent_) {
    list = &parent_->children_;
  } else if (Scene* s = gameObject()->scene()) {
    for (GameObject* g : s->roots()) roots.push_back(g->transform());
    list = &roots;
  }
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

// The index counts positions with this object already taken out. In A, B, C, moving A to 1 gives
// B, A, C; moving it to 5 is clamped to 2 and gives B, C, A.
void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    parent_->OnChildrenChanged();
  } else if (Scene* s = gameObject()->scene()) {
    s->RemoveRoot(gameObject());
    s->Compact();
    auto& roots = s->roots_;
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, gameObject());
    s->Compact();  // renumbers the slots behind the insertion
  }
}

// Relies on the clamp in SetSiblingIndex: the value only has to exceed any real list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Matches one name per level among direct children, active or not, and takes the first match
// without backtracking. If two children are called "A" and only the second has a "B", "A/B" finds
// nothing.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  // A start equal to the size is allowed: "Panel/" goes on to look for a child of Panel with an
  // empty name.
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

// ---------------------------------------------------------------- GameObject

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return CreateImpl(name, parent, std::make_unique<Transform>());
}

// The transform goes in first and directly, not through AttachComponent. It is marked as awoken
// and not updatable, since it takes no part in the lifecycle calls.
GameObject* GameObject::CreateImpl(const std::string& name, Transform* parent, std::unique_ptr<Transform> t) {
  std::unique_ptr<GameObject> g(new GameObject());
  g->name_ = name;
  t->gameObject_ = g.get();
  t->updatable_ = false;
  t->awoken_ = true;
  g->transform_ = t.get();
  g->components_.reserve(2);  // the transform and, most often, one component more
  g->components_.push_back(std::move(t));
  return World::Get().Adopt(std::move(g), parent);
}

Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->transform_->parent()) g = g->transform_->parent()->gameObject();
  return g->scene_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  World& w = World::Get();
  w.RegisterComponent(raw);
  // Inside a scope the component is queued. Outside one, on an active object, Awake is asked for
  // before AddComponent returns, so values the caller sets afterwards come too late for it. On an
  // inactive object it waits for RefreshActive.
  if (w.buildDepth > 0) {
    raw->building_ = true;
    w.buildPending.push_back(raw);
  } else if (activeInHierarchy_ && !destroying_) {
    w.DeliverAwakeAndEnable(raw);
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  // First settle the whole subtree's state, then deliver the calls, so a callback sees the final state.
  World& w = World::Get();
  // A callback may call SetActive and come back in here, so each nesting depth has its own
  // buffers. Sharing them would overwrite the lists the outer call is still walking.
  if (w.activationScratch.size() <= w.activationDepth) w.activationScratch.emplace_back();
  World::ActivationScratch& scratch = w.activationScratch[w.activationDepth];
  struct Level {
    World& w;
    explicit Level(World& world) : w(world) { ++w.activationDepth; }
    ~Level() { --w.activationDepth; }
  } level(w);
  std::vector<GameObject*>& changed = scratch.changed;
  std::vector<GameObject*>& stack = scratch.stack;
  changed.clear();
  stack.clear();
  stack.push_back(this);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    Transform* p = g->transform_->parent();
    bool now = g->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    // Descendants depend on this object only through this flag, so if it did not change the
    // subtree is skipped. A child switched off itself stays off when its parent is activated, and
    // its children are not visited.
    if (now == g->activeInHierarchy_) continue;
    g->activeInHierarchy_ = now;
    changed.push_back(g);
    const auto& kids = g->transform_->children();
    // Pushed in reverse so that the first child is popped first, and callbacks run parent first,
    // then in sibling order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  std::vector<Component*>& comps = scratch.components;
  for (GameObject* g : changed) {
    if (g->destroying_) continue;
    // The pointers are copied because a callback may add a component to this object and so
    // reallocate the vector being walked.
    comps.clear();
    for (auto& c : g->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (c->building_ || c->destroying_ || c == g->transform_) continue;
      if (g->activeInHierarchy_) {
        w.DeliverAwakeAndEnable(c);  // a disabled component only wakes
      } else {
        w.DeliverDisable(c);
      }
    }
  }
}

static void CollectByName(GameObject* g, const std::string& name, GameObject*& found) {
  if (found || !g->activeInHierarchy()) return;
  if (g->name() == name) {
    found = g;
    return;
  }
  for (Transform* c : g->transform()->children()) CollectByName(c->gameObject(), name, found);
}

// A plain name is searched at any depth, scene by scene. A path must start at a root:
// "Canvas/BuyButton" needs an active root "Canvas" with a direct child "BuyButton". If the target
// is missing or inactive, the search goes on with the next root.
GameObject* GameObject::Find(const std::string& nameOrPath) {
  World& w = World::Get();
  auto slash = nameOrPath.find('/');
  for (Scene* s : w.Scenes()) {
    for (GameObject* root : s->roots()) {
      if (slash == std::string::npos) {
        GameObject* found = nullptr;
        CollectByName(root, nameOrPath, found);
        if (found) return found;
      } else if (root->name() == nameOrPath.substr(0, slash) && root->activeInHierarchy()) {
        Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
      }
    }
  }
  return nullptr;
}

// An inactive object ends the walk for its whole subtree, so matches below it are not reported.
static void CollectByTag(GameObject* g, const std::string& tag, std::vector<GameObject*>& out) {
  if (!g->activeInHierarchy()) return;
  if (g->CompareTag(tag)) out.push_back(g);
  for (Transform* c : g->transform()->children()) CollectByTag(c->gameObject(), tag, out);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (Scene* s : World::Get().Scenes())
    for (GameObject* root : s->roots()) CollectByTag(root, tag, out);
  return out;
}

// Gathers every match before taking the first, so it costs a full walk of all scenes.
GameObject* GameObject::FindWithTag(const std::string& tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// ---------------------------------------------------------------- free functions

void Destroy(GameObject* object, float delay) {
  if (object) World::Get().QueueDestroy(object, delay);
}

void Destroy(Component* component) {
  if (!component) return;
  // Objects use their transform_ pointer without checking it, so it has to last as long as they
  // do.
  if (dynamic_cast<Transform*>(component)) {
    Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its GameObject");
    return;
  }
  World::Get().QueueDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) World::Get().MoveToPersistent(object);
}

BuildScope::BuildScope() { ++World::Get().buildDepth; }

BuildScope::~BuildScope() {
  World& w = World::Get();
  // Only the outermost scope delivers: closing an inner one takes the depth from 2 to 1 and
  // returns.
  if (--w.buildDepth > 0) return;
  std::vector<Component*> pending;
  // Swapped into a local list, so a callback that opens a scope of its own fills a fresh queue and
  // not the one being walked.
  pending.swap(w.buildPending);
  // All flags are cleared before the first call. Otherwise an Awake that enables a later component
  // of the batch would find it still building.
  for (Component* c : pending) c->building_ = false;
  for (Component* c : pending) {
    // Components on inactive objects are passed over here; with building_ now false, RefreshActive
    // wakes them when the object is activated.
    if (c->destroying_ || !c->gameObject()->activeInHierarchy()) continue;
    w.DeliverAwakeAndEnable(c);  // a disabled component only wakes
  }
}

}  // namespace engine
