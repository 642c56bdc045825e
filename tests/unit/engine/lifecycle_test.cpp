/*
 * Drives small trees of objects through whole frames and checks which lifecycle calls their
 * components get, in what order, and when destroyed objects are gone. Probe components append
 * their tag and the call's name to the shared g_calls list, which the tests compare with an
 * expected sequence. Each h.Step() runs one frame, and destruction shows only once that frame
 * ends, so most tests act, step and then look. Other tests cover activation, deferred awakening,
 * pause and quit, throwing callbacks, scene loads and the world's object list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "tests/support/test_harness.h"
#include "engine/world.h"
#include "game/core/base_controller.h"

namespace {

using engine::Component;
using engine::GameObject;

// Shared by all probes, so entries from different objects interleave in the real order of the
// calls. It outlives a test and has to be cleared before the next one reads it.
std::vector<std::string> g_calls;

// Each override records its call before running a hook, so whatever the hook sets off is listed
// after the call that caused it, as in "s.Update", "n.Awake".
class Probe : public Component {
 public:
  explicit Probe(std::string tag = "p") : tag_(std::move(tag)) {}
  std::function<void(Probe*)> onUpdate;
  // Awake normally runs inside AddComponent, too early for a hook assigned to the returned
  // pointer. Setting it afterwards works only while awakening is held back, as under a BuildScope.
  std::function<void(Probe*)> onAwake;
  // Counts apart from g_calls, so clearing the list does not reset it.
  int updates = 0;

 protected:
  void Awake() override { g_calls.push_back(tag_ + ".Awake"); if (onAwake) onAwake(this); }
  void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag_ + ".Start"); }
  void Update() override { ++updates; g_calls.push_back(tag_ + ".Update"); if (onUpdate) onUpdate(this); }
  void LateUpdate() override { g_calls.push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }

 private:
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  engine::TestHarness h;
};

TEST_F(LifecycleTest, OrderOfCallsFromCreationToDestruction) {
  GameObject* g = GameObject::Create("A");
  g->AddComponent<Probe>("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  h.Step();
  h.Step();
  engine::Destroy(g);
  EXPECT_EQ(g_calls.back(), "a.LateUpdate");  // destruction waits for the end of the frame
  h.Step();  // a dying object gets no more per-frame calls
  // The first frame adds Start, Update and LateUpdate, the second only Update and LateUpdate, and
  // the third nothing but the teardown pair.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedWhileAFrameIterates) {
  GameObject* spawner = GameObject::Create("Spawner");
  auto* p = spawner->AddComponent<Probe>("s");
  GameObject* victim = GameObject::Create("Victim");
  victim->AddComponent<Probe>("v");
  // Gets both Start calls out of the way, so that the next frame's list holds only what the hook
  // causes.
  h.Step();
  g_calls.clear();
  Probe* child = nullptr;
  p->onUpdate = [&](Probe* self) {
    // The hook runs again in the following frame. Without this guard it would spawn a second
    // object and destroy the victim through a pointer to a deleted object.
    if (child) return;
    GameObject* n = GameObject::Create("New");
    child = n->AddComponent<Probe>("n");
    engine::Destroy(victim);
  };
  h.Step();
  // The new component was awoken at once, but starts and updates only from the next frame; the victim,
  // already marked, gets no Update in this frame and goes at its end.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate",
                                               "v.OnDisable", "v.OnDestroy"}));
  g_calls.clear();
  h.Step();
  // The pending Start runs ahead of every Update in the frame, even that of the older spawner.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, RefReadsEmptyOnlyAfterTheDestroyTakesEffect) {
  GameObject* g = GameObject::Create("A");
  auto* p = g->AddComponent<Probe>();
  engine::Ref<GameObject> rg(g);
  engine::Ref<Probe> rp(p);
  // A handle converted to the base type must follow the same object and read empty along with the
  // one it came from.
  engine::Ref<Component> base = rp;
  engine::Destroy(g);
  EXPECT_TRUE(rg && rp && base);
  EXPECT_TRUE(g->IsDestroying());
  h.Step();
  EXPECT_FALSE(rg);
  EXPECT_FALSE(rp);
  EXPECT_EQ(base.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject* g = GameObject::Create("A");
  auto* p = g->AddComponent<Probe>();
  engine::Ref<Probe> rp(p);
  engine::Destroy(p);
  h.Step();
  EXPECT_FALSE(rp);
  EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
  EXPECT_NE(g->transform(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
  GameObject* g = GameObject::Create("A");
  engine::Ref<GameObject> r(g);
  engine::Destroy(g, 1.0f);
  // Stops at about 0.9 of the 1.0 second delay, and the next call goes on to about 1.1. Keeping
  // clear of 1.0 on both sides means rounding in the summed 0.1 steps cannot decide the result.
  h.StepSeconds(0.9, 0.1f);
  EXPECT_TRUE(r);
  h.StepSeconds(0.2, 0.1f);
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, ActivationInTheHierarchy) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent->transform());
  child->AddComponent<Probe>("c");
  h.Step();
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  // The child is already disabled through its parent, so switching off its own flag adds no second
  // OnDisable. It does keep the child off when the parent comes back.
  child->SetActive(false);
  parent->SetActive(true);  // the child stays inactive: no calls
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
  child->SetActive(true);
  EXPECT_EQ(g_calls.back(), "c.OnEnable");
  h.Step();
  EXPECT_EQ(g_calls.back(), "c.LateUpdate");
}

TEST_F(LifecycleTest, ComponentsOnAnInactiveObjectAwakeWhenItIsFirstActivated) {
  GameObject* g = GameObject::Create("A");
  // Has to come before AddComponent, which would otherwise awaken the probe at once.
  g->SetActive(false);
  g->AddComponent<Probe>("a");
  h.Step();
  EXPECT_TRUE(g_calls.empty());
  g->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilTheTreeIsComplete) {
  bool sawSibling = false;
  {
    engine::BuildScope scope;
    GameObject* g = GameObject::Create("A");
    auto* p = g->AddComponent<Probe>("a");
    // Awake runs when the scope closes, after the child below has been made, so the count is 1.
    // Awakening inside AddComponent would miss this hook altogether and leave sawSibling false.
    p->onAwake = [&](Probe* self) { sawSibling = self->gameObject()->transform()->childCount() == 1; };
    GameObject::Create("Child", g->transform())->AddComponent<Probe>("b");
    EXPECT_TRUE(g_calls.empty());
  }
  EXPECT_TRUE(sawSibling);
  // Each component gets its Awake and OnEnable as a pair, in the order of creation, rather than
  // all Awakes first.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, PauseAndQuitReachEveryComponent) {
  struct Listener : Component {
    // Has no initial value: it must be set before the first broadcast reaches the listener.
    std::vector<std::string>* log;
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
  };
  std::vector<std::string> log;
  for (int i = 0; i < 2; ++i) GameObject::Create("L")->AddComponent<Listener>()->log = &log;
  engine::App::SetPaused(true);
  engine::App::SetPaused(true);  // no second call for the same state
  engine::App::SetPaused(false);
  engine::World::Get().BroadcastQuit();
  // Two listeners make two entries for each of the three events, and both hear one event before
  // the next is sent. The repeated pause adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"pause", "pause", "resume", "resume", "quit", "quit"}));
}

// A failing call is logged with its component and the frame goes on: the others still get theirs, and
// a failing teardown still leaves nothing behind.
TEST_F(LifecycleTest, AnExceptionInALifecycleCallIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Awake() override { throw std::runtime_error("awake failed"); }
    void Start() override { throw std::runtime_error("start failed"); }
    void Update() override { throw std::runtime_error("update failed"); }
    void OnDestroy() override { throw std::runtime_error("destroy failed"); }
  };
  engine::LogCapture log;
  GameObject* bad = GameObject::Create("Bad");
  // Awake throws inside this call, yet the exception must not come out of AddComponent, or the
  // test would end here.
  bad->AddComponent<Thrower>();
  auto* after = GameObject::Create("After")->AddComponent<Probe>("a");
  h.Step();
  h.Step();
  // Both frames reached this probe although the object made before it threw in each of them.
  EXPECT_EQ(after->updates, 2);
  for (const char* line : {"Thrower.Awake on 'Bad': awake failed", "Thrower.Start on 'Bad': start failed",
                           "Thrower.Update on 'Bad': update failed"})
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, line)) << line;
  engine::Ref<GameObject> rb(bad);
  engine::Destroy(bad);
  // Queued behind the failing object, so its OnDestroy below shows that the teardown continued
  // past the exception.
  engine::Destroy(after->gameObject());
  h.Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Thrower.OnDestroy on 'Bad': destroy failed"));
  EXPECT_FALSE(rb);
  EXPECT_EQ(g_calls.back(), "a.OnDestroy");
  EXPECT_EQ(engine::SceneManager::ActiveScene()->roots().size(), 0u);
}

TEST_F(LifecycleTest, SceneLoadDestroysTheOldSceneAndKeepsPersistentObjects) {
  engine::SceneManager::Register("TestA", [] { GameObject::Create("FromA")->AddComponent<Probe>("a"); });
  engine::SceneManager::Register("TestB", [] { GameObject::Create("FromB"); });
  ASSERT_TRUE(engine::SceneManager::LoadScene("TestA"));
  h.Step();
  GameObject* keeper = GameObject::Create("Keeper");
  engine::DontDestroyOnLoad(keeper);
  engine::Ref<GameObject> a(GameObject::Find("FromA"));
  ASSERT_TRUE(a);
  engine::SceneManager::LoadScene("TestB");
  EXPECT_TRUE(a);  // at the end of the frame
  h.Step();
  EXPECT_FALSE(a);
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_NE(GameObject::Find("FromB"), nullptr);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "TestB");
  EXPECT_FALSE(engine::SceneManager::LoadScene("NoSuchScene"));

  // Unlike a scene load, this takes the persistent Keeper too.
  engine::SceneManager::DestroyAllRoots();
  h.Step();
  EXPECT_EQ(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("FromB"), nullptr);
}

// The screen controller's game master exists once in the process: kept across scene loads, made
// again after a restart destroyed every root.
struct GameMasterController : game::BaseController<GameMasterController> {
  // Must match the key the test registers its template under. The constructor sets it so that it
  // is in place before any lifecycle call.
  GameMasterController() { gameMaster.path = "Test/GameMaster"; }
};

TEST_F(LifecycleTest, TheGameMasterIsMadeWhenNoneExists) {
  // Static, so the captureless template callback can count in it and it stays valid after the test
  // returns. The reset below keeps a repeated run from starting at the old count.
  static int made = 0;
  made = 0;
  engine::Resources::RegisterTemplate("Test/GameMaster", [](engine::Transform* parent) {
    ++made;
    return GameObject::Create("GameMaster", parent);
  });
  engine::SceneManager::Register("TestController", [] {
    GameObject::Create("Controller")->AddComponent<GameMasterController>();
  });
  engine::SceneManager::LoadScene("TestController");
  h.Step();
  engine::SceneManager::LoadScene("TestController");
  h.Step();
  // The second load brought a new controller, which found the master kept from the first and made
  // no other.
  EXPECT_EQ(made, 1);
  EXPECT_NE(GameObject::Find("GameMaster"), nullptr);
  engine::SceneManager::DestroyAllRoots();
  // No frame runs between the teardown and this load, and the new controller must still end up
  // with a fresh master: the count goes from 1 to 2.
  engine::SceneManager::LoadScene("TestController");
  h.Step();
  EXPECT_EQ(made, 2);
  EXPECT_NE(GameObject::Find("GameMaster"), nullptr);
}

}  // namespace

namespace {

TEST(LifecycleEdgeTest, DestroyedBeforeItsFirstStart) {
  engine::TestHarness h;
  g_calls.clear();
  GameObject* g = GameObject::Create("A");
  g->AddComponent<Probe>("a");
  engine::Destroy(g);
  // Ends the frame without running one, so the object goes before any Start was due. The Step
  // after it shows that no late Start or Update follows.
  engine::World::Get().EndOfFrame();
  h.Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

// Destroyed objects leave empty places in the world's list until most of it is empty and a new object
// closes it up; every object, moved or not, is still found and deleted when its turn comes.
TEST(LifecycleEdgeTest, TheWorldsListClosesUpAndStillFindsEveryObject) {
  engine::TestHarness h;
  std::vector<GameObject*> all;
  for (int i = 0; i < 600; ++i) all.push_back(GameObject::Create("O"));
  for (int i = 0; i < 400; ++i) engine::Destroy(all[static_cast<size_t>(i)]);  // the first two thirds
  h.Step();
  EXPECT_EQ(engine::World::Get().ObjectCount(), 200u);
  GameObject* late = GameObject::Create("Late");  // closes the list up: the rest move
  EXPECT_EQ(engine::World::Get().ObjectCount(), 201u);
  std::vector<engine::Ref<GameObject>> rest;
  // These pointers were taken before the list closed up and are still good: objects change their
  // place in the list, not their address.
  for (int i = 400; i < 600; ++i) rest.emplace_back(all[static_cast<size_t>(i)]);
  for (auto& r : rest) engine::Destroy(r.get());
  h.Step();
  for (auto& r : rest) EXPECT_FALSE(r);
  EXPECT_EQ(engine::World::Get().ObjectCount(), 1u);
  engine::Destroy(late);
  h.Step();
  EXPECT_EQ(engine::World::Get().ObjectCount(), 0u);
}

}  // namespace
