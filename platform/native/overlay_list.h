// What the desktop plug-in draws over the game's window, as a list of simple shapes in screen
// pixels (origin at the top left, y down) that the program paints after its own frame. Keeps the
// plug-in free of any renderer: the program turns each shape into draw calls.
#pragma once

#include <cstdint>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct OverlayShape {
  enum class Kind { RoundRect, Circle, Ring, Polygon, Text };
  Kind kind = Kind::RoundRect;
  // RoundRect: the box; Circle and Ring: centre (x, y) and radius w, ring thickness h;
  // Text: anchor (x, y) of the line's vertical centre, horizontal position by `align`.
  float x = 0, y = 0, w = 0, h = 0;
  float radius = 0;             // RoundRect corner radius
  uint32_t color = 0xFFFFFFFF;  // 0xRRGGBBAA
  uint32_t color2 = 0;          // RoundRect: the bottom colour of a vertical gradient (0: solid)
  float from = 0, to = 1;       // Ring: the arc, in turns clockwise from 12 o'clock
  std::vector<float> points;    // Polygon: x, y pairs of a convex outline
  std::string text;             // Text: one line of UTF-8
  float size = 0;               // Text: pixel size
  float align = 0.5f;           // Text: 0 left, 0.5 centre, 1 right of the anchor
  uint32_t outlineColor = 0;    // Text: outline colour (0: none)
  // Drawn only inside this rectangle when clipW > 0.
  float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

// The shapes of one frame. A cleared list keeps its slots with their text and point buffers, so a
// list painted again every frame allocates nothing once it has grown to its size.
class OverlayList {
 public:
  using const_iterator = std::vector<OverlayShape>::const_iterator;
  void clear() { used_ = 0; }
  size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  const OverlayShape& operator[](size_t i) const { return slots_[i]; }
  const OverlayShape& back() const { return slots_[used_ - 1]; }
  const_iterator begin() const { return slots_.begin(); }
  const_iterator end() const { return slots_.begin() + static_cast<std::ptrdiff_t>(used_); }
  // Adds a copy of `s` (into a kept slot when there is one).
  OverlayShape& push_back(const OverlayShape& s);
  // A text or a polygon written straight into a kept slot's buffers.
  OverlayShape& AddText(std::string_view text, float x, float y, float size, uint32_t color, float align = 0.5f,
                        uint32_t outline = 0);
  OverlayShape& AddPolygon(std::initializer_list<float> points, uint32_t color);

 private:
  OverlayShape& Next();
  std::vector<OverlayShape> slots_;
  size_t used_ = 0;
};

// The screen the overlay is laid out on.
struct OverlayView {
  float width = 0, height = 0;
  // The safe area (no notches or system bars), in pixels from the top left.
  float safeX = 0, safeY = 0, safeWidth = 0, safeHeight = 0;
  double now = 0;  // seconds, for animation
};

enum class OverlayPointer { Down, Move, Up };

// Shape helpers.
OverlayShape RoundRect(float x, float y, float w, float h, float radius, uint32_t color, uint32_t bottom = 0);
OverlayShape Circle(float cx, float cy, float r, uint32_t color);
OverlayShape Ring(float cx, float cy, float r, float thickness, float from, float to, uint32_t color);
OverlayShape Text(const std::string& text, float x, float y, float size, uint32_t color, float align = 0.5f,
                  uint32_t outline = 0);
OverlayShape Polygon(std::vector<float> points, uint32_t color);
// The colour with its alpha multiplied by `a` (0..1).
uint32_t Fade(uint32_t rgba, float a);

}  // namespace platform
