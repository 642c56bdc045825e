// One frame's drawing: world sprites under the main camera (sorted by sorting order, then depth, then
// hierarchy order), then the layers connected to OverWorldPainters (the UI connects its canvases).
#pragma once

#include "engine/math.h"
#include "engine/signal.h"

namespace engine {

class Painter;

struct FrameStats {
  int sprites = 0;
  int graphics = 0;
  int drawCalls = 0;
};

FrameStats PaintScene(Painter& painter, int width, int height, const Color& clearColor);

// Painted over the world's sprites each frame, in the order connected; a listener counts what it draws
// in the stats.
Signal<Painter&, FrameStats&>& OverWorldPainters();

}  // namespace engine
