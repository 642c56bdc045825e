// Clips the drawing of every graphic below this object to its rectangle (axis-aligned bounds of its
// world corners). Nested masks intersect. Pointer handling can ask IsVisible for a point.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"

namespace engine {

class RectMask2D : public Component {
 public:
  // The clip in pixels of the drawing target.
  Rect PixelRect(const UiDrawContext& ctx) const;
  // The clip in world (canvas) units.
  Rect WorldRect() const;
  // False when a point (canvas units) lies outside this mask or any enabled mask above `object`.
  static bool IsVisible(const GameObject* object, Vec2 worldPoint);

  std::string TypeName() const override { return "RectMask2D"; }
};

}  // namespace engine
