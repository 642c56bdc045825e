/*
 * Shows a long list with few cells by giving each row in view a cell and taking cells back from
 * rows that left. Reload reads the row count, sizes the content, clamps the offset and rebinds.
 * After that LateUpdate moves the content, by row animation or by the base class's scrolling, and
 * then UpdateCells matches cells to the new offset. The content hangs from its top edge, so its
 * anchored y is the scroll offset.
 */
#include "engine/ui/recycling_list.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "engine/tween/ease.h"

namespace engine {

void RecyclingList::SetDataSource(DataSource source) {
  source_ = std::move(source);
  Reload();
}

float RecyclingList::ViewHeight() const {
  RectTransform* v = View();
  return v ? v->size().y : 0;
}

float RecyclingList::ContentHeight() const {
  // With no rows, the spacing term below would count -1 gaps.
  if (count_ <= 0) return paddingTop + paddingBottom;
  return paddingTop + paddingBottom + count_ * rowHeight + (count_ - 1) * spacing;
}

void RecyclingList::PrepareContent() {
  RectTransform* c = content.get();
  if (!c) return;
  // The top pivot makes the content grow downwards, so a new row count leaves the rows already in
  // view where they are.
  if (!(c->anchorMin() == Vec2{0, 1}) || !(c->anchorMax() == Vec2{1, 1}) || !(c->pivot() == Vec2{0.5f, 1})) {
    c->SetAnchors({0, 1}, {1, 1});
    c->SetPivot({0.5f, 1});
  }
  Vec2 sd = c->sizeDelta();
  if (sd.x != 0 || std::fabs(sd.y - ContentHeight()) > 1e-3f) c->SetSizeDelta({0, ContentHeight()});
}

float RecyclingList::scrollOffset() const {
  RectTransform* c = content.get();
  return c ? c->anchoredPosition().y : 0;
}

void RecyclingList::SetOffset(float y) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 ap = c->anchoredPosition();
  if (ap.y == y && ap.x == 0) return;
  c->SetAnchoredPosition({0, y});
  onValueChanged.Emit(normalizedPosition());
}

// With 40 rows of 100, spacing 10 and no padding, the content is 4390 high. In a view of 600, row
// 8 gives 880, while row 39 wants 4290 and is held at 3790.
float RecyclingList::OffsetForRow(int row) const {
  row = std::clamp(row, 0, std::max(0, count_ - 1));
  float want = paddingTop + row * (rowHeight + spacing);
  float maxOffset = std::max(0.f, ContentHeight() - ViewHeight());
  return std::clamp(want, 0.f, maxOffset);
}

int RecyclingList::FirstVisibleRow() const {
  float stride = rowHeight + spacing;
  if (stride <= 0 || count_ == 0) return 0;
  // The gap below a row counts as part of that row: with a stride of 110, offset 250 gives row 2.
  int r = static_cast<int>(std::floor((scrollOffset() - paddingTop) / stride));
  return std::clamp(r, 0, count_ - 1);
}

RectTransform* RecyclingList::CellForRow(int row) const {
  for (auto& c : cells_)
    if (c.row == row && c.rt) return c.rt.get();
  return nullptr;
}

int RecyclingList::RowOfCell(const RectTransform* cell) const {
  for (auto& c : cells_)
    if (c.rt.get() == cell) return c.row;
  return -1;
}

void RecyclingList::Reload() {
  count_ = source_.count ? std::max(0, source_.count()) : 0;
  PrepareContent();
  // Must follow PrepareContent and the new count: a list that became shorter pulls the offset back
  // to its new end.
  SetOffset(std::clamp(scrollOffset(), 0.f, std::max(0.f, ContentHeight() - ViewHeight())));
  UpdateCells(true);
}

void RecyclingList::Refresh() { UpdateCells(true); }

void RecyclingList::UpdateCells(bool rebindAll) {
  RectTransform* c = content.get();
  if (!c || !source_.createCell) return;
  float stride = rowHeight + spacing;
  float top = scrollOffset(), bottom = top + ViewHeight();
  // This empty window stays when there are no rows, so the loop below frees all the cells and they
  // end up hidden.
  int first = 0, last = -1;
  if (count_ > 0 && stride > 0) {
    // Rows that touch the view; a row starting exactly at the bottom edge is not in view yet.
    first = std::max(0, static_cast<int>(std::floor((top - paddingTop) / stride)));
    // With stride 110, offset 250 and a view of 600, the window is rows 2 to 7; row 8 starts at
    // 880, below the bottom edge at 850.
    last = std::min(count_ - 1, static_cast<int>(std::floor((bottom - paddingTop - 0.01f) / stride)));
  }
  // Cells whose rows left the window are free for reuse. The list's room is kept from call to call
  // (a cell's binding that updates the list again gets a list of its own).
  std::vector<Cell*> free = std::move(free_);
  free.clear();
  for (auto& cell : cells_)
    if (!cell.rt || cell.row < first || cell.row > last) free.push_back(&cell);
  for (int row = first; row <= last; ++row) {
    Cell* cell = nullptr;
    for (auto& existing : cells_)
      if (existing.row == row && existing.rt) cell = &existing;
    bool bind = rebindAll;
    if (!cell) {
      if (!free.empty()) {
        cell = free.back();
        free.pop_back();
      } else {
        RectTransform* rt = source_.createCell(c);
        // The free list is empty here, so leaving early strands no cell. The remaining rows are
        // tried again on the next update.
        if (!rt) return;
        if (rt->parent() != c) rt->SetParent(c, false);
        cells_.push_back({Ref(rt), -1});
        cell = &cells_.back();
      }
      // A new cell has row -1, so it is bound even when rebindAll is false.
      bind = bind || cell->row != row;
      cell->row = row;
    }
    RectTransform* rt = cell->rt.get();
    if (!rt) continue;
    if (!rt->gameObject()->activeSelf()) rt->gameObject()->SetActive(true);
    if (!(rt->anchorMin() == Vec2{0, 1}) || !(rt->anchorMax() == Vec2{1, 1})) {
      rt->SetAnchors({0, 1}, {1, 1});
      rt->SetPivot({0.5f, 1});
    }
    Vec2 sd = rt->sizeDelta();
    if (std::fabs(sd.y - rowHeight) > 1e-4f || sd.x != 0) rt->SetSizeDelta({0, rowHeight});
    // y points up, so lower rows have more negative positions: row 3 with padding 20 and stride
    // 110 sits at -350.
    Vec2 pos{0, -(paddingTop + row * stride)};
    if (!(rt->anchoredPosition() == pos)) rt->SetAnchoredPosition(pos);
    // Bound last, when the cell is active, sized and placed and RowOfCell already returns its new
    // row.
    if (bind && source_.bindCell) source_.bindCell(rt, row);
  }
  for (Cell* cell : free) {
    // Unused cells are hidden and kept for later; row -1 stops CellForRow from returning one for
    // its old row.
    cell->row = -1;
    if (cell->rt && cell->rt->gameObject()->activeSelf()) cell->rt->gameObject()->SetActive(false);
  }
  free_ = std::move(free);
}

void RecyclingList::ScrollToRow(int row, float seconds) {
  targetRow_ = row;
  StopMovement();
  if (seconds <= 0) {
    animating_ = false;
    SetOffset(OffsetForRow(row));
    // Run at once so that CellForRow finds the row's cell as soon as this call returns.
    UpdateCells(false);
    return;
  }
  animating_ = true;
  animFrom_ = scrollOffset();
  animTime_ = 0;
  animDuration_ = seconds;
}

void RecyclingList::OnBeginDrag(PointerEventData& e) {
  animating_ = false;
  ScrollRect::OnBeginDrag(e);
}

void RecyclingList::Start() {
  vertical = true;
  horizontal = false;
  PrepareContent();
  UpdateCells(false);
}

void RecyclingList::LateUpdate() {
  PrepareContent();
  if (animating_) {
    animTime_ += Time::unscaledDeltaTime();
    // The target is read each frame: the view may get its size only after the list was filled.
    float target = OffsetForRow(targetRow_);
    if (animTime_ >= animDuration_ - 1e-6f) {
      animating_ = false;
      SetOffset(target);
    } else {
      // OutCubic starts fast and slows down: at half the time u is 0.875, so a move from 0 to 880
      // is already at 770.
      float u = EaseValue(Ease::OutCubic, animTime_ / animDuration_);
      SetOffset(animFrom_ + (target - animFrom_) * u);
    }
    // The base LateUpdate is skipped during the animation so that inertia cannot pull against it,
    // and no speed is left over when it ends.
    velocity = {};
  } else {
    ScrollRect::LateUpdate();
  }
  UpdateCells(false);
}

}  // namespace engine
