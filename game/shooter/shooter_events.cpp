/*
 * Keeps listeners in registration order under rising ids, and raises an event by calling a
 * snapshot of them one after another.
 */
#include "game/shooter/shooter_events.h"

#include <exception>

#include "engine/log.h"

namespace game {

int32_t ShooterEvent::Register(Listener listener) {
  listeners_.emplace_back(next_, std::move(listener));
  return next_++;
}

void ShooterEvent::Remove(int32_t id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
    if (it->first == id) {
      listeners_.erase(it);
      return;
    }
}

void ShooterEvent::Trigger(const Args& args) {
  // The copy lets a listener register or remove listeners during the raise without invalidating
  // this loop.
  auto copy = listeners_;
  for (auto& [id, fn] : copy) {
    try {
      if (fn) fn(args);
    } catch (const std::exception& e) {
      engine::Log::Error("Event " + name_ + ": a listener failed: " + e.what());
    } catch (...) {
      engine::Log::Error("Event " + name_ + ": a listener failed");
    }
  }
}

}  // namespace game
