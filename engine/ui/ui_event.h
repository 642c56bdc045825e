// A list of listeners (a button's click, a field's value change). Adding returns an id for removal;
// an exception thrown by a listener is caught here and logged, so the others still run.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    listeners_.push_back({next_, std::move(listener)});
    return next_++;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) { listeners_.erase(it); return; }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Calls every listener in the order they were added (a copy: listeners may add or remove others).
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& [id, fn] : copy) {
      try {
        fn(args...);
      } catch (const std::exception& e) {
        Log::Error(std::string("UI event listener failed: ") + e.what());
      } catch (...) {
        Log::Error("UI event listener failed");
      }
    }
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

}  // namespace engine
