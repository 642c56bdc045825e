// One frame's drawing: world sprites under the main camera (sorted by sorting order, then depth, then
// hierarchy order), then every root canvas in order, each walked in hierarchy order (children after
// their parent, later siblings on top) with canvas-group alpha and rectangle masks applied.
#pragma once

#include "engine/math.h"

namespace engine {

class Painter;

struct FrameStats {
  int sprites = 0;
  int graphics = 0;
  int drawCalls = 0;
};

FrameStats PaintScene(Painter& painter, int width, int height, const Color& clearColor);

}  // namespace engine
