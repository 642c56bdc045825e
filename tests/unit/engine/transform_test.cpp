/*
 * Places objects under moved, rotated and scaled parents and compares the resulting world and
 * local values with ones worked out by hand. It also covers reparenting, sibling order and the
 * lookups by path, name, tag and component. Each test opens with its own TestHarness before it
 * creates objects.
 */
#include <gtest/gtest.h>

#include "engine/object.h"
#include "tests/support/test_harness.h"

namespace {

using engine::GameObject;
using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, WorldPlacementThroughParents) {
  engine::TestHarness h;
  GameObject* p = GameObject::Create("P");
  p->transform()->SetLocalPosition({10, 0, 1});
  p->transform()->SetLocalRotation(90);
  p->transform()->SetLocalScale({2, 2, 1});
  GameObject* c = GameObject::Create("C", p->transform());
  c->transform()->SetLocalPosition({1, 0, 0});
  // The parent's scale turns (1, 0) into (2, 0), its 90 degree rotation turns that into (0, 2),
  // and its position gives (10, 2, 1).
  ExpectNear(c->transform()->position(), {10, 2, 1});
  EXPECT_NEAR(c->transform()->rotation(), 90, 1e-4);
  c->transform()->SetPosition({0, 0, 0});
  // The way back undoes those steps in reverse: the offset (-10, 0, -1) turned by -90 degrees is
  // (0, 10, -1), and dividing by the scale (2, 2, 1) gives (0, 5, -1).
  ExpectNear(c->transform()->localPosition(), {0, 5, -1});
  ExpectNear(c->transform()->InverseTransformPoint(c->transform()->TransformPoint({3, 4, 0})), {3, 4, 0});
}

TEST(TransformTest, SetParentWithAndWithoutKeepingWorldPlacement) {
  engine::TestHarness h;
  GameObject* a = GameObject::Create("A");
  a->transform()->SetLocalPosition({5, 5, 0});
  a->transform()->SetLocalScale({2, 2, 1});
  GameObject* b = GameObject::Create("B");
  b->transform()->SetLocalPosition({1, 1, 0});
  b->transform()->SetParent(a->transform(), true);
  ExpectNear(b->transform()->position(), {1, 1, 0});
  // Keeping the world placement rewrites the local one: (1 - 5) / 2 = -2 on both axes, with a
  // local scale of one half to cancel the parent's 2.
  ExpectNear(b->transform()->localPosition(), {-2, -2, 0});
  ExpectNear(b->transform()->lossyScale(), {1, 1, 1});
  GameObject* c = GameObject::Create("C");
  c->transform()->SetLocalPosition({1, 1, 0});
  c->transform()->SetParent(a->transform(), false);
  // Here the local values stay and the world position follows: 5 + 2 * 1 = 7.
  ExpectNear(c->transform()->position(), {7, 7, 0});
  // A parent cannot become a child of its own descendant.
  a->transform()->SetParent(c->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST(TransformTest, SiblingOrderFindAndComponentLookup) {
  engine::TestHarness h;
  struct Marker : engine::Component {};
  GameObject* root = GameObject::Create("Root");
  GameObject* x = GameObject::Create("X", root->transform());
  GameObject* y = GameObject::Create("Y", root->transform());
  GameObject* deep = GameObject::Create("Deep", y->transform());
  deep->AddComponent<Marker>();
  EXPECT_EQ(y->transform()->GetSiblingIndex(), 1);
  y->transform()->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0), y->transform());
  EXPECT_EQ(x->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform()->Find("Y/Deep"), deep->transform());
  EXPECT_EQ(GameObject::Find("Root/Y/Deep"), deep);
  EXPECT_EQ(GameObject::Find("Deep"), deep);
  EXPECT_NE(root->GetComponentInChildren<Marker>(), nullptr);
  // The search upward starts at the object itself, so it finds Deep's own transform and not that
  // of Y.
  EXPECT_EQ(deep->GetComponentInParent<engine::Transform>(), deep->transform());
  deep->SetTag("Plane");
  EXPECT_EQ(GameObject::FindWithTag("Plane"), deep);
  // Only Y is switched off, yet Deep below it drops out of the lookups too, unless the component
  // search is told to include inactive objects.
  y->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
  EXPECT_EQ(GameObject::Find("Deep"), nullptr);
}

}  // namespace
