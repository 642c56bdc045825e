#include "game/core/json_node_pool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define AERO_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AERO_POOL_ASAN 1
#endif
#endif
#ifdef AERO_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace game::json_pool {
namespace {

constexpr size_t kGranule = 16;
constexpr size_t kClasses = kMaxPooledSize / kGranule;
constexpr size_t kSlabBytes = 64 * 1024;
constexpr uint32_t kRefillBatch = 256;
// Above this many free bytes in one class a thread hands half of its blocks back, so memory
// freed by a consumer thread serves producers again.
constexpr size_t kLocalLimitBytes = 32 * 1024 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Free blocks keep their first word (the link) readable; the rest is poisoned under ASan so
// that a use after free of a node is still reported.
void Poison(void* block, size_t classBytes) {
#ifdef AERO_POOL_ASAN
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock), classBytes - sizeof(FreeBlock));
#else
  (void)block;
  (void)classBytes;
#endif
}

void Unpoison(void* block, size_t classBytes) {
#ifdef AERO_POOL_ASAN
  ASAN_UNPOISON_MEMORY_REGION(block, classBytes);
#else
  (void)block;
  (void)classBytes;
#endif
}

struct Shared {
  std::mutex mutex;
  FreeBlock* head[kClasses] = {};
  std::vector<void*> slabs;  // never released: the pool lives as long as the process
};

Shared& SharedLists() {
  static Shared* shared = new Shared;  // outlives every thread's cache
  return *shared;
}

struct Cache {
  FreeBlock* head[kClasses];
  uint32_t count[kClasses];
  bool flushed;
};

thread_local Cache cache{};

// Moves up to `limit` blocks of one class from the cache to the shared list (caller holds lock).
void GiveBack(Shared& shared, size_t c, uint32_t limit) {
  while (cache.head[c] && limit-- > 0) {
    FreeBlock* b = cache.head[c];
    cache.head[c] = b->next;
    --cache.count[c];
    b->next = shared.head[c];
    shared.head[c] = b;
  }
}

struct CacheFlusher {
  ~CacheFlusher() {
    Shared& shared = SharedLists();
    std::lock_guard<std::mutex> lock(shared.mutex);
    for (size_t c = 0; c < kClasses; ++c) GiveBack(shared, c, UINT32_MAX);
    cache.flushed = true;
  }
};

thread_local CacheFlusher flusher;

void TouchFlusher() {
  CacheFlusher* volatile registered = &flusher;  // registers this thread's flush at exit
  (void)registered;
}

// Carves a new slab into the shared list of one class (caller holds the lock).
void Carve(Shared& shared, size_t c) {
  const size_t bytes = (c + 1) * kGranule;
  char* slab = static_cast<char*>(std::malloc(kSlabBytes));
  if (!slab) throw std::bad_alloc();
  shared.slabs.push_back(slab);
  for (size_t off = 0; off + bytes <= kSlabBytes; off += bytes) {
    auto* b = reinterpret_cast<FreeBlock*>(slab + off);
    b->next = shared.head[c];
    shared.head[c] = b;
    Poison(b, bytes);
  }
}

void Refill(size_t c) {
  TouchFlusher();
  Shared& shared = SharedLists();
  std::lock_guard<std::mutex> lock(shared.mutex);
  if (!shared.head[c]) {
    // A new slab goes straight into this thread's cache.
    FreeBlock* saved = shared.head[c];
    Carve(shared, c);
    cache.head[c] = shared.head[c];
    cache.count[c] = static_cast<uint32_t>(kSlabBytes / ((c + 1) * kGranule));
    shared.head[c] = saved;
    return;
  }
  for (uint32_t n = 0; n < kRefillBatch && shared.head[c]; ++n) {
    FreeBlock* b = shared.head[c];
    shared.head[c] = b->next;
    b->next = cache.head[c];
    cache.head[c] = b;
    ++cache.count[c];
  }
}

// After this thread's cache was flushed (thread exit), blocks come straight from the shared list.
FreeBlock* TakeShared(size_t c) {
  Shared& shared = SharedLists();
  std::lock_guard<std::mutex> lock(shared.mutex);
  if (!shared.head[c]) Carve(shared, c);
  FreeBlock* b = shared.head[c];
  shared.head[c] = b->next;
  return b;
}

}  // namespace

void* Allocate(size_t bytes) {
  if (bytes == 0 || bytes > kMaxPooledSize) return ::operator new(bytes);
  size_t c = (bytes - 1) / kGranule;
  FreeBlock* b;
  if (cache.flushed) {
    b = TakeShared(c);
  } else {
    if (!cache.head[c]) Refill(c);
    b = cache.head[c];
    cache.head[c] = b->next;
    --cache.count[c];
  }
  Unpoison(b, (c + 1) * kGranule);
  return b;
}

void Deallocate(void* block, size_t bytes) noexcept {
  if (bytes == 0 || bytes > kMaxPooledSize) {
    ::operator delete(block);
    return;
  }
  size_t c = (bytes - 1) / kGranule;
  auto* b = static_cast<FreeBlock*>(block);
  Poison(b, (c + 1) * kGranule);
  if (cache.flushed) {
    Shared& shared = SharedLists();
    std::lock_guard<std::mutex> lock(shared.mutex);
    b->next = shared.head[c];
    shared.head[c] = b;
    return;
  }
  if (cache.count[c] == 0) TouchFlusher();
  b->next = cache.head[c];
  cache.head[c] = b;
  const uint32_t limit = static_cast<uint32_t>(kLocalLimitBytes / ((c + 1) * kGranule));
  if (++cache.count[c] > limit) {
    Shared& shared = SharedLists();
    std::lock_guard<std::mutex> lock(shared.mutex);
    GiveBack(shared, c, limit / 2);
  }
}

}  // namespace game::json_pool
