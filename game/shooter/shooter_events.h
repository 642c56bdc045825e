// The arcade mode's events: listeners get the untyped arguments of each raise.
//
//   int id = EventManager::playScoreChanged.Register([](const ShooterEvent::Args& a) { ... });
//   EventManager::playScoreChanged.Trigger({int32_t{120}});
//   EventManager::playScoreChanged.Remove(id);
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class ShooterEvent {
 public:
  using Args = std::vector<std::any>;
  using Listener = std::function<void(const Args&)>;

  explicit ShooterEvent(std::string name) : name_(std::move(name)) {}

  int32_t Register(Listener listener);
  void Remove(int32_t id);
  // Calls every listener registered now, in order; one that throws is logged and the others still run.
  void Trigger(const Args& args);
  size_t ListenerCount() const { return listeners_.size(); }
  void Clear() { listeners_.clear(); }

 private:
  std::string name_;
  std::vector<std::pair<int32_t, Listener>> listeners_;
  int32_t next_ = 1;
};

struct EventManager {
  // One argument: the new total score (int32_t).
  static inline ShooterEvent playScoreChanged{"playScoreChanged"};
  // One argument: the Enemy* being destroyed.
  static inline ShooterEvent EnemyDestroyed{"EnemyDestroyed"};
};

}  // namespace game
