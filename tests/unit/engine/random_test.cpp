/*
 * Checks that seeding the shared engine restarts its sequence: eight draws come out the same after
 * the same seed and differ after the next one.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> Draws(int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(engine::Random::Engine()());
  return out;
}

TEST(RandomTest, ASeededRunDrawsTheSameNumbersAgain) {
  engine::Random::Seed(engine::Random::kFixedSeed);
  std::vector<uint32_t> first = Draws(8);
  engine::Random::Seed(engine::Random::kFixedSeed);
  EXPECT_EQ(Draws(8), first);
  engine::Random::Seed(engine::Random::kFixedSeed + 1);
  EXPECT_NE(Draws(8), first);
}

}  // namespace
