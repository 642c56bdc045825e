#include "engine/block_pool.h"

#include <cstdint>

namespace engine::block_pool {

#if defined(__SANITIZE_ADDRESS__)
#define AERO_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AERO_POOL_OFF 1
#endif
#endif

namespace {

constexpr std::size_t kStep = 16;  // every block is 16-byte aligned, as the general allocator's are
constexpr std::size_t kClasses = kLargest / kStep;
constexpr std::size_t kSlab = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Trivial, so that a thread's lists need no teardown at its exit (its slabs are simply kept).
struct Lists {
  FreeBlock* free[kClasses];
  char* cursor[kClasses];
  char* end[kClasses];
  std::size_t slabBytes;
};

thread_local Lists lists{};

#ifndef AERO_POOL_OFF  // the sanitizer build hands every block to operator new
std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

void* Cut(std::size_t c) {
  Lists& l = lists;
  const std::size_t bytes = (c + 1) * kStep;
  if (static_cast<std::size_t>(l.end[c] - l.cursor[c]) < bytes) {
    l.cursor[c] = static_cast<char*>(::operator new(kSlab));
    l.end[c] = l.cursor[c] + kSlab / bytes * bytes;
    l.slabBytes += kSlab;
  }
  void* p = l.cursor[c];
  l.cursor[c] += bytes;
  return p;
}
#endif

}  // namespace

void* Allocate(std::size_t size) {
#ifdef AERO_POOL_OFF
  return ::operator new(size);
#else
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  std::size_t c = ClassOf(size);
  Lists& l = lists;
  if (FreeBlock* b = l.free[c]) {
    l.free[c] = b->next;
    return b;
  }
  return Cut(c);
#endif
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
#ifdef AERO_POOL_OFF
  ::operator delete(block);
#else
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(block);
    return;
  }
  std::size_t c = ClassOf(size);
  auto* b = static_cast<FreeBlock*>(block);
  Lists& l = lists;
  b->next = l.free[c];
  l.free[c] = b;
#endif
}

std::size_t SlabBytes() { return lists.slabBytes; }

}  // namespace engine::block_pool
