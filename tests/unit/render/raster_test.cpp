// The software rasterizer: blending and tint arithmetic, exact pixel coverage of rotated quads, and
// triangles that share edges without gaps or double blending.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/raster.h"

namespace engine::raster {
namespace {

struct Canvas {
  int w, h;
  std::vector<uint32_t> px;
  Canvas(int w_, int h_, uint32_t fill) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}
  Target target() { return {px.data(), w, w, h}; }
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Image SolidImage(int w, int h, uint32_t straight) {
  std::vector<uint32_t> s(static_cast<size_t>(w) * h, straight);
  Image img;
  pixels::Premultiply(s.data(), w, h, w, img);
  return img;
}

const IRect kAll{0, 0, 1 << 20, 1 << 20};

TEST(RasterTest, BlendTintAndClip) {
  Canvas c(8, 8, 0xFF000000u);
  // Half-transparent white tinted red over black, clipped to the left half.
  Image img = SolidImage(8, 8, 0x80FFFFFFu);
  Blit(c.target(), {0, 0, 4, 8}, img, {0, 0, 8, 8}, 0, 0, Tint::FromBytes(255, 0, 0, 255));
  EXPECT_EQ(c.at(1, 1), 0xFF800000u);
  EXPECT_EQ(c.at(5, 1), 0xFF000000u);
  // An opaque fill replaces; half alpha over grey mixes evenly.
  FillRect(c.target(), kAll, {0, 0, 8, 2}, Premultiplied(200, 100, 50, 255));
  EXPECT_EQ(c.at(7, 0), 0xFFC86432u);
  Canvas g(2, 2, 0xFF808080u);
  FillRect(g.target(), kAll, {0, 0, 2, 2}, Premultiplied(0, 0, 0, 128));
  EXPECT_EQ(g.at(0, 0), 0xFF404040u);
}

TEST(RasterTest, RotatedQuadCoversThePixelsWhoseCentresItContains) {
  // A 6 × 4 texture turned a quarter about (10, 10): it covers 4 columns and 6 rows.
  Image img = SolidImage(6, 4, 0xFF00FF00u);
  Affine2 toPixel{0, -1, 1, 0, 12, 7};  // texel (u, v) -> pixel (12 - v, 7 + u)
  Affine2 toTexel = toPixel.Inverse();
  Canvas c(24, 24, 0xFF000000u);
  FillTextured(c.target(), kAll, QuadRegion(toTexel, Rect(0, 0, 6, 4)), img, toTexel, {0, 0, 6, 4}, {});
  int covered = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      bool inside = x >= 8 && x < 12 && y >= 7 && y < 13;
      EXPECT_EQ(c.at(x, y) == 0xFF00FF00u, inside) << x << "," << y;
      covered += c.at(x, y) != 0xFF000000u;
    }
  EXPECT_EQ(covered, 24);
}

TEST(RasterTest, TriangleFanBlendsEveryPixelOnce) {
  // Eight triangles around (10.3, 9.7) tile the square [2, 18]²; a translucent fill must come out even.
  Canvas c(20, 20, 0xFF000000u);
  Vec2 mid{10.3f, 9.7f};
  Vec2 ring[8] = {{2, 2}, {10, 2}, {18, 2}, {18, 10}, {18, 18}, {10, 18}, {2, 18}, {2, 10}};
  uint32_t colour = Premultiplied(255, 255, 255, 100);
  for (int i = 0; i < 8; ++i) FillRegion(c.target(), kAll, TriangleRegion(mid, ring[i], ring[(i + 1) % 8]), colour);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      bool inside = x >= 2 && x < 18 && y >= 2 && y < 18;
      EXPECT_EQ(c.at(x, y), inside ? 0xFF646464u : 0xFF000000u) << x << "," << y;
    }
}

}  // namespace
}  // namespace engine::raster
