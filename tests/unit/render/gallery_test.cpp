// The gallery scene: headless, every atlas page, the widgets and the sample texts show; in a real
// window under Xvfb it looks the same as headless, and so does the game's home screen.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "game/demo/gallery_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

PixelBuffer RenderGallery(TestHarness& h) {
  EXPECT_TRUE(SceneManager::LoadScene("Gallery"));
  h.Step();
  h.Step();
  return Renderer::Get()->ReadPixels();
}

// Distinct colours (quantised) in a pixel box.
size_t Colours(const PixelBuffer& px, int x0, int y0, int x1, int y1) {
  std::set<uint32_t> seen;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      auto p = px.At(x, y);
      seen.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
    }
  return seen.size();
}

size_t Count(const PixelBuffer& px, int x0, int y0, int x1, int y1, bool (*pred)(PixelBuffer::RGBA)) {
  size_t n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += pred(px.At(x, y)) ? 1 : 0;
  return n;
}

PixelBuffer LoadPng(const std::string& path) {
  PixelBuffer out;
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return out;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!c) return out;
  out.width = c->w;
  out.height = c->h;
  out.argb.resize(static_cast<size_t>(c->w) * c->h);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&out.argb[static_cast<size_t>(y) * c->w], static_cast<Uint8*>(c->pixels) + y * c->pitch,
                static_cast<size_t>(c->w) * 4);
  SDL_FreeSurface(c);
  return out;
}

// Two pictures of the same size: 8 × 8 blocks whose average colour differs by more than filtering
// explains, and single pixels far apart in some channel (a seam, a missing line).
struct Difference {
  int badBlocks = 0, blocks = 0, pixels = 0;
};
Difference Compare(const PixelBuffer& a, const PixelBuffer& b) {
  Difference d;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      auto p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.r - q.r) > 64 || std::abs(p.g - q.g) > 64 || std::abs(p.b - q.b) > 64) ++d.pixels;
    }
  for (int by = 0; by + 8 <= a.height; by += 8)
    for (int bx = 0; bx + 8 <= a.width; bx += 8) {
      long sumA[3] = {0, 0, 0}, sumB[3] = {0, 0, 0};
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x) {
          auto p = a.At(x, y), q = b.At(x, y);
          sumA[0] += p.r; sumA[1] += p.g; sumA[2] += p.b;
          sumB[0] += q.r; sumB[1] += q.g; sumB[2] += q.b;
        }
      ++d.blocks;
      for (int k = 0; k < 3; ++k)
        if (std::abs(sumA[k] - sumB[k]) / 64 > 24) { ++d.badBlocks; break; }
    }
  return d;
}

class GalleryTest : public RenderFixture {};

TEST_F(GalleryTest, ShowsEveryAtlasTheWidgetsAndTheSampleTexts) {
  PixelBuffer px = RenderGallery(harness);
  EXPECT_TRUE(px.SavePng(std::string(AERO_TEST_BIN_DIR) + "/gallery_test.png"));
  // Design boxes (1080 × 1920) are halved on 540 × 960.
  struct Region {
    const char* what;
    int x0, y0, x1, y1;
    size_t minColours;
  } regions[] = {
      {"SidePlane page", 6, 68, 267, 282, 40},  {"UpPlane page", 273, 68, 534, 282, 40},
      {"UI page", 6, 315, 267, 529, 40},        {"Avatars page", 273, 315, 534, 529, 40},
      {"widgets", 6, 566, 534, 646, 30},        {"list rows", 12, 680, 528, 815, 12},
  };
  bool haveArt = SpriteAtlas::Load("SidePlane") && SpriteAtlas::Load("UI");
  for (const Region& r : regions) {
    if (!haveArt) break;
    EXPECT_GE(Colours(px, r.x0, r.y0, r.x1, r.y1), r.minColours) << r.what;
    EXPECT_EQ(Count(px, r.x0, r.y0, r.x1, r.y1,
                    [](PixelBuffer::RGBA p) { return p.r > 240 && p.g < 20 && p.b > 240; }),
              0u)
        << r.what << " shows a placeholder";
  }
  // The panel behind the widgets: its colour at an empty spot.
  EXPECT_TRUE(Near(px.At(400, 560), 0x2C, 0x3E, 0x5C, 12)) << Describe(px.At(400, 560));
  // Each sample line (46 units high from y = 1662 + 48·i) holds light ink.
  for (int i = 0; i < 5; ++i) {
    int y0 = (1662 + 48 * i) / 2, y1 = y0 + 23;
    EXPECT_GT(Count(px, 16, y0, 528, y1, [](PixelBuffer::RGBA p) { return p.r > 200 && p.g > 200 && p.b > 180; }),
              150u)
        << "sample line " << i;
  }
}

// Runs only inside the child process the next test starts under Xvfb: renders the gallery in a
// real window and writes what the window shows.
TEST(GalleryWindow, Child) {
  const char* out = std::getenv("AERO_WINDOW_SHOT");
  if (!out) GTEST_SKIP() << "the child half of GalleryTest.RealWindowUnderXvfbMatchesHeadless, which starts it under Xvfb";
  TestHarness h;
  Options o;
  o.width = 540;
  o.height = 960;
  std::string error;
  ASSERT_TRUE(Renderer::Install(o, error)) << error;
  ASSERT_TRUE(Renderer::Get()->windowed());
  // The test programs default to the window-less video driver; this half must draw into X.
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  PixelBuffer px = RenderGallery(h);
  EXPECT_EQ(px.width, 540);
  EXPECT_EQ(px.height, 960);
  EXPECT_TRUE(px.SavePng(out));
  World::Get().Reset();
  Renderer::Shutdown();
}

TEST_F(GalleryTest, RealWindowUnderXvfbMatchesHeadless) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  PixelBuffer headless = RenderGallery(harness);
  fs::path shot = fs::temp_directory_path() / ("aero_window_" + std::to_string(::getpid()) + ".png");
  std::string self = fs::read_symlink("/proc/self/exe").string();
  // The system's display libraries keep allocations of their own until exit: no leak check there.
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 AERO_WINDOW_SHOT='" + shot.string() + "' xvfb-run -a -s '-screen 0 1280x1024x24' env SDL_VIDEODRIVER=x11 " +
                    AERO_TEST_EMULATOR " '" + self + "' --gtest_filter=GalleryWindow.Child > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  PixelBuffer window = LoadPng(shot);
  fs::remove(shot);
  ASSERT_EQ(window.width, headless.width);
  ASSERT_EQ(window.height, headless.height);
  Difference d = Compare(window, headless);
  EXPECT_LT(d.badBlocks, d.blocks / 100) << d.badBlocks << " of " << d.blocks << " blocks differ";
}

// The home screen of a new game at both phone sizes, played by the game itself in a real window under
// Xvfb and headless on the same fixed clock: the window shows what the screenshot shows, down to single
// pixels (the ground's tiles meet without seams).
TEST(HomeWindow, RealWindowUnderXvfbMatchesHeadless) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path dir = fs::temp_directory_path() / ("aero_home_window_" + std::to_string(::getpid()));
  for (const char* size : {"540x960", "1080x1920"}) {
    SCOPED_TRACE(size);
    fs::remove_all(dir);
    fs::create_directories(dir / "headless");
    fs::create_directories(dir / "window");
    auto run = [&](const std::string& mode, const std::string& prefix) {
      std::string shot = (dir / (mode + ".png")).string();
      std::string cmd = prefix + AERO_TEST_EMULATOR " '" + AERO_GAME_BINARY + "' " + (mode == "headless" ? "--headless " : "") +
                        "--dt 0.0166667 --frames 40 --now 1767225600 --lang en --size " + size + " --data-dir '" +
                        (dir / mode).string() + "' --screenshot '" + shot + "' > '" + (dir / (mode + ".out")).string() +
                        "' 2>&1";
      EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
      return LoadPng(shot);
    };
    PixelBuffer headless = run("headless", "");
    // A screen taller than the window, so that the window opens at the size asked for. The system's
    // display libraries keep allocations of their own until exit: no leak check there.
    PixelBuffer window = run("window", "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1200x2000x24' "
                                       "env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ");
    ASSERT_GT(headless.width, 0);
    ASSERT_EQ(window.width, headless.width);
    ASSERT_EQ(window.height, headless.height);
    Difference d = Compare(window, headless);
    EXPECT_LT(d.badBlocks, d.blocks / 100) << d.badBlocks << " of " << d.blocks << " blocks differ";
    EXPECT_LT(d.pixels, headless.width * headless.height / 1000) << d.pixels << " pixels differ";
    std::printf("%s: %d pixels differ, %d of %d blocks\n", size, d.pixels, d.badBlocks, d.blocks);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::testing
