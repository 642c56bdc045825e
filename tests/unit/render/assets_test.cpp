// Textures and atlases: sharing and freeing, the atlas index, the late-binding request hook, and
// the magenta placeholder for art that is missing.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Builds a small asset root on disk for each test: a good atlas, one whose image file does not
// exist and one whose JSON is cut off. The base fixture is set up first and torn down after the
// hook and the roots are reset, so the renderer is there for as long as the assets are in use.
class AssetsTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // The process id keeps test processes running side by side apart. Tests within one process
    // share this path, which is why TearDown deletes it.
    dir = fs::temp_directory_path() / ("aero_render_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Resources");
    savedRoots = Resources::AssetRoots();
    Resources::SetAssetRoots({dir.string()});
    // A 64 × 32 image: left half red, right half blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 32, 32}, right{32, 0, 32, 32};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    IMG_SavePNG(s, (dir / "Resources/Test.png").c_str());
    SDL_FreeSurface(s);
    std::ofstream(dir / "Resources/Test.atlas.json")
        << R"({"image":"Test.png","width":64,"height":32,"sprites":{)"
           R"("red":{"x":0,"y":0,"w":32,"h":32,"px":0.5,"py":0,"border":[4,5,6,7]},)"
           R"("blue":{"x":32,"y":0,"w":32,"h":32,"px":0.5,"py":0.5}}})";
    std::ofstream(dir / "Resources/NoImage.atlas.json")
        << R"({"image":"Gone.png","sprites":{"ghost":{"x":0,"y":0,"w":50,"h":50,"px":0.5,"py":0.5}}})";
    std::ofstream(dir / "Resources/Broken.atlas.json") << R"({"image":"Test.png","sprites":{"a":)";
  }
  void TearDown() override {
    // A test's hook captures that test's local variables by reference, so it must not stay
    // installed once the test body has returned.
    SpriteAtlas::SetRequestHook(nullptr);
    Resources::SetAssetRoots(savedRoots);
    RenderFixture::TearDown();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::vector<std::string> savedRoots;
};

TEST_F(AssetsTest, TexturesAreSharedAndFreedWithTheirLastHolder) {
  std::string file = (dir / "Resources/Test.png").string();
  // The counts are compared with a starting value, so textures held elsewhere do not disturb the
  // test.
  size_t before = Texture::CachedFileCount();
  auto a = Texture::Load(file);
  auto b = Texture::Load(file);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->width(), 64);
  EXPECT_EQ(Texture::CachedFileCount(), before + 1);
  // Taken while a and b share one texture: dropping a leaves the count alone, and dropping b
  // lowers it by one.
  size_t live = Texture::LiveCount();
  a.reset();
  EXPECT_EQ(Texture::LiveCount(), live) << "still held";
  b.reset();
  EXPECT_EQ(Texture::LiveCount(), live - 1);
  EXPECT_EQ(Texture::CachedFileCount(), before);
  auto c = Texture::Load(file);  // loaded again after being freed
  EXPECT_EQ(c->width(), 64);
}

TEST_F(AssetsTest, AtlasIndexGivesNamedSpritesAndIsLoadedOnce) {
  SpriteAtlas::Ptr atlas = SpriteAtlas::Load("Test");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(SpriteAtlas::Load("Test"), atlas);
  EXPECT_EQ(atlas->spriteCount(), 2u);
  SpritePtr red = atlas->GetSprite("red");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->rect(), Rect(0, 0, 32, 32));
  EXPECT_EQ(red->pivot(), Vec2(0.5f, 0));
  // Stored [left, top, right, bottom].
  EXPECT_EQ(red->border().left, 4);
  EXPECT_EQ(red->border().top, 5);
  EXPECT_EQ(red->border().right, 6);
  EXPECT_EQ(red->border().bottom, 7);
  EXPECT_EQ(atlas->GetSprite("red"), red) << "one sprite object per name";
  EXPECT_EQ(atlas->GetSprite("green"), nullptr);
  // Both sprites are cut from one image, so they share a single texture object.
  EXPECT_EQ(red->texture(), atlas->GetSprite("blue")->texture());
  // The names come back as blue, red although the index lists red first, so callers do not get the
  // file's order.
  EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"blue", "red"}));
  // Freed with its last holder.
  std::weak_ptr<SpriteAtlas> weak = atlas;
  atlas.reset();
  red.reset();
  // Whatever lets a second Load find the atlas must not own it, or the weak pointer would still be
  // alive here.
  EXPECT_TRUE(weak.expired());
  // Loaded only looks up: the index file is still on disk, and Load would read it again.
  EXPECT_EQ(SpriteAtlas::Loaded("Test"), nullptr);
}

TEST_F(AssetsTest, RequestHookSuppliesAtlasesThatAreNotLoaded) {
  std::vector<std::string> asked;
  // Keeps the hook's completion so that the test can answer later, as an asynchronous loader
  // would.
  SpriteAtlas::Completion pending;
  SpriteAtlas::SetRequestHook([&](const std::string& tag, SpriteAtlas::Completion done) {
    asked.push_back(tag);
    pending = std::move(done);  // answers later
  });
  SpriteAtlas::Ptr got;
  SpriteAtlas::Request("Test", [&](SpriteAtlas::Ptr a) { got = std::move(a); });
  EXPECT_EQ(asked, std::vector<std::string>{"Test"});
  EXPECT_FALSE(got);
  // Running the stored completion finishes the request, and only now does the waiting callback
  // receive its atlas.
  pending(SpriteAtlas::LoadFile((dir / "Resources/Test.atlas.json").string(), "Test"));
  ASSERT_TRUE(got);
  // Loaded now: answered at once, the hook is not asked again.
  SpriteAtlas::Ptr again;
  SpriteAtlas::Request("Test", [&](SpriteAtlas::Ptr a) { again = std::move(a); });
  EXPECT_EQ(again, got);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(AssetsTest, MissingArtIsLoggedAndDrawnAsMagenta) {
  LogCapture log;
  EXPECT_EQ(SpriteAtlas::Load("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere.atlas.json"));
  EXPECT_EQ(SpriteAtlas::Load("Broken"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.atlas.json"));
  // A missing or broken index gives no atlas at all, but a missing image still gives one, with its
  // sprites as placeholders, so layouts keep their sizes.
  SpriteAtlas::Ptr noImage = SpriteAtlas::Load("NoImage");
  ASSERT_TRUE(noImage);
  EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "Resources/Gone.png").string()));
  SpritePtr ghost = noImage->GetSprite("ghost");
  ASSERT_TRUE(ghost && ghost->isPlaceholder());
  // Drawn at its intended size (50 × 50 pixels at 100 per unit: half a unit) in magenta.
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  // This is half the visible height: 9.6 units over a frame 960 pixels high makes 100 screen
  // pixels per unit.
  camObj->AddComponent<Camera>()->orthographicSize = 4.8f;
  GameObject* g = GameObject::Create("Ghost");
  g->AddComponent<SpriteRenderer>()->sprite = ghost;
  PixelBuffer px = Frame();
  // Half a unit is 50 screen pixels, centred on x = 270, so the square runs from 245 to 295. The
  // centre and x = 292 lie inside it and x = 300 outside, which checks the size as well as the
  // colour.
  EXPECT_TRUE(Near(px.At(270, 480), 255, 0, 255)) << Describe(px.At(270, 480));
  EXPECT_TRUE(Near(px.At(292, 480), 255, 0, 255)) << Describe(px.At(292, 480));
  EXPECT_FALSE(Near(px.At(300, 480), 255, 0, 255));
}

}  // namespace
}  // namespace engine::testing
