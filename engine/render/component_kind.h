// The draw walks ask every component of every object in the world whether it is a sprite or a
// canvas, each frame. A dynamic_cast that fails walks the component's whole class tree, comparing
// type names; the same few dozen component types come up thousands of times a frame, so the answer
// is kept per dynamic type. Drawing runs on the main thread only.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "engine/object.h"

namespace engine {

// c as a T (a class that has Component as a single, non-virtual base), or null when it is none.
template <class T>
T* ComponentAs(Component* c) {
  struct Slot {
    const std::type_info* type = nullptr;
    bool is = false;
  };
  static Slot slots[64];
  const std::type_info* type = &typeid(*c);
  Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (slot.type != type) slot = {type, dynamic_cast<T*>(c) != nullptr};  // a miss or a collision
  return slot.is ? static_cast<T*>(c) : nullptr;
}

}  // namespace engine
