// Layout sizes: what an element asks of the layout group above it. Each axis (0: width, 1: height)
// has a minimum, a preferred and a flexible size. Sources on an object: a LayoutElement (which
// overrides the others where it sets a value), a layout group (its children's totals), a Text (its
// preferred text size) and an Image (its sprite's size).
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

// Implemented by components that size themselves for layout; a negative value means "no opinion".
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual LayoutSizes LayoutInput(int axis) = 0;
  virtual int layoutPriority() const { return 0; }
};

// Components that place rectangles: a layout group its children, a size fitter its own rectangle.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void CalculateLayoutInput(int axis) {}
  virtual void SetLayout(int axis) = 0;
  virtual bool controlsSelf() const { return false; }
};

class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;  // the layout group above leaves this object alone
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int priority = 1;

  LayoutSizes LayoutInput(int axis) override {
    return axis == 0 ? LayoutSizes{minWidth, preferredWidth, flexibleWidth}
                     : LayoutSizes{minHeight, preferredHeight, flexibleHeight};
  }
  int layoutPriority() const override { return priority; }
  std::string TypeName() const override { return "LayoutElement"; }
};

class LayoutUtility {
 public:
  // The combined sizes of every source on the object (0 where none has an opinion).
  static LayoutSizes GetSizes(RectTransform* rt, int axis);
  static float GetPreferredSize(RectTransform* rt, int axis) { return GetSizes(rt, axis).preferred; }
  static float GetMinSize(RectTransform* rt, int axis) { return GetSizes(rt, axis).min; }
  static float GetFlexibleSize(RectTransform* rt, int axis) { return GetSizes(rt, axis).flexible; }
  static bool IgnoresLayout(const GameObject* g);
};

// The layout pass: once a frame before drawing, every layout under the root canvases is computed and
// rectangles are written only where they changed. Code that needs positions at once calls
// ForceRebuildLayoutImmediate.
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform* root);
  static void RebuildAll();
};

void InstallLayout();
void ShutdownLayout();

}  // namespace engine
