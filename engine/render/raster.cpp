/*
 * Fills rectangles, convex regions and image parts in a 32-bit pixel buffer on the CPU, cutting
 * each shape to the target and the caller's clip before touching memory. QuadRegion and
 * TriangleRegion turn geometry into half-planes with a bounding box, Rasterize turns those into
 * one span of columns per row, and FillRegion and TexturedSpans colour the spans. Blit needs no
 * half-planes and copies rows one to one. The tint variant is picked once per call, which keeps
 * that choice out of the pixel loops. Nothing is remembered between calls.
 */
#include "engine/render/raster.h"

#include <algorithm>
#include <cmath>

namespace engine::raster {
namespace {

using namespace pixels;

IRect Intersect(const IRect& a, const IRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

IRect Drawable(const Target& t, const IRect& clip) { return Intersect(clip, {0, 0, t.width, t.height}); }

// Converts to 16.16 fixed point, so 1.5 becomes 98304. The value has to stay within about ±32768
// to fit an int.
int Fixed(float v) { return static_cast<int>(std::lround(v * 65536.f)); }

bool InPlane(const HalfPlane& p, float x, float y) {
  float g = p.a * x + p.b * y + p.c;
  return g > 0 || (p.inclusive && g == 0);
}

bool Inside(const Region& r, float x, float y) {
  for (int i = 0; i < r.count; ++i)
    if (!InPlane(r.planes[i], x, y)) return false;
  return true;
}

// Calls span(row, x0, x1, y) for the covered pixels [x0, x1) of every row of the region.
template <class Span>
void Rasterize(const Target& t, const IRect& clip, const Region& r, Span&& span) {
  IRect b = Intersect(Drawable(t, clip), r.bounds);
  if (b.empty()) return;
  for (int y = b.y0; y < b.y1; ++y) {
    // Rows are tested at their centre. From here lo and hi are column numbers, both inclusive.
    float yc = y + 0.5f;
    float lo = static_cast<float>(b.x0), hi = static_cast<float>(b.x1 - 1);
    bool empty = false;
    for (int i = 0; i < r.count && !empty; ++i) {
      const HalfPlane& p = r.planes[i];
      float k = p.b * yc + p.c;
      // With a near zero the edge is horizontal: it accepts or rejects the whole row, and dividing
      // by a below would be meaningless.
      if (std::fabs(p.a) < 1e-9f) {
        empty = !(k > 0 || (p.inclusive && k == 0));
        continue;
      }
      // Solves a · (x + 0.5) + k = 0 for x. With a = 2 and k = -9 the result is 4, as the centre
      // of pixel 4 is at 4.5.
      float edge = -k / p.a - 0.5f;  // the pixel whose centre lies on the line
      if (p.a > 0) lo = std::max(lo, edge);
      else hi = std::min(hi, edge);
    }
    // The slack of 2 leaves nearly empty rows to the exact test. Rows that pass also have lo and
    // hi close to the bounds, so the conversions to int below cannot overflow.
    if (empty || lo > hi + 2) continue;
    // The bounds above are close; the exact test settles the pixels at both ends.
    int x0 = std::max(b.x0, static_cast<int>(std::floor(lo)) - 1);
    int x1 = std::min(b.x1 - 1, static_cast<int>(std::ceil(hi)) + 1);
    while (x0 <= x1 && !Inside(r, x0 + 0.5f, yc)) ++x0;
    while (x1 >= x0 && !Inside(r, x1 + 0.5f, yc)) --x1;
    // Testing only the two ends is enough because the region is convex: everything between two
    // covered pixels is covered. The + 1 makes the end exclusive for the callback.
    if (x0 <= x1) span(t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride, x0, x1 + 1, y);
  }
}

enum class TintKind { None, Uniform, Full };

// K is known at compile time. Equal factors allow Scale, which handles two channels per
// multiplication; unequal ones need Apply, channel by channel.
template <TintKind K>
inline uint32_t Tinted(uint32_t s, const Tint& tint) {
  if constexpr (K == TintKind::None) return s;
  else if constexpr (K == TintKind::Uniform) return Scale(s, tint.a);
  else return Apply(s, tint);
}

// d must already be cut to both the target and the image, since no bounds are checked here. (sx,
// sy) is the image pixel that lands on the top-left corner of d.
template <TintKind K>
void BlitRows(const Target& t, const IRect& d, const Image& image, int sx, int sy, const Tint& tint) {
  for (int y = d.y0; y < d.y1; ++y) {
    int iy = sy + (y - d.y0);
    // Only the non-transparent span of the row, in target columns.
    int x0 = std::max(d.x0, image.rowBegin[static_cast<size_t>(iy)] - sx + d.x0);
    // rowBegin and rowEnd are image columns, the end exclusive. With sx = 2 and d.x0 = 10, image
    // column 5 lands on target column 13.
    int x1 = std::min(d.x1, image.rowEnd[static_cast<size_t>(iy)] - sx + d.x0);
    if (x0 >= x1) continue;
    const uint32_t* src = image.Row(iy) + sx + (x0 - d.x0);
    uint32_t* dst = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride + x0;
    for (int i = 0, n = x1 - x0; i < n; ++i) dst[i] = Over(Tinted<K>(src[i], tint), dst[i]);
  }
}

template <TintKind K>
void TexturedSpans(const Target& t, const IRect& clip, const Region& region, const Image& image,
                   const Affine2& m, const IRect& part, const Tint& tint) {
  // SampleBilinear clamps to inclusive limits, hence the - 1. The part must not be empty, or the
  // lower limit would exceed the upper one.
  const int cx0 = part.x0, cy0 = part.y0, cx1 = part.x1 - 1, cy1 = part.y1 - 1;
  // Along a row only x changes, so each pixel adds a constant step. Rounding that step costs at
  // most half of 1/65536 texel per pixel, and each span starts again from the exact mapping, so
  // the error does not build up from row to row.
  const int du = Fixed(m.a), dv = Fixed(m.c);
  const uint32_t* px = image.data();
  const int stride = image.width;
  Rasterize(t, clip, region, [&](uint32_t* row, int x0, int x1, int y) {
    float xc = x0 + 0.5f, yc = y + 0.5f;
    // The half texel taken off makes texel centres whole numbers: a position of 3.5 becomes 3.0
    // and reads texel 3 unmixed.
    int u = Fixed(m.a * xc + m.b * yc + m.tx - 0.5f);
    int v = Fixed(m.c * xc + m.d * yc + m.ty - 0.5f);
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
      uint32_t s = SampleBilinear(px, stride, u, v, cx0, cy0, cx1, cy1);
      if (s == 0) continue;
      row[x] = Over(Tinted<K>(s, tint), row[x]);
    }
  });
}

}  // namespace

// For r = 200, g = 100, b = 0, a = 128 the channels become 100, 50 and 0. No channel exceeds
// alpha, which Over relies on: its plain addition would otherwise carry into the neighbouring
// channel.
uint32_t Premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return (uint32_t{a} << 24) | (Div255(uint32_t{r} * a) << 16) | (Div255(uint32_t{g} * a) << 8) | Div255(uint32_t{b} * a);
}

// Each plane is one side of the part written in pixel coordinates through m; the first, for
// instance, says that the texel x is at least part.x. The inverse mapping serves only to find the
// bounds.
Region QuadRegion(const Affine2& m, const Rect& part) {
  Region r;
  r.count = 4;
  r.planes[0] = {m.a, m.b, m.tx - part.x, true};
  r.planes[1] = {-m.a, -m.b, part.xMax() - m.tx, false};
  r.planes[2] = {m.c, m.d, m.ty - part.y, true};
  r.planes[3] = {-m.c, -m.d, part.yMax() - m.ty, false};
  Affine2 toPixel = m.Inverse();
  Vec2 c[4] = {toPixel.Apply({part.x, part.y}), toPixel.Apply({part.xMax(), part.y}),
               toPixel.Apply({part.x, part.yMax()}), toPixel.Apply({part.xMax(), part.yMax()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Clamp before converting: a degenerate mapping can send corners far away.
  auto clampi = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
  // The maximum is exclusive. Bounds that are a little too large do no harm, because the planes
  // decide what is covered.
  r.bounds = {clampi(std::floor(x0)), clampi(std::floor(y0)), clampi(std::ceil(x1)) + 1, clampi(std::ceil(y1)) + 1};
  return r;
}

Region TriangleRegion(Vec2 p0, Vec2 p1, Vec2 p2) {
  Region r;
  // Twice the signed area. Swapping two corners when it is negative puts the inside on the
  // positive side of all three edges.
  float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
  if (area == 0) return r;  // empty bounds: nothing drawn
  if (area < 0) std::swap(p1, p2);
  const Vec2 v[3] = {p0, p1, p2};
  r.count = 3;
  for (int i = 0; i < 3; ++i) {
    Vec2 a = v[i], b = v[(i + 1) % 3];
    // Of two triangles sharing this edge (walked in opposite directions) exactly one owns it: the
    // line is computed from its endpoints in one fixed order, so the other triangle's test is its
    // exact negation, and ties go to one side only.
    bool swapped = b.x < a.x || (b.x == a.x && b.y < a.y);
    Vec2 p = swapped ? b : a, q = swapped ? a : b;
    Vec2 d = q - p;
    // The plane's value is the cross product of d and the vector from p to the pixel, so its sign
    // tells the side of the line.
    HalfPlane h{-d.y, d.x, d.y * p.x - d.x * p.y, d.y > 0 || (d.y == 0 && d.x < 0)};
    if (swapped) h = {-h.a, -h.b, -h.c, !h.inclusive};
    r.planes[i] = h;
  }
  float x0 = std::min({p0.x, p1.x, p2.x}), x1 = std::max({p0.x, p1.x, p2.x});
  float y0 = std::min({p0.y, p1.y, p2.y}), y1 = std::max({p0.y, p1.y, p2.y});
  auto clampi = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
  r.bounds = {clampi(std::floor(x0)), clampi(std::floor(y0)), clampi(std::ceil(x1)) + 1, clampi(std::ceil(y1)) + 1};
  return r;
}

// Goes through edge coordinates: the inverse of fromBary expresses a pixel as p[0] plus shares of
// the two edges, and toUv applies the same shares to the texel triangle. When the result is false,
// toTexel is left untouched.
bool TriangleMapping(const Vec2 p[3], const Vec2 uv[3], Affine2& toTexel) {
  Vec2 e1 = p[1] - p[0], e2 = p[2] - p[0];
  float det = e1.x * e2.y - e1.y * e2.x;
  if (std::fabs(det) < 1e-9f) return false;
  Affine2 fromBary{e1.x, e2.x, e1.y, e2.y, p[0].x, p[0].y};
  Vec2 f1 = uv[1] - uv[0], f2 = uv[2] - uv[0];
  Affine2 toUv{f1.x, f2.x, f1.y, f2.y, uv[0].x, uv[0].y};
  toTexel = toUv * fromBary.Inverse();
  return true;
}

// Overwrites without blending. Rows are filled one by one because stride may exceed width, and the
// pixels past width are left alone.
void Clear(const Target& t, uint32_t argb) {
  for (int y = 0; y < t.height; ++y) std::fill_n(t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride, t.width, argb);
}

void FillRect(const Target& t, const IRect& clip, const IRect& rect, uint32_t c) {
  IRect d = Intersect(Drawable(t, clip), rect);
  if (d.empty() || c == 0) return;
  for (int y = d.y0; y < d.y1; ++y) {
    uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride;
    // An opaque colour hides the destination completely, so blending would give c anyway.
    if ((c >> 24) == 255) std::fill(row + d.x0, row + d.x1, c);
    else
      for (int x = d.x0; x < d.x1; ++x) row[x] = Over(c, row[x]);
  }
}

void FillRegion(const Target& t, const IRect& clip, const Region& region, uint32_t c) {
  if (c == 0) return;
  Rasterize(t, clip, region, [c](uint32_t* row, int x0, int x1, int) {
    for (int x = x0; x < x1; ++x) row[x] = Over(c, row[x]);
  });
}

void Blit(const Target& t, const IRect& clip, const Image& image, const IRect& src, int dx, int dy, const Tint& tint) {
  // Trimming the source also moves the destination: with src.x0 = -3 and dx = 10, the first real
  // column 0 is drawn at 13.
  IRect s = Intersect(src, {0, 0, image.width, image.height});
  if (s.empty() || tint.a == 0) return;
  // The target rectangle of the whole part, then what of it is drawable.
  IRect whole{dx + (s.x0 - src.x0), dy + (s.y0 - src.y0), 0, 0};
  whole.x1 = whole.x0 + s.width();
  whole.y1 = whole.y0 + s.height();
  IRect d = Intersect(Drawable(t, clip), whole);
  if (d.empty()) return;
  // What clipping removed at the left and top is skipped in the image too. If the part starts at
  // 13 and the clip at 20, reading starts 7 columns further in.
  int sx = s.x0 + (d.x0 - whole.x0), sy = s.y0 + (d.y0 - whole.y0);
  if (tint.none()) BlitRows<TintKind::None>(t, d, image, sx, sy, tint);
  else if (tint.uniform()) BlitRows<TintKind::Uniform>(t, d, image, sx, sy, tint);
  else BlitRows<TintKind::Full>(t, d, image, sx, sy, tint);
}

void FillTextured(const Target& t, const IRect& clip, const Region& region, const Image& image, const Affine2& m,
                  const IRect& part, const Tint& tint) {
  // Keeps the sampling limits inside the image, so mappings that point outside it repeat edge
  // texels instead of reading past the pixels.
  IRect p = Intersect(part, {0, 0, image.width, image.height});
  if (p.empty() || tint.a == 0) return;
  if (tint.none()) TexturedSpans<TintKind::None>(t, clip, region, image, m, p, tint);
  else if (tint.uniform()) TexturedSpans<TintKind::Uniform>(t, clip, region, image, m, p, tint);
  else TexturedSpans<TintKind::Full>(t, clip, region, image, m, p, tint);
}

}  // namespace engine::raster
