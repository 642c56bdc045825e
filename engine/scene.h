// Scenes: built by registered builders; loading takes effect at the end of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // The root objects in sibling order.
  const std::vector<GameObject*>& roots() const {
    if (holes_) Compact();
    return roots_;
  }

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  void AddRoot(GameObject* object);
  // Leaves a hole that the next read of roots() closes, so that destroying many roots in one frame
  // costs each of them the same and not the length of the list.
  void RemoveRoot(GameObject* object);
  void ClearRoots();
  void Compact() const;
  std::string name_;
  mutable std::vector<GameObject*> roots_;  // each root knows its place here
  mutable size_t holes_ = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  // A builder creates the scene's root objects; it runs inside a build scope with the new scene active.
  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);
  // Every registered scene name, sorted.
  static std::vector<std::string> RegisteredNames();
  // Unloads the active scene and builds `name` at the end of the current frame. Returns false (and
  // logs) for an unknown scene.
  static bool LoadScene(const std::string& name);
  static Scene* ActiveScene();
  // Scenes loaded since the start: a new value means a new active scene (a pointer may be reused).
  static uint64_t LoadCount();
  static Scene* PersistentScene();
  static std::string ActiveSceneName();
  // Destroys every root of every scene, the persistent ones included, at the end of the frame.
  static void DestroyAllRoots();
};


}  // namespace engine
