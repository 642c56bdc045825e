// Allocation of JSON nodes: small blocks come from per-thread free lists refilled from shared
// slabs, so building and dropping large trees does not go through the general heap block by
// block. Blocks freed on another thread than the one that allocated them are fine: surplus
// blocks move back to the shared lists.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace game::json_pool {

inline constexpr size_t kMaxPooledSize = 192;

void* Allocate(size_t bytes);
void Deallocate(void* block, size_t bytes) noexcept;

template <class T>
struct Allocator {
  using value_type = T;
  Allocator() noexcept = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: rebinding
  T* allocate(size_t n) {
    static_assert(alignof(T) <= 16, "pooled blocks are 16-byte aligned");
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { Deallocate(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace game::json_pool

namespace game {

// A new node of type T in the node pool.
template <class T, class... Args>
std::shared_ptr<T> MakeNode(Args&&... args) {
  return std::allocate_shared<T>(json_pool::Allocator<T>(), std::forward<Args>(args)...);
}

}  // namespace game
