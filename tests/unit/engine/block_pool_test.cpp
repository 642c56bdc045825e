#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/block_pool.h"
#include "engine/object.h"
#include "tests/support/test_harness.h"

namespace {

namespace pool = engine::block_pool;

struct Block {
  void* p;
  size_t size;
  unsigned char fill;
};

void Fill(const Block& b) { std::memset(b.p, b.fill, b.size); }
bool Intact(const Block& b) {
  const auto* c = static_cast<const unsigned char*>(b.p);
  for (size_t i = 0; i < b.size; ++i)
    if (c[i] != b.fill) return false;
  return true;
}

// Blocks of every size, freed and made again in a mixed order, never overlap, stay aligned and are
// handed out again of their own size; sizes past the largest still work.
TEST(BlockPoolTest, BlocksOfMixedSizesNeverOverlapAndAFreedBlockComesBackForItsSize) {
  const size_t sizes[] = {1, 8, 16, 17, 24, 48, 100, 176, 200, 320, 511, 512, 513, 4000};
  std::vector<Block> live;
  unsigned char fill = 1;
  for (int round = 0; round < 3000; ++round) {
    // 5 and the 14 sizes share no factor: every size comes up.
    size_t size = sizes[static_cast<size_t>(round * 5) % std::size(sizes)];
    Block b{pool::Allocate(size), size, fill};
    fill = static_cast<unsigned char>(fill % 250 + 1);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(b.p) % 16, 0u) << size;
    Fill(b);
    live.push_back(b);
    if (round % 3 == 2) {  // free one from the middle
      size_t at = static_cast<size_t>(round) % live.size();
      ASSERT_TRUE(Intact(live[at])) << live[at].size;
      pool::Free(live[at].p, live[at].size);
      live.erase(live.begin() + static_cast<long>(at));
    }
  }
  for (const Block& b : live) EXPECT_TRUE(Intact(b)) << b.size;

  void* freed = pool::Allocate(200);
  pool::Free(freed, 200);
  void* again = pool::Allocate(193);  // the same size once rounded up
  if (pool::SlabBytes() > 0) {  // (with the sanitizer the pool is off)
    EXPECT_EQ(again, freed);
  }
  pool::Free(again, 193);
  for (const Block& b : live) pool::Free(b.p, b.size);
}

// A handle outliving its object still reads the token, whose block stays taken while the handle
// holds it: the next objects' records, made from the freed blocks, do not bring it back to life.
TEST(BlockPoolTest, ATokenOutlivesItsObject) {
  engine::TestHarness h;
  engine::GameObject* g = engine::GameObject::Create("G");
  engine::GameObject::Create("Stays");
  engine::Ref<engine::GameObject> ref(g);
  engine::Destroy(g);
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine::World::Get().ObjectCount(), 1u);  // its place in the world's list is empty
  for (int i = 0; i < 8; ++i) engine::GameObject::Create("Next");
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine::World::Get().ObjectCount(), 9u);
}

}  // namespace
