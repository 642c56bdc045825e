// Teardown callbacks that change the world while it is being torn down: they create, destroy, add and
// move objects from OnDisable and OnDestroy, during the destroy queue and during scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/scene.h"
#include "tests/support/test_harness.h"
#include "engine/world.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

class Hooked : public Component {
 public:
  std::function<void(Hooked*)> onDisable, onDestroy;
  int updates = 0;

 protected:
  void Update() override { ++updates; }
  void OnDisable() override {
    if (onDisable) onDisable(this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(this);
  }
};

class Plain : public Component {};

class DestroyReentryTest : public ::testing::Test {
 protected:
  engine::TestHarness h;
};

TEST_F(DestroyReentryTest, ADestroyQueuedWhileASceneUnloadsIsForgottenWithTheObject) {
  static Ref<GameObject> other;
  static Ref<Component> otherPart;
  engine::SceneManager::Register("ReentryA", [] {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    other = engine::Ref(second);
    otherPart = engine::Ref(second->AddComponent<Plain>());
    first->AddComponent<Hooked>()->onDestroy = [](Hooked*) {
      engine::Destroy(otherPart.get());
      engine::Destroy(other.get());
    };
  });
  engine::SceneManager::Register("ReentryB", [] { GameObject::Create("B"); });
  engine::SceneManager::LoadScene("ReentryA");
  h.Step();
  ASSERT_TRUE(other);
  engine::SceneManager::LoadScene("ReentryB");
  h.Step();  // the unload queues both destroys, then deletes their targets itself
  EXPECT_FALSE(other);
  h.Step();  // the queue must not reach the deleted objects
  EXPECT_NE(GameObject::Find("B"), nullptr);
}

TEST_F(DestroyReentryTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
  static Ref<GameObject> leftover;
  engine::SceneManager::Register("SpawnOnUnload", [] {
    GameObject::Create("Spawner")->AddComponent<Hooked>()->onDestroy = [](Hooked*) {
      leftover = engine::Ref(GameObject::Create("Leftover"));
      leftover->AddComponent<Plain>();
    };
  });
  engine::SceneManager::Register("AfterSpawn", [] { GameObject::Create("After"); });
  engine::SceneManager::LoadScene("SpawnOnUnload");
  h.Step();
  engine::SceneManager::LoadScene("AfterSpawn");
  h.Step();
  EXPECT_FALSE(leftover);  // it belonged to the unloaded scene
  h.Step();
  EXPECT_EQ(engine::SceneManager::ActiveScene()->roots().size(), 1u);
}

TEST_F(DestroyReentryTest, ComponentsAndChildrenAddedByTeardownCallbacksDieWithTheObject) {
  GameObject* g = GameObject::Create("Dying");
  GameObject* kid = GameObject::Create("Kid", g->transform());
  Ref<Plain> added;
  Ref<GameObject> spark;
  Ref<Hooked> sparkPart;
  kid->AddComponent<Hooked>()->onDestroy = [&](Hooked* self) {
    added = engine::Ref(self->gameObject()->AddComponent<Plain>());
    for (int i = 0; i < 8; ++i) self->gameObject()->AddComponent<Plain>();  // grows the list
    spark = engine::Ref(GameObject::Create("Spark", self->transform()->parent()));
    sparkPart = engine::Ref(spark->AddComponent<Hooked>());
  };
  Ref<GameObject> rg(g);
  h.Step();
  engine::Destroy(g);
  h.Step();
  EXPECT_FALSE(rg);
  EXPECT_FALSE(added);
  EXPECT_FALSE(spark);
  EXPECT_FALSE(sparkPart);
  h.Step();
  EXPECT_EQ(engine::SceneManager::ActiveScene()->roots().size(), 0u);
}

TEST_F(DestroyReentryTest, AChildMovedOutByATeardownCallbackLeavesNoDanglingLink) {
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* g = GameObject::Create("Dying");
  GameObject* kid = GameObject::Create("Kid", g->transform());
  kid->AddComponent<Plain>();
  g->AddComponent<Hooked>()->onDisable = [&](Hooked*) { kid->transform()->SetParent(keeper->transform()); };
  Ref<GameObject> rk(kid);
  h.Step();
  engine::Destroy(g);
  h.Step();
  // The kid had its teardown calls with the tree it was in; it does not linger under the keeper.
  EXPECT_FALSE(rk);
  EXPECT_EQ(keeper->transform()->childCount(), 0);
  h.Step();
}

// Destroy takes effect at the end of the frame, on the tree as it is then: a child moved out from under
// a dying parent before then lives on as an ordinary object, and one moved under it goes with it.
TEST_F(DestroyReentryTest, ReparentingBeforeTheDestroyTakesEffectDecidesWhoGoes) {
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* g = GameObject::Create("Dying");
  GameObject* saved = GameObject::Create("Saved", g->transform());
  GameObject* grandchild = GameObject::Create("Grandchild", saved->transform());
  Hooked* savedPart = saved->AddComponent<Hooked>();
  Hooked* grandchildPart = grandchild->AddComponent<Hooked>();
  Plain* doomedPart = saved->AddComponent<Plain>();
  GameObject* joiner = GameObject::Create("Joiner", keeper->transform());
  Ref<GameObject> rg(g), rSaved(saved), rGrand(grandchild), rJoiner(joiner);
  Ref<Plain> rDoomedPart(doomedPart);
  h.Step();
  engine::Destroy(g);
  engine::Destroy(doomedPart);  // destroyed in its own right: moving its object does not save it
  EXPECT_TRUE(saved->IsDestroying());
  saved->transform()->SetParent(keeper->transform());
  joiner->transform()->SetParent(g->transform());
  EXPECT_FALSE(saved->IsDestroying());
  EXPECT_FALSE(grandchild->IsDestroying());
  EXPECT_TRUE(joiner->IsDestroying());
  h.Step();
  EXPECT_FALSE(rg);
  EXPECT_FALSE(rJoiner);
  EXPECT_FALSE(rDoomedPart);
  ASSERT_TRUE(rSaved);
  ASSERT_TRUE(rGrand);
  int before = savedPart->updates + grandchildPart->updates;
  h.Step();
  EXPECT_EQ(savedPart->updates + grandchildPart->updates, before + 2);  // still updating
  engine::Destroy(saved);  // and can still be destroyed
  h.Step();
  EXPECT_FALSE(rSaved);
  EXPECT_FALSE(rGrand);
}

}  // namespace
