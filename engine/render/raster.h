// The software rasterizer behind the headless renderer: draws straight into an ARGB8888 surface.
// Pictures are premultiplied; blending is "source over". A pixel is covered when its centre lies in
// the shape (left and top edges in, right and bottom edges out, so neighbouring shapes never
// overlap). Textured shapes sample bilinearly, clamped to the edges of their source part.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/texture_pixels.h"

namespace engine::raster {

using pixels::Image;
using pixels::IRect;
using pixels::Tint;

struct Target {
  uint32_t* pixels = nullptr;
  int stride = 0;  // pixels per row
  int width = 0, height = 0;
};

// a·x + b·y + c > 0 at pixel centres, or ≥ 0 when inclusive.
struct HalfPlane {
  float a = 0, b = 0, c = 0;
  bool inclusive = true;
};

// A convex shape: up to four half-planes and a bounding box in pixels.
struct Region {
  HalfPlane planes[4];
  int count = 0;
  IRect bounds;
};

// The quad that `toTexel` (pixel → texel) maps onto the texel rectangle `part`.
Region QuadRegion(const Affine2& toTexel, const Rect& part);
// A triangle in pixels (either winding).
Region TriangleRegion(Vec2 p0, Vec2 p1, Vec2 p2);
// The mapping pixel → texel that sends the pixel points p[i] to the texel points uv[i] (false when
// the triangle is degenerate).
bool TriangleMapping(const Vec2 p[3], const Vec2 uv[3], Affine2& toTexel);

// Premultiplied colour of straight colour bytes.
uint32_t Premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

void Clear(const Target& t, uint32_t argb);
void FillRect(const Target& t, const IRect& clip, const IRect& rect, uint32_t premultiplied);
void FillRegion(const Target& t, const IRect& clip, const Region& region, uint32_t premultiplied);
// One-to-one copy of `src` of the image with its top-left corner at (dx, dy).
void Blit(const Target& t, const IRect& clip, const Image& image, const IRect& src, int dx, int dy, const Tint& tint);
// The region filled from the image through `toTexel`, sampling within `part` (texel columns and rows).
void FillTextured(const Target& t, const IRect& clip, const Region& region, const Image& image,
                  const Affine2& toTexel, const IRect& part, const Tint& tint);

// The ways Blit, FillRect and FillRegion blend a row: the portable one and the vector units of this
// processor (AVX2 is chosen at run time where the processor has it). Every path gives exactly the
// portable result; the fastest one available is used unless a test or a benchmark picks another.
enum class Path { Scalar, Sse2, Avx2, Neon };
std::vector<Path> AvailablePaths();
void UsePath(Path path);
Path CurrentPath();
const char* PathName(Path path);

}  // namespace engine::raster
