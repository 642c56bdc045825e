/*
 * Keeps listeners under ids counted up from 1 and calls them in the order added.
 */
#include "game/core/action.h"

#include <algorithm>

namespace game {

int32_t Action::Add(std::function<void()> listener) {
  int32_t id = next_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Action::Remove(int32_t id) {
  std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
}

void Action::Invoke() const {
  auto listeners = listeners_;  // a listener may remove itself or others
  // One removed during the run is skipped; one added waits for the next Invoke.
  for (const auto& [id, fn] : listeners)
    if (std::any_of(listeners_.begin(), listeners_.end(), [id](const auto& e) { return e.first == id; })) fn();
}

}  // namespace game
