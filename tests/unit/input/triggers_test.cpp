#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/physics/contact_handler_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "fixture.h"

using namespace engine;

namespace {

// Counts laps the way a flying plane does: only colliders tagged "FinishGoal".
class LapCounter : public Component, public IContactHandler2D {
 public:
  std::vector<std::string> log;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (other->CompareTag("FinishGoal")) log.push_back("enter " + other->name());
  }
  // Reads the other collider's tag and name, so both must still be readable when the exit is
  // caused by that object being destroyed.
  void OnTriggerExit2D(Collider2D* other) override {
    if (other->CompareTag("FinishGoal")) log.push_back("exit " + other->name());
  }
  void OnCollisionEnter2D(const Collision2D& c) override { log.push_back("hit " + c.gameObject->name()); }
};

// Logs every trigger enter and exit with the other side's name.
class TriggerLog : public Component, public IContactHandler2D {
 public:
  std::vector<std::string> log;
  void OnTriggerEnter2D(Collider2D* other) override { log.push_back("enter " + other->name()); }
  void OnTriggerExit2D(Collider2D* other) override { log.push_back("exit " + other->name()); }
};

// Counts the stays it hears, of either kind.
class StayCounter : public Component, public IContactHandler2D {
 public:
  int triggerStays = 0, collisionStays = 0;
  void OnTriggerStay2D(Collider2D*) override { ++triggerStays; }
  void OnCollisionStay2D(const Collision2D&) override { ++collisionStays; }
};

TriggerLog* Trigger(const std::string& name, int layer, float x = 0) {
  GameObject* g = GameObject::Create(name);
  g->transform()->SetPosition({x, 0, 0});
  auto* c = g->AddComponent<CircleCollider2D>();
  c->isTrigger = true;
  c->layer = layer;
  return g->AddComponent<TriggerLog>();
}

}  // namespace

TEST_F(InputWorld, IgnoredLayersNeverPairAndARemovedColliderEndsOnlyItsOwnContacts) {
  constexpr int kA = 20, kB = 21;
  Physics2D::IgnoreLayerCollision(kA, kA);
  TriggerLog* a1 = Trigger("A1", kA);
  TriggerLog* a2 = Trigger("A2", kA, 0.1f);
  TriggerLog* b = Trigger("B", kB, 0.2f);
  TriggerLog* far1 = Trigger("Far1", kB, 50);
  TriggerLog* far2 = Trigger("Far2", kB, 50.1f);
  h.Step(0.02f, 3);
  // A1–A2 is never tracked; every other touching pair is.
  EXPECT_EQ(Physics2D::ContactCount(), 3u);
  EXPECT_EQ(a1->log, (std::vector<std::string>{"enter B"}));
  EXPECT_EQ(b->log, (std::vector<std::string>{"enter A1", "enter A2"}));

  // Removing B ends its two contacts, once each, and leaves the far pair alone.
  for (TriggerLog* t : {a1, a2, b, far1, far2}) t->log.clear();
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Physics2D::ContactCount(), 1u);
  EXPECT_EQ(a1->log, (std::vector<std::string>{"exit B"}));
  EXPECT_EQ(a2->log, (std::vector<std::string>{"exit B"}));
  EXPECT_TRUE(far1->log.empty());
  h.Step(0.02f, 2);
  EXPECT_TRUE(a1->log.size() == 1 && far1->log.empty());

  // Back again it pairs anew; a pair that ended by moving apart is forgotten on both sides, so a
  // later removal reports nothing for it.
  b->gameObject()->SetActive(true);
  far2->transform()->SetPosition({80, 0, 0});
  h.Step(0.02f, 2);
  EXPECT_EQ(b->log, (std::vector<std::string>{"enter A1", "enter A2"}));
  EXPECT_EQ(far1->log, (std::vector<std::string>{"exit Far2"}));
  far1->log.clear();
  Destroy(far2->gameObject());
  h.Step(0.02f, 1);
  EXPECT_TRUE(far1->log.empty());

  // Layers told to touch again pair at the next step; ignored again, the pair ends.
  a1->log.clear();
  Physics2D::IgnoreLayerCollision(kA, kA, false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kA, kA));
  h.Step(0.02f, 1);
  EXPECT_EQ(a1->log, (std::vector<std::string>{"enter A2"}));
  Physics2D::IgnoreLayerCollision(kA, kA);
  h.Step(0.02f, 1);
  EXPECT_EQ(a1->log, (std::vector<std::string>{"enter A2", "exit A2"}));
  EXPECT_EQ(Physics2D::ContactCount(), 2u);
  Physics2D::IgnoreLayerCollision(kA, kA, false);
}

// Every pair's enter goes to one shared log, once (from the side whose name sorts first).
class PairLog : public Component, public IContactHandler2D {
 public:
  static inline std::vector<std::string> log;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (name() < other->name()) log.push_back(name() + "-" + other->name());
  }
};

TEST_F(InputWorld, PairsOfInterleavedLayersEnterInLeftToRightOrder) {
  constexpr int kA = 20, kB = 21, kC = 22;
  Physics2D::IgnoreLayerCollision(kA, kA);
  Physics2D::IgnoreLayerCollision(kB, kC);
  PairLog::log.clear();
  // All five overlap one another; from left to right their layers are A B A C B.
  const int layers[] = {kA, kB, kA, kC, kB};
  for (int i = 0; i < 5; ++i) {
    std::string name = "P";  // appended, not "P" + ...: GCC 12 warns falsely (-Wrestrict) on that
    name += std::to_string(i);
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition({0.1f * static_cast<float>(i), 0, 0});
    auto* c = g->AddComponent<CircleCollider2D>();
    c->isTrigger = true;
    c->layer = layers[i];
    g->AddComponent<PairLog>();
  }
  h.Step(0.02f, 1);
  // A–A and B–C never pair; the rest enter by their left collider, then by the right one.
  EXPECT_EQ(PairLog::log, (std::vector<std::string>{"P0-P1", "P0-P3", "P0-P4", "P1-P2", "P1-P4", "P2-P3", "P2-P4"}));
  EXPECT_EQ(Physics2D::ContactCount(), 7u);
  Physics2D::IgnoreLayerCollision(kA, kA, false);
  Physics2D::IgnoreLayerCollision(kB, kC, false);
}

TEST_F(InputWorld, TriggerEntersOnceExitsOnceAndRespectsTags) {
  GameObject* goal = GameObject::Create("Goal");
  goal->SetTag("FinishGoal");
  goal->AddComponent<BoxCollider2D>()->SetSize({0.2f, 4});
  GameObject* other = GameObject::Create("Marker");
  other->transform()->SetPosition({3, 0, 0});
  other->AddComponent<BoxCollider2D>()->SetSize({0.2f, 4});

  GameObject* plane = GameObject::Create("FlyPlane");
  plane->transform()->SetPosition({-2, 0, 0});
  auto* body = plane->AddComponent<Rigidbody2D>();
  body->SetKinematic(true);
  body->velocity = {2, 0};
  plane->AddComponent<CircleCollider2D>()->isTrigger = true;
  auto* laps = plane->AddComponent<LapCounter>();

  h.StepSeconds(2.0);  // over the goal and on past the untagged marker
  EXPECT_EQ(laps->log, (std::vector<std::string>{"enter Goal", "exit Goal"}));

  // Parked on the goal, then the goal is destroyed: one exit.
  laps->log.clear();
  // Without this the plane would drift off the goal at 2 units a second, and the exit could come
  // from movement instead of from Destroy.
  body->velocity = {};
  plane->transform()->SetPosition({0, 0, 0});
  h.Step(0.02f, 3);
  Destroy(goal);
  h.Step(0.02f, 3);
  EXPECT_EQ(laps->log, (std::vector<std::string>{"enter Goal", "exit Goal"}));
}

TEST_F(InputWorld, SolidCollidersReportCollisionEnterAndRotatedBoxesTestExactly) {
  GameObject* wall = GameObject::Create("EnemyWall");
  wall->AddComponent<BoxCollider2D>()->SetSize({10, 0.5f});
  GameObject* enemy = GameObject::Create("Enemy");
  enemy->transform()->SetPosition({0, 0.6f, 0});
  enemy->AddComponent<Rigidbody2D>()->velocity = {0, -1};
  enemy->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  auto* seen = enemy->AddComponent<LapCounter>();
  // The boxes start 0.6 - 0.25 - 0.25 = 0.1 apart and close at 1 unit a second, well within the
  // 0.6 s stepped. Contact must be reported once, not on each later step.
  h.Step(0.02f, 30);
  EXPECT_EQ(seen->log, (std::vector<std::string>{"hit EnemyWall"}));

  // A box turned by 45°: its corner region near the axis-aligned bound is empty.
  GameObject* diamond = GameObject::Create("Diamond");
  diamond->transform()->SetRotation(45);
  auto* box = diamond->AddComponent<BoxCollider2D>();
  // For a box of side 1 the turned corner reaches 0.707 along x, so 0.65 is inside. The point
  // (0.45, 0.45) is outside, as 0.45 + 0.45 = 0.9 exceeds 0.707, though an axis-aligned bound
  // would contain it.
  EXPECT_TRUE(box->OverlapPoint({0.65f, 0}));
  EXPECT_FALSE(box->OverlapPoint({0.45f, 0.45f}));
}

TEST_F(InputWorld, StaysReachOnlyHandlersThatHearThemAndTheBodyFollowsTheTree) {
  // A trigger pair and a solid pair, touching for five steps: one enter, then four stays each.
  TriggerLog* quiet = Trigger("Quiet", 0);
  GameObject* counted = GameObject::Create("Counted");
  counted->AddComponent<CircleCollider2D>()->isTrigger = true;
  auto* stays = counted->AddComponent<StayCounter>();
  GameObject* rock = GameObject::Create("Rock");
  rock->transform()->SetPosition({20, 0, 0});
  rock->AddComponent<CircleCollider2D>();
  auto* rockStays = rock->AddComponent<StayCounter>();
  GameObject* pebble = GameObject::Create("Pebble");
  pebble->transform()->SetPosition({20.5f, 0, 0});
  pebble->AddComponent<CircleCollider2D>();
  h.Step(0.02f, 5);
  EXPECT_EQ(stays->triggerStays, 4);
  EXPECT_EQ(rockStays->collisionStays, 4);
  EXPECT_EQ(stays->collisionStays + rockStays->triggerStays, 0);
  // The handler that keeps the empty stay stops hearing them; the counters go on.
  EXPECT_FALSE(quiet->HearsStays(true));
  EXPECT_TRUE(quiet->HearsStays(false));
  EXPECT_TRUE(stays->HearsStays(true) && rockStays->HearsStays(false));
  EXPECT_EQ(quiet->log, (std::vector<std::string>{"enter Counted"}));

  // The attached body and the listeners follow components added and removed and parents changed.
  GameObject* plane = GameObject::Create("Plane");
  plane->transform()->SetPosition({40, 0, 0});
  GameObject* wing = GameObject::Create("Wing", plane->transform());
  auto* wingCollider = wing->AddComponent<CircleCollider2D>();
  wingCollider->isTrigger = true;
  GameObject* goal = GameObject::Create("Goal");
  goal->transform()->SetPosition({40, 0, 0});
  goal->AddComponent<CircleCollider2D>();
  h.Step(0.02f, 1);
  EXPECT_EQ(wingCollider->attachedRigidbody(), nullptr);
  auto* body = plane->AddComponent<Rigidbody2D>();
  EXPECT_EQ(wingCollider->attachedRigidbody(), body);
  auto* planeLog = plane->AddComponent<TriggerLog>();
  auto* planeStays = plane->AddComponent<StayCounter>();
  h.Step(0.02f, 3);
  EXPECT_EQ(planeStays->triggerStays, 3);
  // An unsimulated body takes its colliders out: the pair ends.
  body->simulated = false;
  h.Step(0.02f, 1);
  EXPECT_EQ(planeLog->log, (std::vector<std::string>{"exit Goal"}));
  body->simulated = true;

  GameObject* glider = GameObject::Create("Glider");
  auto* gliderBody = glider->AddComponent<Rigidbody2D>();
  auto* gliderLog = glider->AddComponent<TriggerLog>();
  wing->transform()->SetParent(glider->transform(), true);
  EXPECT_EQ(wingCollider->attachedRigidbody(), gliderBody);
  h.Step(0.02f, 2);
  EXPECT_EQ(gliderLog->log, (std::vector<std::string>{"enter Goal"}));
  EXPECT_EQ(planeLog->log.size(), 1u);
  EXPECT_EQ(planeStays->triggerStays, 3);
  Destroy(gliderBody);
  h.Step(0.02f, 1);
  EXPECT_EQ(wingCollider->attachedRigidbody(), nullptr);
}
