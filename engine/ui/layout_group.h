// Layout groups place their active children (those without ignoreLayout) inside their rectangle:
// in a row, in a column or in a grid, with padding, spacing and a child alignment. A row or column can
// size its children from their layout sizes (control child size) and share out spare room among them
// (child force expand, flexible sizes). The layout pass runs once a frame before drawing.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  LayoutSizes LayoutInput(int axis) override { return totals_[axis]; }
  RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
  // The children this group places, in sibling order (a list the group keeps; the next call
  // refills it).
  const std::vector<RectTransform*>& RectChildren() const;

 protected:
  float AlignmentOnAxis(int axis) const;
  // Where a block of `required` units (without padding) starts along the axis.
  float StartOffset(int axis, float required) const;
  // Places a child from the top left corner of this rectangle: `pos` along the axis, with `size`
  // (a negative size keeps the child's own size).
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);
  LayoutSizes totals_[2];

 private:
  mutable std::vector<RectTransform*> rectChildren_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  std::string TypeName() const override { return "HorizontalLayoutGroup"; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  std::string TypeName() const override { return "VerticalLayoutGroup"; }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
  std::string TypeName() const override { return "GridLayoutGroup"; }
};

// Sizes its own rectangle to the preferred (or minimum) size of what it holds.
class ContentSizeFitter : public Component, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout(int axis) override;
  bool controlsSelf() const override { return true; }
  std::string TypeName() const override { return "ContentSizeFitter"; }
};

}  // namespace engine
