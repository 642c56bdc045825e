// Pixel caches beside images: the mapped pixels equal the decoded ones, a sprite draws the same from
// a cache as from its PNG, and a cache that no longer matches its image is ignored.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/render/camera.h"
#include "engine/render/pixel_cache.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_pixels.h"
#include "engine/resources.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own holding one small PNG, writes or spoils the cache or index
// beside it, and checks what loading then gives. Mapped pixels are compared word by word with an
// ordinary decode. Draw renders the same image through a real frame, so a cached and a decoded run
// can be compared as finished pictures. SetUp brings up the renderer before the files, and
// TearDown shuts it down before the folder goes.
class PixelCacheTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("aero_pixel_cache_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    png = (dir / "Art.png").string();
    SavePng(255, 0, 0);
  }
  void TearDown() override {
    RenderFixture::TearDown();
    fs::remove_all(dir);
  }
  // 64 × 32: the left half opaque in the colour, the right half half-transparent blue, the last two
  // columns and the top row transparent.
  void SavePng(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    // The right part spans x = 32 to 61 and both start at y = 1, so columns 62 and 63 and row 0
    // keep the zero pixels of a new surface. SDL_FillRect writes without blending, so alpha 128 is
    // stored as given.
    SDL_Rect left{0, 1, 32, 31}, right{32, 1, 30, 31};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, r, g, b, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 20, 60, 250, 128));
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);
  }
  PixelBuffer Draw() {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    // Half the view height: 9.6 units over 960 pixels make 100 pixels per unit.
    camObj->AddComponent<Camera>()->orthographicSize = 4.8f;
    GameObject* g = GameObject::Create("Art");
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::FromTexture(Texture::Load(png));
    g->transform()->SetLocalScale({3, 3, 1});
    g->transform()->SetLocalEulerAngles({0, 0, 30});  // rotated: resampled and turned copies too
    PixelBuffer px = Frame();
    // Clears the camera and sprite, so that a second Draw in the same test starts from an empty
    // world.
    World::Get().Reset();
    return px;
  }
  fs::path dir;
  std::string png;
};

TEST_F(PixelCacheTest, MappedPixelsEqualTheDecodedOnesAndDrawTheSame) {
  std::string error;
  ASSERT_TRUE(pixelcache::Write(png, error)) << error;
  auto map = pixelcache::Map(png);
  ASSERT_TRUE(map);
  ASSERT_EQ(map->width(), 64);
  ASSERT_EQ(map->height(), 32);
  SDL_Surface* loaded = IMG_Load(png.c_str());
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  pixels::Image pre;
  // SDL counts the pitch in bytes, while the row step here is in 32-bit pixels, hence the division
  // by 4.
  pixels::Premultiply(static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4, pre);
  for (int y = 0; y < 32; ++y) {
    // Surface rows are stepped by pitch, which may include padding; the mapped rows follow each
    // other at exactly 64 pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(map->straight()[y * 64 + x], row[x]) << x << "," << y;
      ASSERT_EQ(map->premultiplied()[y * 64 + x], pre.Row(y)[x]) << x << "," << y;
    }
    EXPECT_EQ(map->rowBegin()[y], pre.rowBegin[static_cast<size_t>(y)]);
    EXPECT_EQ(map->rowEnd()[y], pre.rowEnd[static_cast<size_t>(y)]);
  }
  SDL_FreeSurface(argb);
  // The test lets go of its mapping before Draw uses the cache and before the file is removed.
  map.reset();

  PixelBuffer cached = Draw();
  EXPECT_TRUE(Near(cached.At(250, 480), 255, 0, 0)) << Describe(cached.At(250, 480));
  // Without the cache file the second Draw has only the PNG to read, so the two buffers come from
  // different paths.
  fs::remove(pixelcache::CachePathFor(png));
  PixelBuffer decoded = Draw();
  ASSERT_EQ(cached.argb.size(), decoded.argb.size());
  size_t differing = 0;
  // Adds up the mismatches to report one number, not a failure for each of up to 518400 pixels.
  for (size_t i = 0; i < cached.argb.size(); ++i) differing += cached.argb[i] != decoded.argb[i];
  EXPECT_EQ(differing, 0u);
}

TEST_F(PixelCacheTest, CacheOfAnOlderImageOrOfAnotherFormatIsIgnored) {
  std::string error;
  ASSERT_TRUE(pixelcache::Write(png, error)) << error;
  std::string cacheFile = pixelcache::CachePathFor(png);
  EXPECT_EQ(cacheFile, (dir / "Art.rgba").string());
  // The image is redrawn green after its cache was written: the cache no longer matches it.
  fs::last_write_time(png, fs::last_write_time(png) + std::chrono::seconds(2));
  SavePng(0, 255, 0);
  // Saving stamps the file with the current time, which may be very close to that of the first
  // save. Moving it 5 seconds on makes the difference certain even where file times are coarse.
  fs::last_write_time(png, fs::last_write_time(png) + std::chrono::seconds(5));
  EXPECT_EQ(pixelcache::Map(png), nullptr);
  PixelBuffer px = Draw();
  EXPECT_TRUE(Near(px.At(250, 480), 0, 255, 0)) << Describe(px.At(250, 480));
  // A truncated or foreign file is no cache.
  ASSERT_TRUE(pixelcache::Write(png, error)) << error;
  // The fresh cache must map first, so that the refusals below can only come from the damage done
  // to it.
  ASSERT_TRUE(pixelcache::Map(png));
  fs::resize_file(cacheFile, fs::file_size(cacheFile) - 4);
  EXPECT_EQ(pixelcache::Map(png), nullptr);
  // The temporary stream closes at the end of the statement, so the text is in the file before Map
  // looks.
  std::ofstream(cacheFile, std::ios::trunc) << "not pixels";
  EXPECT_EQ(pixelcache::Map(png), nullptr);
  EXPECT_FALSE(pixelcache::Write((dir / "Missing.png").string(), error));
}

TEST_F(PixelCacheTest, AtlasIndexIsReadAgainWhenItsFileChanges) {
  // The asset roots are global state, so the old list is kept and put back at the end.
  auto saved = Resources::AssetRoots();
  fs::create_directories(dir / "Resources");
  fs::copy_file(png, dir / "Resources/Art.png");
  Resources::SetAssetRoots({dir.string()});
  fs::path index = dir / "Resources/Art.atlas.json";
  std::ofstream(index) << R"({"sprites":{"a":{"x":0,"y":0,"w":8,"h":8}}})";
  ASSERT_TRUE(SpriteAtlas::Load("Art"));
  EXPECT_TRUE(SpriteAtlas::Load("Art")->GetSprite("a"));  // freed in between: from the kept parse
  // The new index is longer than the old one, so the two differ in size even if both writes get
  // the same time stamp.
  std::ofstream(index, std::ios::trunc) << R"({"sprites":{"b":{"x":0,"y":0,"w":16,"h":8},"c":{"x":16,"y":0,"w":8,"h":8}}})";
  auto atlas = SpriteAtlas::Load("Art");
  ASSERT_TRUE(atlas);
  // The new index replaces the old one and is not merged into it: a sprite it no longer names is
  // gone.
  EXPECT_EQ(atlas->GetSprite("a"), nullptr);
  ASSERT_TRUE(atlas->GetSprite("b"));
  EXPECT_EQ(atlas->GetSprite("b")->rect(), Rect(0, 0, 16, 8));
  Resources::SetAssetRoots(saved);
}

}  // namespace
}  // namespace engine::testing
