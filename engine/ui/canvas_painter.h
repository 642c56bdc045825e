// The UI's part of a frame's drawing, painted over the world's sprites: every root canvas in order,
// each walked in hierarchy order (children after their parent, later siblings on top) with
// canvas-group alpha and rectangle masks applied.
#pragma once

namespace engine {

class Painter;
struct FrameStats;

void PaintCanvases(Painter& painter, FrameStats& stats);
// Adds PaintCanvases to the scene painter's layers over the world (once; canvases call it when they
// wake, so the UI is drawn wherever a canvas exists).
void ConnectCanvasPainting();

}  // namespace engine
