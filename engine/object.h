// Game objects, components and checked references.
//
// Every object lives in a scene and is owned by the engine's world; nobody else deletes it. Destroy()
// is deferred to the end of the frame. A Ref<T> reads as empty once its target has been destroyed.
// A lifecycle call that throws is logged with its component and call; the frame goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/block_pool.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/signal.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class Scene;
struct RoutineEntry;

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  // Objects, components and their tokens come from the engine's block pool, in creation order.
  AERO_POOLED_BLOCKS
  Object() : life_(std::allocate_shared<LifeToken>(block_pool::Allocator<LifeToken>{})) {}
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }
  uint64_t InstanceId() const { return id_; }

 private:
  friend class World;
  std::shared_ptr<LifeToken> life_;
  uint64_t id_ = NextId();
  static uint64_t NextId();
};

// A handle that reads as empty once its target is destroyed.
//
// When a component keeps a Ref and when a raw pointer:
//   - A component keeps a Ref<T> to every object it does not own and that can be destroyed before it
//     (its buttons and labels in another subtree, a target, a dialog, a singleton, whatever a callback
//     or a routine captures to use later): the handle reads as empty once the target is gone.
//   - A raw pointer is only for the duration of one call (a parameter, a local, a return value used at
//     once), or for an object the component owns or a child destroyed with it, which cannot outlive it.
// The conversions are explicit so that a checked handle never decays into a raw pointer unnoticed: a Ref
// is made with Ref<T>(p) (or Ref(p)) and gives its raw pointer with get(), null once destroyed. A Ref of a
// derived type still converts to a Ref of its base.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  explicit Ref(T* p) : ptr_(p), life_(p ? static_cast<const Object*>(p)->Life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

  T* get() const { return ptr_ && life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { ptr_ = nullptr; life_.reset(); }
  // Asks the processor to bring the target and its token into the cache ahead of use (a hint only:
  // nothing is read).
  void Prefetch() const {
    __builtin_prefetch(ptr_);
    __builtin_prefetch(life_.get());
  }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsDestroying() const { return destroying_; }
  const std::string& name() const;
  bool CompareTag(const std::string& tag) const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Routines: coroutines owned by this component. Starting one runs it at once up to its first wait.
  // A routine never resumes after its owner is destroyed or its object deactivated.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Keeps a listener's connection for as long as this component lives: it ends right after the
  // component's OnDestroy, so a listener kept here may use the component without checking it.
  //   dialog->Keep(closeButton->onClick.Connect([dialog] { dialog->Close(); }));
  void Keep(Connection connection);

  // The component's type name as tools show it (e.g. "HomeController").
  virtual std::string TypeName() const;

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  // Called on the components of an object whose RectTransform changed size.
  virtual void OnRectTransformDimensionsChange() {}

 private:
  friend class GameObject;
  friend class World;
  friend class BuildScope;
  void EndConnections();
  GameObject* gameObject_ = nullptr;
  RoutineEntry* routines_ = nullptr;  // the routines it owns, a list through their entries
  Connections kept_;
  bool connectionsEnded_ = false;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;       // OnEnable delivered and OnDisable not yet
  bool destroying_ = false;
  bool building_ = false;   // added inside a build scope; lifecycle waits for the scope's end
  bool updatable_ = true;   // false for transforms: they never get per-frame calls
  int32_t slot_ = -1;       // index in the world's update list
};

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e);
  float localRotation() const { return localEuler_.z; }  // degrees about z
  void SetLocalRotation(float degrees) { SetLocalEulerAngles({localEuler_.x, localEuler_.y, degrees}); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 e);
  float rotation() const { return eulerAngles().z; }
  void SetRotation(float degrees);
  Vec3 lossyScale() const;

  // The plane's local-to-world transform (rotation about z and scale in x and y); z adds up.
  const Affine2& LocalToWorld() const;
  Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Finds a descendant by a "/"-separated path of names ("Panel/CloseButton").
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* ancestor) const;
  Transform* root();

  // Notified after the parent changed.
  virtual void OnParentChanged(bool worldPositionStays) {}
  // Notified when a child was added, removed or reordered.
  virtual void OnChildrenChanged() {}

  std::string TypeName() const override { return "Transform"; }

 protected:
  void MarkDirty();

 private:
  friend class GameObject;
  friend class World;
  void DetachFromParent();
  friend class RectTransform;
  bool isRect_ = false;  // a RectTransform: local position and anchored position stay in step
  virtual void SyncRect() {}  // called after the local position was set, on RectTransforms only
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Affine2 world_{};
  mutable float worldZ_ = 0;
  mutable bool dirty_ = true;
};

class GameObject : public Object {
 public:
  // Creates an active object in the active scene (or under `parent`). Its Transform is a plain one;
  // CreateUI gives a RectTransform.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  template <class TTransform>
  static GameObject* CreateWith(const std::string& name, Transform* parent = nullptr) {
    return CreateImpl(name, parent, std::make_unique<TTransform>());
  }

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& tag) { tag_ = tag; }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroying() const { return destroying_; }

  Transform* transform() const { return transform_; }
  Scene* scene() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Grows whenever a component joins or leaves this object, so that a cache of what an object carries
  // can tell it is stale.
  uint32_t componentsVersion() const { return componentsVersion_; }
  // Grows whenever an existing object changes parent anywhere in the world (an object created under
  // a parent does not count: nothing can have cached a path through it yet).
  static uint64_t ReparentVersion();

  // Finds an active object by name, or by a "/"-separated path from a root ("Canvas/BuyButton").
  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend class Scene;
  GameObject() = default;
  static GameObject* CreateImpl(const std::string& name, Transform* parent, std::unique_ptr<Transform> t);
  void AttachComponent(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_->children())
      child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }
  void RefreshActive();  // recomputes activeInHierarchy for the subtree, delivering enable/disable

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool destroyQueued_ = false;  // Destroy was called on this object itself (not only on an ancestor)
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;  // for roots; children read their root's
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t componentsVersion_ = 0;
  uint64_t destroyMark_ = 0;  // the world's teardown that collected it (see World::DestroyNow)
  size_t worldSlot_ = 0;      // where the world keeps it
  size_t rootSlot_ = 0;       // where it stands in its scene's roots while it is a root
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

// Destroys an object (with its children) or a component at the end of the frame, or after `delay`
// seconds of game time.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
// Moves a root object (or the root of the given object) into the persistent scene.
void DontDestroyOnLoad(GameObject* object);

// While a build scope is open (scene builders and templates run inside one), components added to new
// objects wait; when the outermost scope closes, each gets Awake and then OnEnable in creation order,
// so a component's Awake sees its whole object tree.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
