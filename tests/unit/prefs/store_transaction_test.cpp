// The game's store transaction: only an explicit commit keeps its writes; a scope that ends without
// one takes them back (with the cached values) and never throws from its destructor.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/signal.h"
#include "game/core/pref_store.h"
#include "game/core/utils.h"

namespace {

using engine::PlayerPrefs;
using game::PrefStore;
using game::Utils;

class StoreTransaction : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::OpenInMemory();
    Utils::ResetForTests();
    Utils::SetInt("coins", 100);
  }
  void TearDown() override {
    Utils::ResetForTests();
    PlayerPrefs::Close();
  }
};

TEST_F(StoreTransaction, OnlyAnExplicitCommitKeepsTheWrites) {
  const struct {
    const char* how;
    std::function<void(PrefStore::Scope&)> end;
    int32_t coins;
    bool warned;
  } cases[] = {
      {"committed", [](PrefStore::Scope& tx) { tx.Commit(); }, 7, false},
      {"left without a commit", [](PrefStore::Scope&) {}, 100, true},
      {"taken back", [](PrefStore::Scope& tx) { tx.Rollback(); }, 100, false},
  };
  for (const auto& c : cases) {
    engine::LogCapture log;
    {
      auto tx = PrefStore::Transaction();
      Utils::SetInt("coins", 7);
      c.end(tx);
    }
    EXPECT_EQ(Utils::GetInt("coins", -1), c.coins) << c.how;  // what the cache answers
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), c.coins) << c.how;
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "without its commit"), c.warned) << c.how;
    Utils::SetInt("coins", 100);
  }
}

TEST_F(StoreTransaction, AnInnerScopeLeftWithoutItsCommitFailsTheOuterCommit) {
  auto tx = PrefStore::Transaction();
  Utils::SetInt("coins", 7);
  {
    auto inner = PrefStore::Transaction();
    Utils::SetInt("planes", 2);
    inner.Commit();  // joins the outer one
  }
  {
    auto inner = PrefStore::Transaction();
    Utils::SetInt("planes", 3);
  }
  EXPECT_THROW(tx.Commit(), engine::PrefsError);
  EXPECT_EQ(Utils::GetInt("coins", -1), 100);
  EXPECT_FALSE(PlayerPrefs::HasKey("planes"));
  EXPECT_FALSE(PlayerPrefs::Database().InTransaction());
}

// The caches reload when a transaction is taken back; one that fails to (even with an exception of
// no standard type) while an action's exception unwinds must not end the game.
TEST_F(StoreTransaction, ARollbackThatFailsDuringUnwindingDoesNotTerminate) {
  int reloaded = 0;
  engine::Connection failing =
      PrefStore::RolledBack().Connect([] { throw std::runtime_error("the cache cannot reload"); });
  engine::Connection odd = PrefStore::RolledBack().Connect([] { throw 42; });
  engine::Connection counting = PrefStore::RolledBack().Connect([&] { ++reloaded; });
  engine::LogCapture log;
  try {
    auto tx = PrefStore::Transaction();
    Utils::SetInt("coins", 7);
    throw std::logic_error("the action failed half way");
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "the action failed half way");  // the action's own exception goes on
  }
  EXPECT_EQ(reloaded, 1);
  EXPECT_EQ(Utils::GetInt("coins", -1), 100);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the cache cannot reload"));
  EXPECT_FALSE(PlayerPrefs::Database().InTransaction());
}

}  // namespace
