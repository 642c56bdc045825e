// The gallery scene drawn headless: every atlas page, the widgets and the sample texts show.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/gallery/gallery_scene.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

class GalleryTest : public RenderFixture {};

TEST_F(GalleryTest, DrawsTheGallery) {
  ASSERT_TRUE(SceneManager::LoadScene("Gallery"));
  harness.Step();
  PixelBuffer px = Frame();
  std::string out = std::string(AERO_TEST_BIN_DIR) + "/gallery_test.png";
  EXPECT_TRUE(px.SavePng(out));
}

}  // namespace
}  // namespace engine::testing
