/*
 * Steps physics with moving bodies and checks which contact callbacks arrive and how often. A
 * recording component on the moving object logs trigger enter and exit for tagged colliders and
 * solid hits for whatever it touches. The tests compare the whole log, so a repeated or missing
 * callback fails as surely as a wrong one. Point tests on a rotated box are checked as well.
 */
#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/physics/contact_handler_2d.h"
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

}  // namespace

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
