// Small blocks for the engine's own short-lived records: objects and components, their life tokens,
// routine entries and coroutine frames.
//
// Each size (in steps of 16 bytes) has slabs of its own, cut in creation order: the transforms of many
// objects lie one after another, and so do the objects, each kind of component and the tokens, so a
// pass over many objects (a frame's updates, a teardown) walks each kind of record in address order,
// which the processor fetches ahead. A freed block goes onto its size's list and is the next one
// handed out of that size. Freeing touches only the block itself, with no neighbour merging or list
// sorting as in the general allocator. Slabs are kept for the rest of the process (a scene's objects
// come back in the next one).
//
// The lists are per thread; a block freed on another thread than the one that made it joins the
// freeing thread's list, which is harmless since slabs are never given back. Under the address
// sanitizer every block comes from the general allocator, so that a use after free is still caught.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace engine::block_pool {

// The largest block served from the slabs; a larger one comes from the general allocator.
inline constexpr std::size_t kLargest = 512;

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;

// Bytes of slab the calling thread has cut so far (blocks in use and on the lists).
std::size_t SlabBytes();

// For std::allocate_shared: the block of a shared record and its count.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept { return true; }
};

}  // namespace engine::block_pool

// Gives a class (and the classes derived from it, whose deleting destructors pass their own size) its
// blocks from the pool. Over-aligned types keep the general allocator.
#define AERO_POOLED_BLOCKS                                                                     \
  static void* operator new(std::size_t size) { return ::engine::block_pool::Allocate(size); } \
  static void operator delete(void* p, std::size_t size) noexcept {                            \
    ::engine::block_pool::Free(p, size);                                                       \
  }                                                                                            \
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); } \
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }
