// A multicast action without arguments (events such as a balance change or a configuration update).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

// A multicast action without arguments; listeners are removed by the id Add gave them.
class Action {
 public:
  int32_t Add(std::function<void()> listener);
  void Remove(int32_t id);
  bool HasListeners() const { return !listeners_.empty(); }
  void Invoke() const;
  void Clear() { listeners_.clear(); }

 private:
  std::vector<std::pair<int32_t, std::function<void()>>> listeners_;
  int32_t next_ = 1;
};

}  // namespace game
