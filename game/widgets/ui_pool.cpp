/*
 * Hands out dialog instances by template path and takes them back for reuse. Each template has its
 * own list of in-use and idle instances, and a second map leads from an instance's id back to its
 * list, so Despawn needs no template. An instance moves from idle to in use in Spawn and back in
 * Despawn; its pool behaviours are told on both moves. Both maps must change together, because the
 * second only borrows pointers to lists the first one owns.
 */
#include "game/widgets/ui_pool.h"

#include <algorithm>

#include "engine/log.h"
#include "game/core/u_resources.h"
#include "game/widgets/ui_behaviour.h"

namespace game {

std::string TemplateName(const engine::Prefab& templ) {
  // A path without a slash is returned whole.
  size_t slash = templ.path.rfind('/');
  return slash == std::string::npos ? templ.path : templ.path.substr(slash + 1);
}

engine::GameObject* UIPool::Spawn(const engine::Prefab& templ) {
  auto& slot = _templateToList[templ.path];
  if (!slot) slot = std::make_unique<UIPoolObjList>();
  UIPoolObjList* list = slot.get();

  engine::GameObject* ins = nullptr;
  // Idle instances are reused oldest first. Dead ones met on the way are dropped and logged: with
  // [dead, B] the loop logs once and returns B; with [dead] alone it falls through to building a
  // new copy.
  while (!ins && !list->_despawned.empty()) {
    engine::Ref<engine::GameObject> idle = list->_despawned.front();
    list->_despawned.pop_front();
    if (IsLive(idle)) {
      ins = idle.get();
    } else {
      engine::Log::Error("生成物体:" + TemplateName(templ) +
                         "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
    }
  }
  if (!ins) {
    ins = UResources::Instantiate(templ.path, transform());
    if (!ins) return nullptr;
  }
  list->_spawned.emplace_back(ins);
  // Recorded before the behaviours are told, so one that gives its instance back from OnUISpawned
  // is found by Despawn.
  _insToList[ins->InstanceId()] = list;
  ins->SetActive(true);
  for (IUIPoolBehaviour* b : ins->GetComponents<IUIPoolBehaviour>()) b->OnUISpawned();
  return ins;
}

void UIPool::Despawn(engine::GameObject* ins, bool destroy) {
  if (!ins) return;
  auto it = _insToList.find(ins->InstanceId());
  if (it == _insToList.end()) return;
  UIPoolObjList* list = it->second;
  auto& spawned = list->_spawned;
  // Entries whose object has died are swept out along with this one.
  spawned.erase(std::remove_if(spawned.begin(), spawned.end(),
                               [ins](const engine::Ref<engine::GameObject>& r) { return r.get() == ins || !r; }),
                spawned.end());
  if (!destroy) list->_despawned.emplace_back(ins);
  // Erased before the behaviours run, so a second Despawn of the same instance from within
  // OnUIDespawn finds nothing and returns.
  _insToList.erase(it);
  for (IUIPoolBehaviour* b : ins->GetComponents<IUIPoolBehaviour>()) b->OnUIDespawn();
  if (destroy) {
    engine::Destroy(ins);
  } else {
    ins->SetActive(false);
    // Takes the instance out of its group's container, which UIStack::Back destroys right after
    // despawning.
    ins->transform()->SetParent(transform(), true);
  }
}

void UIPool::Clean(bool destroy) {
  for (auto& [path, list] : _templateToList) {
    // Without destroy the objects live on but are no longer known here: a later Despawn of one is
    // ignored.
    if (destroy) {
      for (auto& r : list->_spawned)
        if (r) engine::Destroy(r.get());
      for (auto& r : list->_despawned)
        if (r) engine::Destroy(r.get());
    }
    list->_spawned.clear();
    list->_despawned.clear();
  }
  _templateToList.clear();
  _insToList.clear();
}

const UIPoolObjList* UIPool::ListOf(const std::string& templatePath) const {
  auto it = _templateToList.find(templatePath);
  return it == _templateToList.end() ? nullptr : it->second.get();
}

bool UIPool::Owns(const engine::GameObject* ins) const {
  return ins && _insToList.count(ins->InstanceId()) > 0;
}

}  // namespace game
