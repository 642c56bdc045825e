/*
 * Keeps a list of layers, paints them in the order added and offers pointer events to them from
 * the top down. OverlayCanvas turns shapes into triangles, and text into cached line textures, for
 * the frame's Painter. The layers, the captured press and the scratch vectors live in one static
 * State, so a shape's points are valid only until the next shape is built.
 */
#include "engine/render/screen_overlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/log.h"
#include "engine/render/font.h"
#include "engine/render/painter.h"
#include "engine/render/text_cache.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Entry {
  int id;
  std::shared_ptr<const OverlayLayer> layer;  // shared, so that a paint can outlive its removal
};

struct State {
  std::vector<Entry> layers;
  int next = 1;
  // Zero means no layer; ids start at 1, so no layer can have it.
  int captured = 0;  // the layer that took the press being held
  // Reused from frame to frame, so that a steady overlay allocates nothing.
  std::vector<std::shared_ptr<const OverlayLayer>> painting;
  std::vector<Vec2> points;
  std::vector<PaintVertex> triangles;
};

State& S() {
  static State s;
  return s;
}

// Points along a corner arc, `steps` segments.
void Corner(std::vector<Vec2>& out, Vec2 c, float r, float fromDeg, float toDeg) {
  // About one segment per three pixels of radius: radius 20 gives 6 segments and 7 points, and
  // small corners still get 3.
  int steps = std::clamp(static_cast<int>(r / 3), 3, 12);
  for (int i = 0; i <= steps; ++i) {
    float a = (fromDeg + (toDeg - fromDeg) * i / steps) * kPi / 180.f;
    out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
}

// Left and right edge of a rounded box at height y.
void Span(const Rect& b, float r, float y, float& x0, float& x1) {
  float inset = 0;
  float dy = y < b.y + r ? b.y + r - y : y > b.yMax() - r ? y - (b.yMax() - r) : 0;
  if (dy > 0) inset = r - std::sqrt(std::max(0.f, r * r - dy * dy));
  x0 = b.x + inset;
  x1 = b.xMax() - inset;
}

}  // namespace

void OverlayCanvas::Triangles(const std::vector<Vec2>& pts, const Color& color) {
  if (pts.size() < 3 || color.a <= 0) return;
  std::vector<PaintVertex>& tris = S().triangles;
  tris.clear();
  // A fan from the first point: n points give n - 2 triangles. It covers the shape exactly only
  // when the points are convex and in order round the edge.
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    tris.push_back({pts[0], {}});
    tris.push_back({pts[i], {}});
    tris.push_back({pts[i + 1], {}});
  }
  painter_.DrawTriangles(nullptr, 0, 0, Affine2{}, tris, color);
}

void OverlayCanvas::FillPolygon(const std::vector<Vec2>& points, const Color& color) { Triangles(points, color); }

void OverlayCanvas::FillRoundRect(const Rect& box, float radius, const Color& top, const Color& bottom) {
  if (box.width <= 0 || box.height <= 0) return;
  // At most half the shorter side, so that neighbouring corners cannot overlap.
  float r = std::clamp(radius, 0.f, std::min(box.width, box.height) / 2);
  if (top == bottom) {
    std::vector<Vec2>& pts = S().points;
    pts.clear();
    // A radius this small would not show, so four plain corners do.
    if (r <= 0.5f) {
      pts.insert(pts.end(), {{box.x, box.y}, {box.xMax(), box.y}, {box.xMax(), box.yMax()}, {box.x, box.yMax()}});
    } else {
      // With y down, -90 degrees points up. The arcs run clockwise from the top right corner, and
      // the straight sides appear where the end of one arc joins the start of the next.
      Corner(pts, {box.xMax() - r, box.y + r}, r, -90, 0);
      Corner(pts, {box.xMax() - r, box.yMax() - r}, r, 0, 90);
      Corner(pts, {box.x + r, box.yMax() - r}, r, 90, 180);
      Corner(pts, {box.x + r, box.y + r}, r, 180, 270);
    }
    Triangles(pts, top);
    return;
  }
  // A gradient: horizontal bands, each a trapezoid that follows the corners.
  int bands = std::clamp(static_cast<int>(box.height / 6), 8, 96);
  for (int i = 0; i < bands; ++i) {
    // The bottom of one band comes from the same expression as the top of the next, so the two
    // meet without a gap.
    float y0 = box.y + box.height * i / bands, y1 = box.y + box.height * (i + 1) / bands;
    float a0, a1, b0, b1;
    Span(box, r, y0, a0, a1);
    Span(box, r, y1, b0, b1);
    // The colour at the band's middle: with 10 bands the first is 5% of the way to `bottom`.
    Color c = Color::Lerp(top, bottom, (i + 0.5f) / bands);
    std::vector<Vec2>& pts = S().points;
    pts.assign({{a0, y0}, {a1, y0}, {b1, y1}, {b0, y1}});
    Triangles(pts, c);
  }
}

void OverlayCanvas::FillCircle(Vec2 c, float radius, const Color& color) {
  if (radius <= 0) return;
  // A radius of 50 gives 20 sides. The last point is not a repeat of the first; the fan closes the
  // outline.
  int steps = std::clamp(static_cast<int>(radius / 2.5f), 12, 96);
  std::vector<Vec2>& pts = S().points;
  pts.clear();
  for (int i = 0; i < steps; ++i) {
    float a = 2 * kPi * i / steps;
    pts.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
  }
  Triangles(pts, color);
}

void OverlayCanvas::FillRing(Vec2 c, float radius, float thickness, float from, float to, const Color& color) {
  if (to <= from || radius <= 0 || color.a <= 0) return;
  // A thickness of the radius or more leaves no hole, and the arc becomes a pie slice.
  float outer = radius, inner = std::max(0.f, radius - thickness);
  // Grows with both arc and radius: half a turn at radius 60 gives 30 segments.
  int steps = std::clamp(static_cast<int>((to - from) * radius), 4, 128);
  std::vector<PaintVertex>& tris = S().triangles;
  tris.clear();
  auto at = [&](float turn, float rr) {
    // A quarter turn gives angle 0, which points right, so turns run clockwise on a y down screen.
    float a = (turn * 2 - 0.5f) * kPi;  // 0 turns: straight up
    return Vec2{c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
  };
  for (int i = 0; i < steps; ++i) {
    float t0 = from + (to - from) * i / steps, t1 = from + (to - from) * (i + 1) / steps;
    Vec2 o0 = at(t0, outer), o1 = at(t1, outer), i0 = at(t0, inner), i1 = at(t1, inner);
    // Each segment is a quad cut into two triangles along the diagonal from o0 to i1.
    for (Vec2 p : {o0, o1, i1, o0, i1, i0}) tris.push_back({p, {}});
  }
  painter_.DrawTriangles(nullptr, 0, 0, Affine2{}, tris, color);
}

void OverlayCanvas::DrawText(const std::string& utf8, Vec2 anchor, float pixelSize, const Color& color, float align,
                             const Color& outline) {
  if (utf8.empty() || pixelSize < 1) return;
  FontPtr font = Fonts::Default();
  if (!font || font->empty()) return;
  int face = font->ChooseFace(utf8);
  if (face < 0) return;
  int size = static_cast<int>(std::lround(pixelSize));
  // Pixels are y down; the painter's local rectangles are y up.
  const Affine2 flip{1, 0, 0, -1, 0, 0};
  auto draw = [&](const LineTexture* t, float dx, const Color& c) {
    // Rounded to whole pixels, so that the text is copied one to one and stays sharp.
    float x = std::round(anchor.x - t->width * align + dx), y = std::round(anchor.y - t->height / 2.f + dx);
    Rect src(0, 0, static_cast<float>(t->width), static_cast<float>(t->height));
    painter_.DrawTexture(t->texture, src, flip, Rect(x, -(y + t->height), static_cast<float>(t->width),
                                                     static_cast<float>(t->height)), c);
  };
  const LineTexture* line = TextCache::Get(painter_.sdl(), *font, face, size, 0, utf8);
  if (!line) return;
  if (outline.a > 0) {
    // The outline grows with the text, 2 pixels at size 28, and is never thinner than 1.
    int o = std::max(1, size / 14);
    if (const LineTexture* t = TextCache::Get(painter_.sdl(), *font, face, size, o, utf8)) {
      // Starts from the fill's rounded position and moves out by the outline width, so both stay
      // aligned. It is drawn first, and the fill then covers its middle.
      float x = std::round(anchor.x - line->width * align) - o, y = std::round(anchor.y - line->height / 2.f) - o;
      Rect src(0, 0, static_cast<float>(t->width), static_cast<float>(t->height));
      painter_.DrawTexture(t->texture, src, flip,
                           Rect(x, -(y + t->height), static_cast<float>(t->width), static_cast<float>(t->height)), outline);
    }
  }
  draw(line, 0, color);
}

void OverlayCanvas::PushClip(const Rect& pixels) { painter_.PushClip(pixels); }
void OverlayCanvas::PopClip() { painter_.PopClip(); }

int ScreenOverlay::Add(OverlayLayer layer) {
  State& s = S();
  s.layers.push_back({s.next, std::make_shared<const OverlayLayer>(std::move(layer))});
  return s.next++;
}

void ScreenOverlay::Remove(int id) {
  State& s = S();
  std::erase_if(s.layers, [id](const Entry& e) { return e.id == id; });
  // Otherwise moves and the release would go on being swallowed for a layer that is gone.
  if (s.captured == id) s.captured = 0;
}

// Ids start from 1 again, so ids handed out earlier must not be used after this.
void ScreenOverlay::Clear() { S() = State{}; }

void ScreenOverlay::Paint(Painter& painter, int width, int height) {
  State& s = S();
  if (s.layers.empty()) return;
  OverlayCanvas canvas(painter, width, height);
  // A layer may add or remove layers while it paints: the ones there when painting began are painted.
  std::vector<std::shared_ptr<const OverlayLayer>> layers = std::move(s.painting);
  layers.clear();
  for (const Entry& e : s.layers) layers.push_back(e.layer);
  for (const auto& layer : layers) {
    if (!layer->paint) continue;
    try {
      layer->paint(canvas);
    } catch (const std::exception& ex) {
      // One failing layer does not stop the ones above it from painting.
      Log::Error(std::string("Screen overlay: a layer failed to paint: ") + ex.what());
    }
  }
  layers.clear();
  S().painting = std::move(layers);
}

bool ScreenOverlay::Pointer(OverlayEvent event, Vec2 pixel) {
  State& s = S();
  auto call = [&](Entry& e) {
    std::shared_ptr<const OverlayLayer> layer = e.layer;  // the call may remove it
    // A layer without a pointer handler declines, and the event goes on to the layer below.
    return layer->pointer && layer->pointer(event, pixel);
  };
  // During a held press only the capturing layer is called. Its answer is ignored: the event
  // counts as taken, so the game never sees half of a press.
  if (event != OverlayEvent::Down && s.captured) {
    for (auto& e : s.layers)
      if (e.id == s.captured) {
        call(e);
        break;
      }
    // Released only after the layer has received its Up.
    if (event == OverlayEvent::Up) s.captured = 0;
    return true;
  }
  // The last added layer is on top.
  for (auto it = s.layers.rbegin(); it != s.layers.rend(); ++it)
    if (call(*it)) {
      if (event == OverlayEvent::Down) s.captured = it->id;
      return true;
    }
  return false;
}

bool ScreenOverlay::Modal() {
  for (auto& e : S().layers)
    if (e.layer->modal && e.layer->modal()) return true;
  return false;
}

}  // namespace engine
