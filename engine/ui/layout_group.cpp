/*
 * Works out what a group needs along an axis and then places its children there, with the width
 * finished before the height. Rows and columns store their totals in CalculateLayoutInput and read
 * them back in SetLayout, so the first must run before the second for each axis. Positions are
 * counted from the top left corner with y growing downwards; SetChildAlongAxis alone turns them
 * into anchored positions. The fitter resizes its own rectangle from the same layout sizes.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {
namespace {

float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// Callers loop over the returned reference, so nothing inside such a loop may call this again on
// the same group.
const std::vector<RectTransform*>& LayoutGroup::RectChildren() const {
  std::vector<RectTransform*>& out = rectChildren_;
  out.clear();
  for (Transform* t : transform()->children()) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (!rt || !rt->gameObject()->activeInHierarchy() || LayoutUtility::IgnoresLayout(rt->gameObject())) continue;
    out.push_back(rt);
  }
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// With a width of 300, padding of 10 on each side and 200 required, the surplus is 80, so centring
// starts at 10 + 40 = 50. Content that is too large makes the surplus negative, and centred or
// far-aligned blocks then start before the padding.
float LayoutGroup::StartOffset(int axis, float required) const {
  float needed = required + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = Axis(rectTransform()->size(), axis);
  float surplus = available - needed;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  if (!(child->anchorMin() == Vec2{0, 1}) || !(child->anchorMax() == Vec2{0, 1})) {
    // Once both anchors sit on one point, sizeDelta is the size itself, so the size read
    // beforehand is written back to keep a stretched child from changing size.
    Vec2 keep = child->size();
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta(keep);
  }
  Vec2 sd = child->sizeDelta();
  // The tolerance avoids rewriting a rectangle that only differs by float noise.
  if (size >= 0 && std::fabs(Axis(sd, axis) - size) > 1e-4f) {
    if (axis == 0) sd.x = size;
    else sd.y = size;
    child->SetSizeDelta(sd);
  }
  float s = Axis(child->sizeDelta(), axis);
  Vec2 ap = child->anchoredPosition();
  Vec2 pivot = child->pivot();
  // The anchored position locates the pivot, and y points up, hence the negative sign: pos 10,
  // height 40 and pivot.y 0.5 give -10 - 20 = -30.
  float v = axis == 0 ? pos + s * pivot.x : -pos - s * (1 - pivot.y);
  if (std::fabs(Axis(ap, axis) - v) > 1e-4f) {
    if (axis == 0) ap.x = v;
    else ap.y = v;
    child->SetAnchoredPosition(ap);
  }
}

// A child whose size is not controlled reports its current size as both min and preferred, so it
// neither shrinks nor grows. Force expand lifts flexible to at least 1, which gives even such a
// child a share of the spare room as a wider slot.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (!control) {
    min = preferred = Axis(child->size(), axis);
    flexible = 0;
  } else {
    LayoutSizes s = LayoutUtility::GetSizes(child, axis);
    min = s.min;
    preferred = s.preferred;
    flexible = s.flexible;
  }
  if (expand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float totalMin = pad, totalPref = pad, totalFlex = 0;
  // True for the axis across the stacking direction: the width of a column or the height of a row.
  // There the largest child decides the totals; along the stack the children add up.
  bool alongOther = vertical_ != (axis == 1);
  const auto& children = RectChildren();
  for (RectTransform* c : children) {
    float mn, pf, fx;
    ChildSizes(c, axis, mn, pf, fx);
    if (alongOther) {
      totalMin = std::max(mn + pad, totalMin);
      totalPref = std::max(pf + pad, totalPref);
      totalFlex = std::max(fx, totalFlex);
    } else {
      totalMin += mn + spacing;
      totalPref += pf + spacing;
      totalFlex += fx;
    }
  }
  // Every child added one spacing, but gaps lie only between children: three of 50 with spacing 10
  // come to 180, less 10, so 170. Without children there is nothing to take back.
  if (!alongOther && !children.empty()) {
    totalMin -= spacing;
    totalPref -= spacing;
  }
  totals_[axis] = {totalMin, std::max(totalMin, totalPref), totalFlex};
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  float size = Axis(rectTransform()->size(), axis);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool alongOther = vertical_ != (axis == 1);
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float align = AlignmentOnAxis(axis);
  const auto& children = RectChildren();
  if (alongOther) {
    float inner = size - pad;
    for (RectTransform* c : children) {
      float mn, pf, fx;
      ChildSizes(c, axis, mn, pf, fx);
      // A flexible child may fill the inner space, others stop at their preferred size: with inner
      // 200, min 20 and preferred 80, the slot is 80, or 200 once force expand makes it flexible.
      float required = std::clamp(inner, mn, fx > 0 ? size : pf);
      float start = StartOffset(axis, required);
      if (control) SetChildAlongAxis(c, axis, start, required);
      else SetChildAlongAxis(c, axis, start + (required - Axis(c->size(), axis)) * align);
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float flexMultiplier = 0;
  LayoutSizes t = totals_[axis];
  // Spare room goes to flexible children in proportion, or, if none is flexible, the whole block
  // is shifted by the alignment. The padding is subtracted there because StartOffset adds it
  // again.
  float surplus = size - t.preferred;
  if (surplus > 0) {
    if (t.flexible == 0) pos = StartOffset(axis, t.preferred - pad);
    else flexMultiplier = surplus / t.flexible;
  }
  float lerp = 0;
  // Between min and preferred, all children shrink by the same fraction: totals of 100 and 300 in
  // a size of 200 give 0.5. The test avoids dividing by zero, and below the minimum the children
  // stay at min and overflow.
  if (t.min != t.preferred) lerp = Clamp01((size - t.min) / (t.preferred - t.min));
  for (RectTransform* c : children) {
    float mn, pf, fx;
    ChildSizes(c, axis, mn, pf, fx);
    // With size 400, preferred total 300 and flexible total 2, each flexible unit adds 50.
    float childSize = Lerp(mn, pf, lerp) + fx * flexMultiplier;
    if (control) SetChildAlongAxis(c, axis, pos, childSize);
    else SetChildAlongAxis(c, axis, pos + (childSize - Axis(c->size(), axis)) * align);
    pos += childSize + spacing;
  }
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  int n = static_cast<int>(RectChildren().size());
  if (axis == 0) {
    int minCols, prefCols;
    if (constraint == Constraint::FixedColumnCount) minCols = prefCols = constraintCount;
    else if (constraint == Constraint::FixedRowCount)
      minCols = prefCols = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    else {
      minCols = 1;
      // Prefers a roughly square grid: 10 children have a root of 3.16, so 4 columns.
      prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float mn = padding.horizontal() + (cellSize.x + spacing.x) * minCols - spacing.x;
    float pf = padding.horizontal() + (cellSize.x + spacing.x) * prefCols - spacing.x;
    totals_[0] = {mn, std::max(mn, pf), -1};
    return;
  }
  int rows;
  if (constraint == Constraint::FixedColumnCount)
    rows = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
  else if (constraint == Constraint::FixedRowCount) rows = constraintCount;
  else {
    // Uses the width already set in the first axis pass. One spacing is added because the last
    // column has none after it: 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3
    // columns, and the 0.001 keeps rounding from losing the third.
    float width = rectTransform()->size().x;
    int cols = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                       (cellSize.x + spacing.x))));
    rows = static_cast<int>(std::ceil(n / static_cast<float>(cols)));
  }
  float mn = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
  totals_[1] = {mn, mn, -1};
}

void GridLayoutGroup::SetLayout(int axis) {
  const auto& children = RectChildren();
  // The width pass only fixes anchors and cell sizes; positions wait for the height pass, because
  // filling the grid needs both final dimensions.
  if (axis == 0) {
    for (RectTransform* c : children) {
      Vec2 sd = c->sizeDelta();
      if (!(c->anchorMin() == Vec2{0, 1}) || !(c->anchorMax() == Vec2{0, 1}) || !(sd == cellSize)) {
        c->SetAnchors({0, 1}, {0, 1});
        c->SetSizeDelta(cellSize);
      }
    }
    return;
  }
  int n = static_cast<int>(children.size());
  if (n == 0) return;
  Vec2 size = rectTransform()->size();
  int cellsX, cellsY;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = std::max(1, constraintCount);
    cellsY = n > cellsX ? (n + cellsX - 1) / cellsX : 1;
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = std::max(1, constraintCount);
    cellsX = n > cellsY ? (n + cellsY - 1) / cellsY : 1;
  } else {
    cellsX = cellSize.x + spacing.x <= 0 ? INT_MAX
             : std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                       (cellSize.x + spacing.x))));
    cellsY = cellSize.y + spacing.y <= 0 ? INT_MAX
             : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                       (cellSize.y + spacing.y))));
  }
  // The corner value holds right in its low bit and bottom in the next: LowerLeft is 2, so cornerX
  // is 0 and cornerY is 1.
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perMain, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMain = cellsX;
    // Counts only the columns and rows in use, so the alignment applies to the occupied block: 2
    // children with room for 5 columns are aligned as a block of 2.
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, (n + perMain - 1) / perMain);
  } else {
    perMain = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, (n + perMain - 1) / perMain);
  }
  float reqX = actualX * cellSize.x + (actualX - 1) * spacing.x;
  float reqY = actualY * cellSize.y + (actualY - 1) * spacing.y;
  float startX = StartOffset(0, reqX), startY = StartOffset(1, reqY);
  for (int i = 0; i < n; ++i) {
    int px, py;
    // With three per row, child 4 lands in column 1, row 1.
    if (startAxis == Axis::Horizontal) { px = i % perMain; py = i / perMain; }
    else { px = i / perMain; py = i % perMain; }
    // Mirrors the index within the used cells, so in three columns the first child moves from 0 to
    // 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(children[static_cast<size_t>(i)], 0, startX + (cellSize.x + spacing.x) * px, cellSize.x);
    SetChildAlongAxis(children[static_cast<size_t>(i)], 1, startY + (cellSize.y + spacing.y) * py, cellSize.y);
  }
}

void ContentSizeFitter::SetLayout(int axis) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return;
  // The group on this object has not computed its inputs yet when the fitter runs first.
  for (const auto& c : gameObject()->components())
    if (auto* lc = dynamic_cast<ILayoutController*>(c.get()); lc && lc != this && c->enabled()) lc->CalculateLayoutInput(axis);
  LayoutSizes s = LayoutUtility::GetSizes(rt, axis);
  float want = mode == FitMode::MinSize ? s.min : s.preferred;
  float have = axis == 0 ? rt->size().x : rt->size().y;
  // Writes only on a real difference, so a rectangle that already fits is left untouched.
  if (std::fabs(want - have) > 1e-4f) rt->SetSizeWithCurrentAnchors(axis, want);
}

}  // namespace engine
