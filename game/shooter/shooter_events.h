// The arcade mode's events.
//
//   Keep(EventManager::playScoreChanged.Connect([this](int32_t score) { ... }));
//   EventManager::playScoreChanged.Emit(120);
#pragma once

#include <cstdint>

#include "engine/signal.h"

namespace game {

class Enemy;

struct EventManager {
  // The new total score.
  static inline engine::Signal<int32_t> playScoreChanged;
  // The enemy being destroyed.
  static inline engine::Signal<Enemy*> EnemyDestroyed;
};

}  // namespace game
