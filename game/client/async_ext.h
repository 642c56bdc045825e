// A sequential asynchronous loop: `block(element, next)` runs for each element in turn, the next one
// only when `next` is called; `cb` runs after the last. A block that never calls `next` stops the
// loop there; one that calls it twice advances it twice.
//
//   AsyncExt::ForEachAsync<BaseModule*>(modules, [](BaseModule* const& m, auto next) { m->Init(next); }, Done);
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace game {

struct AsyncExt {
  template <class T>
  static void ForEachAsync(const std::vector<T>& list, std::function<void(const T&, std::function<void()>)> block,
                           std::function<void()> cb) {
    auto loop = std::make_shared<Loop<T>>(Loop<T>{list, 0, std::move(block), std::move(cb)});
    Step(loop);
  }

 private:
  template <class T>
  struct Loop {
    std::vector<T> items;  // the enumerator: a copy of the list and a position
    size_t at = 0;
    std::function<void(const T&, std::function<void()>)> block;
    std::function<void()> cb;
  };
  template <class T>
  static void Step(const std::shared_ptr<Loop<T>>& l) {
    if (l->at >= l->items.size()) {
      if (l->cb) l->cb();
      return;
    }
    const T& item = l->items[l->at++];
    l->block(item, [l] { Step(l); });
  }
};

}  // namespace game
