#include "platform/native/overlay_list.h"

#include <algorithm>
#include <utility>

namespace platform {

OverlayShape RoundRect(float x, float y, float w, float h, float radius, uint32_t color, uint32_t bottom) {
  OverlayShape s;
  s.kind = OverlayShape::Kind::RoundRect;
  s.x = x, s.y = y, s.w = w, s.h = h, s.radius = radius, s.color = color, s.color2 = bottom;
  return s;
}

OverlayShape Circle(float cx, float cy, float r, uint32_t color) {
  OverlayShape s;
  s.kind = OverlayShape::Kind::Circle;
  s.x = cx, s.y = cy, s.w = r, s.color = color;
  return s;
}

OverlayShape Ring(float cx, float cy, float r, float thickness, float from, float to, uint32_t color) {
  OverlayShape s;
  s.kind = OverlayShape::Kind::Ring;
  s.x = cx, s.y = cy, s.w = r, s.h = thickness, s.from = from, s.to = to, s.color = color;
  return s;
}

OverlayShape Text(const std::string& text, float x, float y, float size, uint32_t color, float align, uint32_t outline) {
  OverlayShape s;
  s.kind = OverlayShape::Kind::Text;
  s.text = text, s.x = x, s.y = y, s.size = size, s.color = color, s.align = align, s.outlineColor = outline;
  return s;
}

OverlayShape Polygon(std::vector<float> points, uint32_t color) {
  OverlayShape s;
  s.kind = OverlayShape::Kind::Polygon;
  s.points = std::move(points);
  s.color = color;
  return s;
}

OverlayShape& OverlayList::Next() {
  if (used_ == slots_.size()) slots_.emplace_back();
  OverlayShape& s = slots_[used_++];
  // Every field back to its default but the two buffers, which keep their room.
  std::string text = std::move(s.text);
  std::vector<float> points = std::move(s.points);
  s = OverlayShape{};
  s.text = std::move(text);
  s.points = std::move(points);
  s.text.clear();
  s.points.clear();
  return s;
}

OverlayShape& OverlayList::push_back(const OverlayShape& shape) {
  OverlayShape& s = Next();
  s = shape;  // a copy into the kept buffers: no allocation while they have the room
  return s;
}

OverlayShape& OverlayList::AddText(std::string_view text, float x, float y, float size, uint32_t color, float align,
                                   uint32_t outline) {
  OverlayShape& s = Next();
  s.kind = OverlayShape::Kind::Text;
  s.text.assign(text);
  s.x = x, s.y = y, s.size = size, s.color = color, s.align = align, s.outlineColor = outline;
  return s;
}

OverlayShape& OverlayList::AddPolygon(std::initializer_list<float> points, uint32_t color) {
  OverlayShape& s = Next();
  s.kind = OverlayShape::Kind::Polygon;
  s.points.assign(points);
  s.color = color;
  return s;
}

// Scales only the lowest byte, rounding to nearest: 0x11223380 at 0.5 gives 128 * 0.5 + 0.5 =
// 64.5, cut to 64, so 0x11223340.
uint32_t Fade(uint32_t rgba, float a) {
  // Without the clamp, a factor above 1 could push the alpha past 255 and into the blue byte.
  a = std::clamp(a, 0.f, 1.f);
  uint32_t alpha = static_cast<uint32_t>((rgba & 0xFF) * a + 0.5f);
  return (rgba & 0xFFFFFF00u) | alpha;
}

}  // namespace platform
