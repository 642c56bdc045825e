// One more slot of a row of the field (parking slots, runway slots) made from its template:
// upright and unscaled under the row, named after its place in the list, and added to the list.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"

namespace game {

template <class Slot>
Slot* SpawnSlot(const engine::Prefab& slotTemplate, engine::Transform* row, const std::string& baseName,
                std::vector<Slot*>& list) {
  engine::GameObject* g = slotTemplate.Instantiate(row);
  if (!g) return nullptr;
  g->transform()->SetLocalEulerAngles({});
  g->transform()->SetLocalScale({1, 1, 1});
  g->SetName(baseName + std::to_string(list.size()));
  auto* slot = g->GetComponent<Slot>();
  if (slot) list.push_back(slot);
  return slot;
}

}  // namespace game
