// A component on a UI element (or an ancestor) that can refuse pointer hits at some points: a
// clipping mask refuses points outside its rectangle, so hidden parts of a scrolled list take no
// clicks.
#pragma once

#include "engine/math.h"

namespace engine {

class IRaycastFilter {
 public:
  virtual ~IRaycastFilter() = default;
  // `worldPoint` in canvas units.
  virtual bool IsRaycastLocationValid(Vec2 worldPoint) const = 0;
};

}  // namespace engine
