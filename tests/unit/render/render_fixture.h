// A headless renderer over a manual-clock world, with helpers for solid-colour textures and pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/screen.h"
#include "tests/support/test_harness.h"
#include "engine/ui/canvas.h"

namespace engine::testing {

// Installs a headless 540 × 960 renderer for each test and takes it down afterwards. Tests build
// objects, call Frame to step the harness and read the pixels, then compare them within a
// tolerance.
class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Options o;
    o.headless = true;
    o.width = 540;
    o.height = 960;
    std::string error;
    ASSERT_TRUE(Renderer::Install(o, error)) << error;
  }
  void TearDown() override {
    // The world is emptied while the renderer still exists, and the static screen size is restored
    // for the next test.
    World::Get().Reset();
    Renderer::Shutdown();
    Screen::SetSize(540, 960);
  }
  // Runs one frame (the renderer draws in it) and reads the pixels.
  PixelBuffer Frame() {
    harness.Step();
    return Renderer::Get()->ReadPixels();
  }
  static std::shared_ptr<Texture> Solid(unsigned rgb, int w = 100, int h = 100, unsigned char alpha = 255) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      // 0xFF8000 gives the bytes 255, 128, 0; alpha is stored beside them without scaling the
      // colour.
      px[i] = (rgb >> 16) & 0xff;
      px[i + 1] = (rgb >> 8) & 0xff;
      px[i + 2] = rgb & 0xff;
      px[i + 3] = alpha;
    }
    return Texture::FromRGBA(px.data(), w, h);
  }
  static Canvas* MakeCanvas() {
    GameObject* g = CreateUIObject("Canvas");
    return g->AddComponent<Canvas>();
  }
  TestHarness harness;
};

// Alpha is not compared, and the bound is inclusive: at the default 6, a channel of 249 matches
// 255 but 248 does not.
inline bool Near(PixelBuffer::RGBA p, int r, int g, int b, int tol = 6) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

inline std::string Describe(PixelBuffer::RGBA p) {
  std::string s = "(";
  s.append(std::to_string(p.r)).append(",").append(std::to_string(p.g)).append(",");
  return s.append(std::to_string(p.b)).append(")");
}

}  // namespace engine::testing
