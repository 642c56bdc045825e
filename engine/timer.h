// One-shot timed tasks owned by a component.
#pragma once

#include <functional>

#include "engine/routine.h"

namespace engine {

class Component;

class Timer {
 public:
  // Runs `task` once after `delay` seconds of game time, as a routine of `owner`; it never runs when
  // the owner is destroyed or deactivated first. Returns the routine's id (0 when it could not start).
  static RoutineId Schedule(Component* owner, float delay, std::function<void()> task);
};

}  // namespace engine
