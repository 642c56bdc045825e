// A fresh game state for economy tests: an in-memory store, empty caches, a manual world, and the
// home screen's catalogue pair (PlaneSprite, GameData) built from the shipped resources.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/prefs_store.h"
#include "engine/test_harness.h"
#include "game/core/stat_event.h"
#include "tests/support/client_support.h"
#include "game/economy/currency_controller.h"
#include "game/economy/game_data.h"
#include "game/economy/plane_sprite.h"
#include "game/core/utils.h"

namespace econ_test {

class Economy : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::OpenInMemory();
    Reset();
    // The client host first: the catalogue listens to its configuration, events go to its analytics.
    harness = std::make_unique<engine::TestHarness>();
    client.analytics->onEvent = [this](const std::string& id, const platform::AnalyticsParams& params) {
      events.emplace_back(id, params);
    };
    client.Start();
  }
  void TearDown() override {
    harness.reset();
    Reset();
    engine::PlayerPrefs::Close();
  }
  static void Reset() {
    game::Utils::ResetForTests();
    game::CurrencyController::ResetForTests();
    game::GameData::ResetForTests();
  }
  // The catalogue objects of the home screen, from the shipped atlas and "Config".
  game::GameData* BuildCatalogue() {
    if (!harness) harness = std::make_unique<engine::TestHarness>();
    engine::GameObject* go = engine::GameObject::Create("GameData");
    go->AddComponent<game::PlaneSprite>();
    return go->AddComponent<game::GameData>();
  }

  std::unique_ptr<engine::TestHarness> harness;
  client_test::ClientHarness client;
  std::vector<std::pair<std::string, platform::AnalyticsParams>> events;
};

}  // namespace econ_test
