// A vertical scroll list whose cells are reused for rows: only the rows in view have a cell, so a list of any length costs a screenful of cells. A data source gives
// the row count, makes a cell (under the content) and binds a cell to a row index.
//
//   list->SetDataSource({[] { return 40; },
//                        [](RectTransform* content) { return MakeCell(content); },
//                        [](RectTransform* cell, int row) { Fill(cell, row); }});
//   list->ScrollToRow(8, 0.2f);  // row 8 at the top of the view after 0.2 s
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/scroll_rect.h"

namespace engine {

class RecyclingList : public ScrollRect {
 public:
  struct DataSource {
    std::function<int()> count;
    std::function<RectTransform*(RectTransform* content)> createCell;
    std::function<void(RectTransform* cell, int row)> bindCell;
  };

  float rowHeight = 100;  // canvas units
  float spacing = 0;
  float paddingTop = 0, paddingBottom = 0;

  void SetDataSource(DataSource source);
  // The row count changed: recomputes the content, rebinds every cell (the position is kept where it
  // still fits).
  void Reload();
  // The rows' data changed: rebinds every cell in view.
  void Refresh();
  // Scrolls so that `row` is at the top of the view (as far as the list can scroll), smoothly over
  // `seconds` of unscaled time (0: at once). A drag cancels it.
  void ScrollToRow(int row, float seconds = 0);
  bool scrollingToRow() const { return animating_; }

  int rowCount() const { return count_; }
  int cellCount() const { return static_cast<int>(cells_.size()); }
  // The cell showing `row`, or null when the row is out of view.
  RectTransform* CellForRow(int row) const;
  // The row `cell` shows (-1: not one of this list's cells, or none).
  int RowOfCell(const RectTransform* cell) const;
  // The first row (partly) in view.
  int FirstVisibleRow() const;
  // Content offset from the top that puts `row` at the top of the view, clamped to the scroll range.
  float OffsetForRow(int row) const;
  float scrollOffset() const;

  void OnBeginDrag(PointerEventData& e) override;
  std::string TypeName() const override { return "RecyclingList"; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  struct Cell {
    Ref<RectTransform> rt;
    int row = -1;
  };
  void PrepareContent();
  void UpdateCells(bool rebindAll);
  float ViewHeight() const;
  float ContentHeight() const;
  void SetOffset(float y);
  DataSource source_;
  std::deque<Cell> cells_;  // a deque: cells keep their addresses as it grows
  std::vector<Cell*> free_;  // UpdateCells' list of reusable cells, kept so that a frame allocates nothing
  int count_ = 0;
  bool animating_ = false;
  int targetRow_ = 0;
  float animFrom_ = 0, animTime_ = 0, animDuration_ = 0;
};

}  // namespace engine
