// A fresh game state with the shipped catalogue and a dialog root, for the shop, career and merge
// dialogs shown on their own (no home screen).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/prefs_store.h"
#include "engine/test_harness.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/stat_event.h"
#include "game/economy/currency_controller.h"
#include "game/economy/game_data.h"
#include "game/economy/plane_sprite.h"
#include "game/core/utils.h"
#include "game/client/mod_menu.h"
#include "tests/support/client_support.h"

namespace shop_test {

// Tests get a running client, a harness and the GameData object without building them. SetUp and
// TearDown mirror each other, so static state does not pass from one test to the next.
class ShopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Opened first, so that what follows works on the in-memory store.
    engine::PlayerPrefs::OpenInMemory();
    Reset();
    harness = std::make_unique<engine::TestHarness>();
    // Hooked up before the client starts, so events sent during the start are recorded too.
    client.analytics->onEvent = [this](const std::string& id, const platform::AnalyticsParams& params) {
      events.emplace_back(id, params);
    };
    client.Start();
    menu = game::ModMenu::Create();
    engine::GameObject* go = engine::GameObject::Create("GameData");
    go->AddComponent<game::PlaneSprite>();
    go->AddComponent<game::GameData>();
  }
  void TearDown() override {
    // The harness goes while the static game state and the store still exist; both are cleared
    // after it.
    harness.reset();
    Reset();
    engine::PlayerPrefs::Close();
  }
  static void Reset() {
    game::Utils::ResetForTests();
    game::CurrencyController::ResetForTests();
    game::GameData::ResetForTests();
  }

  static engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
  static std::string TextAt(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  // False means either inactive or not found. Activity counts the parents too: an active child of
  // a hidden page reads false.
  static bool ActiveAt(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t && t->gameObject()->activeInHierarchy();
  }
  // A failed ASSERT leaves only this function; the calling test runs on.
  static void Press(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    ASSERT_NE(t, nullptr) << path;
    auto* b = t->gameObject()->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Press();
  }
  // Events of one name, in order.
  std::vector<platform::AnalyticsParams> EventsNamed(const std::string& id) const {
    std::vector<platform::AnalyticsParams> out;
    for (const auto& [name, params] : events)
      if (name == id) out.push_back(params);
    return out;
  }

  std::unique_ptr<engine::TestHarness> harness;
  game::ModMenu* menu = nullptr;
  client_test::ClientHarness client;
  // Filled in arrival order from the client's start onward, so tests filter by name through
  // EventsNamed.
  std::vector<std::pair<std::string, platform::AnalyticsParams>> events;
};

}  // namespace shop_test
