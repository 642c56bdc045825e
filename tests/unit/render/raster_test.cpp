// The software rasterizer: blending and tint arithmetic, exact pixel coverage of rotated quads,
// triangles that share edges without gaps or double blending, and resampled copies of texture parts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/raster.h"
#include "engine/render/texture_pixels.h"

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

// Sprite-like straight pixels: rows with transparent margins, opaque middles and soft edges.
std::vector<uint32_t> SpritePixels(int w, int h, std::mt19937& rng) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    int b = static_cast<int>(rng() % (w / 2 + 1)), e = w - static_cast<int>(rng() % (w / 2 + 1));
    for (int x = b; x < e; ++x) {
      uint32_t kind = rng() % 8, rgb = rng() & 0xFFFFFFu;
      uint32_t a = kind < 4 ? 255 : kind < 6 ? rng() % 256 : 0;
      px[static_cast<size_t>(y) * w + x] = (a << 24) | rgb;
    }
  }
  return px;
}

TEST(RasterTest, EveryBlendPathMatchesThePortableOne) {
  // Random sprites, targets, clips and tints: each vector path must give the portable path's bytes.
  const Tint tints[] = {{},
                        Tint::FromBytes(255, 255, 255, 128),
                        Tint::FromBytes(255, 0, 0, 255),
                        Tint::FromBytes(30, 200, 90, 200),
                        Tint::FromBytes(255, 255, 255, 1)};
  std::mt19937 rng(7);
  const Path best = CurrentPath();
  for (Path path : AvailablePaths()) {
    if (path == Path::Scalar) continue;
    SCOPED_TRACE(PathName(path));
    for (int round = 0; round < 60; ++round) {
      int w = 1 + static_cast<int>(rng() % 70), h = 1 + static_cast<int>(rng() % 12);
      Image img;
      std::vector<uint32_t> straight = SpritePixels(w, h, rng);
      pixels::Premultiply(straight.data(), w, h, w, img);
      Canvas a(80, 16, 0), b(80, 16, 0);
      for (uint32_t& p : a.px) p = rng();
      b.px = a.px;
      IRect clip{static_cast<int>(rng() % 8), 0, 80 - static_cast<int>(rng() % 8), 16};
      int dx = static_cast<int>(rng() % 30) - 10, dy = static_cast<int>(rng() % 10) - 3;
      IRect src{static_cast<int>(rng() % 3), 0, w, h};
      const Tint& tint = tints[round % std::size(tints)];
      UsePath(Path::Scalar);
      Blit(a.target(), clip, img, src, dx, dy, tint);
      UsePath(path);
      Blit(b.target(), clip, img, src, dx, dy, tint);
      ASSERT_EQ(a.px, b.px) << "round " << round << " sprite " << w << "x" << h;
    }
    // Every row width up to two vectors and a bit, at every target and source alignment: the
    // kernels' last partial vector must blend its pixels and leave the ones past the row alone.
    for (int w = 1; w <= 17; ++w)
      for (int off = 0; off < 8; ++off) {
        // Rows of opaque, soft and mixed pixels, none transparent at either end (so the row span
        // is the whole width), with source pixels on both sides of the part.
        const int iw = w + 16, so = (off * 5) % 8;
        std::vector<uint32_t> straight(static_cast<size_t>(iw) * 3);
        for (int x = 0; x < iw; ++x) {
          uint32_t rgb = rng() & 0xFFFFFFu, soft = 1 + rng() % 254;
          straight[x] = 0xFF000000u | rgb;
          straight[iw + x] = (soft << 24) | rgb;
          uint32_t mixed = x == so || x == so + w - 1 ? 255 : (x % 3 == 0 ? 0 : x % 3 == 1 ? 255 : soft);
          straight[2 * iw + x] = (mixed << 24) | rgb;
        }
        Image img;
        pixels::Premultiply(straight.data(), iw, 3, iw, img);
        Canvas a(32, 3, 0), b(32, 3, 0);
        for (uint32_t& p : a.px) p = rng();
        b.px = a.px;
        const Tint& tint = tints[(w + off) % std::size(tints)];
        UsePath(Path::Scalar);
        Blit(a.target(), kAll, img, {so, 0, so + w, 3}, off, 0, tint);
        UsePath(path);
        Blit(b.target(), kAll, img, {so, 0, so + w, 3}, off, 0, tint);
        ASSERT_EQ(a.px, b.px) << "width " << w << " at " << off << " from " << so;
      }
  }
  UsePath(best);
  EXPECT_EQ(CurrentPath(), AvailablePaths().back());
}

// The comparisons of the paths pass vacuously without a vector path: the processors we ship for
// have one (SSE2 on every x86-64, NEON on every 64-bit ARM), and the build must keep it.
TEST(RasterTest, TheProcessorsVectorPathIsBuilt) {
  auto paths = AvailablePaths();
#if defined(__x86_64__)
  EXPECT_NE(std::find(paths.begin(), paths.end(), Path::Sse2), paths.end());
#elif defined(__aarch64__)
  EXPECT_NE(std::find(paths.begin(), paths.end(), Path::Neon), paths.end());
#else
  GTEST_SKIP() << "no vector path is expected on this processor";
#endif
}

TEST(RasterTest, EveryFillPathMatchesThePortableOne) {
  // Random colours (opaque, clear, in between), triangles, rectangles and clips over random targets.
  std::mt19937 rng(11);
  auto coord = [&](int range) { return static_cast<float>(rng() % (range * 8)) / 8.f - 4.f; };
  const Path best = CurrentPath();
  for (Path path : AvailablePaths()) {
    if (path == Path::Scalar) continue;
    SCOPED_TRACE(PathName(path));
    for (int round = 0; round < 80; ++round) {
      uint8_t alpha = round % 5 == 0 ? 255 : round % 7 == 0 ? 1 : static_cast<uint8_t>(rng());
      uint32_t colour = Premultiplied(static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                      static_cast<uint8_t>(rng()), alpha);
      Canvas a(72, 20, 0), b(72, 20, 0);
      for (uint32_t& p : a.px) p = Premultiplied(static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                                 static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()));
      b.px = a.px;
      IRect clip{static_cast<int>(rng() % 9), static_cast<int>(rng() % 3), 72 - static_cast<int>(rng() % 9), 20};
      Region tri = TriangleRegion({coord(76), coord(24)}, {coord(76), coord(24)}, {coord(76), coord(24)});
      int x0 = static_cast<int>(rng() % 80) - 4, y0 = static_cast<int>(rng() % 24) - 2;
      IRect rect{x0, y0, x0 + static_cast<int>(rng() % 40), y0 + static_cast<int>(rng() % 12)};
      for (Canvas* c : {&a, &b}) {
        UsePath(c == &a ? Path::Scalar : path);
        FillRegion(c->target(), clip, tri, colour);
        FillRect(c->target(), clip, rect, colour);
      }
      ASSERT_EQ(a.px, b.px) << "round " << round << " colour " << std::hex << colour;
    }
    // Every row width up to two vectors and a bit at every alignment, as for the blits.
    for (int w = 1; w <= 17; ++w)
      for (int off = 0; off < 8; ++off) {
        uint32_t colour = Premultiplied(static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                        static_cast<uint8_t>(rng()), static_cast<uint8_t>(1 + rng() % 254));
        Canvas a(32, 2, 0), b(32, 2, 0);
        for (uint32_t& p : a.px) p = rng();
        b.px = a.px;
        for (Canvas* c : {&a, &b}) {
          UsePath(c == &a ? Path::Scalar : path);
          FillRect(c->target(), kAll, {off, 0, off + w, 2}, colour);
        }
        ASSERT_EQ(a.px, b.px) << "width " << w << " at " << off << " colour " << std::hex << colour;
      }
  }
  UsePath(best);
}

// A texture of the given straight ARGB pixels, registered for the rasterizer.
class RegisteredTexture {
 public:
  RegisteredTexture(int w, int h, const std::vector<uint32_t>& straight) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch, straight.data() + y * w, size_t(w) * 4);
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    texture_ = SDL_CreateTextureFromSurface(renderer_, surface_);
    pixels::Register(texture_, surface_);
  }
  ~RegisteredTexture() {
    pixels::Forget(texture_);
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
    SDL_FreeSurface(surface_);
  }
  SDL_Texture* get() const { return texture_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

std::vector<uint32_t> NoisePixels(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (uint32_t& p : px) p = rng() % 5 == 0 ? 0 : rng();  // some fully transparent texels
  return px;
}

TEST(RasterTest, ResampledCopiesBlendOnlyTheirPart) {
  // A 40 × 30 part at (7, 5) of a noisy 64 × 48 atlas, and the same part as a texture of its own:
  // every copy of the part must come out the same from both (no texel outside the part bleeds in).
  const int W = 64, H = 48, x0 = 7, y0 = 5, pw = 40, ph = 30;
  std::vector<uint32_t> atlas = NoisePixels(W, H, 11), part;
  for (int y = 0; y < ph; ++y)
    part.insert(part.end(), atlas.begin() + (y0 + y) * W + x0, atlas.begin() + (y0 + y) * W + x0 + pw);
  RegisteredTexture big(W, H, atlas), own(pw, ph, part);
  struct Case {
    int w, h;
    bool flipX, flipY;
  } cases[] = {{40, 30, false, false}, {40, 30, true, false}, {40, 30, false, true}, {97, 71, false, false},
               {13, 9, true, true},    {1, 1, false, false},  {160, 30, true, false}, {40, 7, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : ""));
    const Image* a = pixels::Resampled(big.get(), {x0, y0, x0 + pw, y0 + ph}, c.w, c.h, c.flipX, c.flipY);
    const Image* b = pixels::Resampled(own.get(), {0, 0, pw, ph}, c.w, c.h, c.flipX, c.flipY);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width, c.w);
    EXPECT_EQ(a->height, c.h);
    EXPECT_EQ(a->argb, b->argb);
    EXPECT_EQ(a->rowBegin, b->rowBegin);
    EXPECT_EQ(a->rowEnd, b->rowEnd);
  }
  // At its own size the copy is the part itself, mirrored when asked.
  const Image* premultiplied = pixels::Premultiplied(own.get());
  const Image* same = pixels::Resampled(own.get(), {0, 0, pw, ph}, pw, ph, false, false);
  const Image* mirrored = pixels::Resampled(own.get(), {0, 0, pw, ph}, pw, ph, true, false);
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) {
      ASSERT_EQ(same->Row(y)[x], premultiplied->Row(y)[x]) << x << "," << y;
      ASSERT_EQ(mirrored->Row(y)[x], premultiplied->Row(y)[pw - 1 - x]) << x << "," << y;
    }
}

TEST(RasterTest, ResampledUniformColourStaysExact) {
  // Weights always add up to the whole: a uniform part keeps its colour at any size.
  for (uint32_t colour : {0xFFFFFFFFu, 0xFF1E90C8u, 0x80402010u}) {
    RegisteredTexture t(9, 7, std::vector<uint32_t>(63, colour));
    uint32_t expected = pixels::Premultiplied(t.get())->Row(0)[0];
    for (auto [w, h] : {std::pair{31, 23}, std::pair{4, 3}, std::pair{9, 50}}) {
      const Image* copy = pixels::Resampled(t.get(), {0, 0, 9, 7}, w, h, false, false);
      ASSERT_TRUE(copy);
      for (uint32_t p : copy->argb) ASSERT_EQ(p, expected) << std::hex << colour << " at " << w << "x" << h;
    }
  }
}

}  // namespace
}  // namespace engine::raster
