/*
 * Checks where layout groups put their children and how a size fitter resizes a grid. Expected
 * numbers are worked out by hand from parent size, padding, spacing and alignment. Layout runs
 * during a harness step, so a test sets up the hierarchy and the group's fields first, steps once,
 * then reads the rectangles. Positions are compared from the parent's top left, whatever the
 * pivots, with a small tolerance for float arithmetic.
 */
#include "engine/ui/layout_group.h"
#include "fixture.h"

using namespace engine;

namespace {

struct Placed {
  float x, y, w, h;  // left, top (from the parent's top left, y down), size
};

// A rect is relative to its own pivot, so the child's local position is added before the parent's
// edge is taken off. With centred pivots in a 400 wide parent, a 100 wide child at local x -140
// gives -140 - 50 + 200 = 10. The vertical axis is flipped by measuring down from the two top
// edges.
Placed PlacedOf(RectTransform* parent, RectTransform* child) {
  Rect pr = parent->rect();
  Rect r = child->rect();
  Vec3 lp = child->localPosition();
  return {lp.x + r.x - pr.x, pr.yMax() - (lp.y + r.yMax()), r.width, r.height};
}

}  // namespace

TEST_F(InputWorld, LayoutGroupsPlaceChildren) {
  struct Case {
    const char* what;
    bool vertical, control, expand;
    TextAnchor align;
    Placed first, second;
  };
  // Parent 400 × 300, padding left 10 top 20, spacing 5; children 100 × 50 and 60 × 40.
  for (const Case& c : {
           // Padding leaves 390 × 280. Centred, the row is 100 + 5 + 60 = 165 wide, so it starts
           // at 10 + (390 - 165) / 2 = 122.5. Expanded, each child gets (390 - 5) / 2 = 192.5. At
           // lower right the column is 95 high and starts at 300 - 95 = 205.
           Case{"row, own sizes, upper left", false, false, false, TextAnchor::UpperLeft, {10, 20, 100, 50}, {115, 20, 60, 40}},
           Case{"row, centred", false, false, false, TextAnchor::MiddleCenter, {122.5f, 135, 100, 50}, {227.5f, 140, 60, 40}},
           Case{"row, controlled and expanded", false, true, true, TextAnchor::UpperLeft, {10, 20, 192.5f, 280}, {207.5f, 20, 192.5f, 280}},
           Case{"column, own sizes", true, false, false, TextAnchor::UpperLeft, {10, 20, 100, 50}, {10, 75, 60, 40}},
           Case{"column, lower right", true, false, false, TextAnchor::LowerRight, {300, 205, 100, 50}, {340, 260, 60, 40}},
       }) {
    TestHarness local;
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* panel = CreateUIObject("Panel", canvas->transform());
    auto* prt = static_cast<RectTransform*>(panel->transform());
    prt->SetSizeDelta({400, 300});
    HorizontalOrVerticalLayoutGroup* g = c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(panel->AddComponent<VerticalLayoutGroup>())
                                                    : panel->AddComponent<HorizontalLayoutGroup>();
    g->padding = {10, 0, 20, 0};
    g->spacing = 5;
    g->childAlignment = c.align;
    g->childControlWidth = g->childControlHeight = c.control;
    g->childForceExpandWidth = g->childForceExpandHeight = c.expand;
    auto* a = static_cast<RectTransform*>(CreateUIObject("A", prt)->transform());
    a->SetSizeDelta({100, 50});
    // An inactive child between the two must take neither a slot nor a spacing, or B would land
    // further along.
    auto* hidden = CreateUIObject("Hidden", prt);
    hidden->SetActive(false);
    auto* b = static_cast<RectTransform*>(CreateUIObject("B", prt)->transform());
    b->SetSizeDelta({60, 40});
    local.Step();
    Placed pa = PlacedOf(prt, a), pb = PlacedOf(prt, b);
    for (auto [got, want] : {std::pair{pa, c.first}, std::pair{pb, c.second}}) {
      EXPECT_NEAR(got.x, want.x, 1e-3) << c.what;
      EXPECT_NEAR(got.y, want.y, 1e-3) << c.what;
      EXPECT_NEAR(got.w, want.w, 1e-3) << c.what;
      EXPECT_NEAR(got.h, want.h, 1e-3) << c.what;
    }
  }
}

TEST_F(InputWorld, GridAndSizeFitter) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* panel = CreateUIObject("Grid", canvas->transform());
  auto* prt = static_cast<RectTransform*>(panel->transform());
  // Three columns need 3 × 100 + 2 × 10 = 320, which fits in 330. The height of 10 is a wrong
  // value on purpose, for the fitter to replace.
  prt->SetSizeDelta({330, 10});
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 10};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  panel->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(static_cast<RectTransform*>(CreateUIObject("C", prt)->transform()));
  h.Step();
  EXPECT_NEAR(prt->size().y, 110, 1e-3);  // two rows of 50 and one gap
  // Index 4 is the second cell of the second row: x = 100 + 10, y = 50 + 10.
  Placed p4 = PlacedOf(prt, cells[4]);
  EXPECT_NEAR(p4.x, 110, 1e-3);
  EXPECT_NEAR(p4.y, 60, 1e-3);
  EXPECT_NEAR(p4.w, 100, 1e-3);
}
