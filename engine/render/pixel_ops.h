// Packed premultiplied ARGB8888 arithmetic: two 8-bit channels per 32-bit word at a time (red and
// blue, alpha and green), rounding divisions by 255, bilinear filtering and "source over" blending.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine::pixels {

constexpr uint32_t kLanes = 0x00FF00FFu;

// Each 16-bit lane (at most 255 × 255 + 255) divided by 255, rounded.
inline uint32_t Div255Lanes(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Every channel × f / 255 (f in 0..255).
inline uint32_t Scale(uint32_t p, uint32_t f) {
  return Div255Lanes((p & kLanes) * f) | (Div255Lanes(((p >> 8) & kLanes) * f) << 8);
}

// Premultiplied source over destination.
inline uint32_t Over(uint32_t s, uint32_t d) { return s + Scale(d, 255 - (s >> 24)); }

// p × (256 - f) + q × f, over 256 (f in 0..256).
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t f) {
  uint32_t g = 256 - f;
  uint32_t rb = (((p & kLanes) * g + (q & kLanes) * f) >> 8) & kLanes;
  uint32_t ag = ((((p >> 8) & kLanes) * g + ((q >> 8) & kLanes) * f) >> 8) & kLanes;
  return rb | (ag << 8);
}

// A colour and alpha modulation: the channel factors already include alpha (0..255 each).
struct Tint {
  uint32_t a = 255, r = 255, g = 255, b = 255;
  bool none() const { return (a & r & g & b) == 255; }
  bool uniform() const { return a == r && a == g && a == b; }
  static Tint FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return {a, Div255(uint32_t{r} * a), Div255(uint32_t{g} * a), Div255(uint32_t{b} * a)};
  }
};

inline uint32_t Apply(uint32_t p, const Tint& t) {
  return (Div255((p >> 24) * t.a) << 24) | (Div255(((p >> 16) & 0xFF) * t.r) << 16) |
         (Div255(((p >> 8) & 0xFF) * t.g) << 8) | Div255((p & 0xFF) * t.b);
}

// Bilinear sample at 16.16 fixed-point texel coordinates (already shifted by half a texel, so the
// integer part is the upper-left texel), clamped to the rows and columns [x0, x1] × [y0, y1].
inline uint32_t SampleBilinear(const uint32_t* pixels, int stride, int u, int v, int x0, int y0, int x1, int y1) {
  int iu = u >> 16, iv = v >> 16;
  uint32_t fu = static_cast<uint32_t>(u >> 8) & 0xFF, fv = static_cast<uint32_t>(v >> 8) & 0xFF;
  int ua = std::clamp(iu, x0, x1), ub = std::clamp(iu + 1, x0, x1);
  int va = std::clamp(iv, y0, y1), vb = std::clamp(iv + 1, y0, y1);
  const uint32_t* ra = pixels + static_cast<std::ptrdiff_t>(va) * stride;
  const uint32_t* rb = pixels + static_cast<std::ptrdiff_t>(vb) * stride;
  uint32_t p00 = ra[ua], p01 = ra[ub], p10 = rb[ua], p11 = rb[ub];
  if ((p00 | p01 | p10 | p11) == 0) return 0;
  return Mix(Mix(p00, p01, fu), Mix(p10, p11, fu), fv);
}

}  // namespace engine::pixels
