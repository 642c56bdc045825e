// Layers drawn over everything else in the window, after the world and the UI, that take the pointer
// before the UI does: what a platform service shows on top of the game (the desktop plug-in's ads).
// A layer paints through OverlayCanvas in screen pixels (origin at the top left, y down).
//
//   int id = ScreenOverlay::Add({.paint = [](OverlayCanvas& c) { c.FillCircle({100, 100}, 40, Color::White()); },
//                                .pointer = [](OverlayEvent e, Vec2 p) { return false; }});
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class Painter;

class OverlayCanvas {
 public:
  OverlayCanvas(Painter& painter, int width, int height) : painter_(painter), width_(width), height_(height) {}
  int width() const { return width_; }
  int height() const { return height_; }

  // A rectangle with rounded corners, filled with a vertical gradient from `top` to `bottom`.
  void FillRoundRect(const Rect& box, float radius, const Color& top, const Color& bottom);
  void FillRoundRect(const Rect& box, float radius, const Color& color) { FillRoundRect(box, radius, color, color); }
  void FillCircle(Vec2 centre, float radius, const Color& color);
  // An arc of a ring from `from` to `to` turns, clockwise from 12 o'clock.
  void FillRing(Vec2 centre, float radius, float thickness, float from, float to, const Color& color);
  // A convex polygon.
  void FillPolygon(const std::vector<Vec2>& points, const Color& color);
  // One line of text in the current language's font; `anchor` is the line's vertical centre, placed
  // left (0), centred (0.5) or right (1) of it. An outline colour with alpha 0 draws none.
  void DrawText(const std::string& utf8, Vec2 anchor, float pixelSize, const Color& color, float align,
                const Color& outline);
  void PushClip(const Rect& pixels);
  void PopClip();

 private:
  void Triangles(const std::vector<Vec2>& points, const Color& color);
  Painter& painter_;
  int width_, height_;
};

enum class OverlayEvent { Down, Move, Up };

struct OverlayLayer {
  std::function<void(OverlayCanvas& canvas)> paint;
  // True when the layer takes the event (the UI and the world then do not see it).
  std::function<bool(OverlayEvent event, Vec2 pixel)> pointer;
  // True while the layer covers the game: keys do not reach the game.
  std::function<bool()> modal;
};

class ScreenOverlay {
 public:
  static int Add(OverlayLayer layer);
  static void Remove(int id);
  static void Clear();
  // The renderer, after the frame's scene.
  static void Paint(Painter& painter, int width, int height);
  // The input, for each pointer event: true when a layer took it. A press a layer took keeps its
  // moves and release with that layer.
  static bool Pointer(OverlayEvent event, Vec2 pixel);
  static bool Modal();
};

}  // namespace engine
