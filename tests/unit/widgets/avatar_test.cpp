// Atlases by sprite name, the late atlas request handler, and avatars from the atlas or downloaded
// from a server on loopback.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/test_harness.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/json.h"
#include "game/widgets/atlas.h"
#include "game/widgets/avatar_manager.h"
#include "tests/support/loopback_server.h"

namespace {

using game::AvatarManager;
using game::JToken;
using testing_support::LoopbackServer;
using testing_support::PumpUntil;

// Drives the avatar cache and the sprite atlas against a loopback web server that serves a real
// PNG and counts how often it is asked. The fixture empties the manager's static caches before and
// after each test, and registers its routes before the server starts. Downloads are answered while
// harness frames are stepped, so the tests pump frames until a callback or a cache entry appears.
// The hit count then tells a cached answer from a new download, and sprite pointers tell which
// sprite was delivered.
class AvatarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    AvatarManager::ResetForTests();
    auto png = engine::Resources::ReadFile(AERO_TEST_BIN_DIR "/../assets/Resources/UI.png");
    ASSERT_TRUE(png.has_value());
    image = *png;
    // Every name under /img/ returns the same bytes, so a test can make up new URLs, each with its
    // own cache entry. Only this route raises `hits`; the two failing routes below leave it alone.
    server.server().Get(R"(/img/(\w+)\.png)", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(image, "image/png");
    });
    // No status is set, so this goes out as a success with a body that cannot be decoded. It
    // covers the failure after the transfer, where /gone.png covers the failing status.
    server.server().Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not an image</html>", "text/html");
    });
    server.server().Get("/gone.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Start();
  }
  void TearDown() override {
    // The manager and the world are reset while the server still runs, so the server goes last.
    AvatarManager::ResetForTests();
    engine::World::Get().Reset();
    server.Stop();
  }
  // Requests `url` and waits for the answer; returns the delivered sprite.
  engine::SpritePtr Fetch(const std::string& url, bool keep) {
    bool done = false;
    engine::SpritePtr got;
    AvatarManager::GetAvatar(JToken::Create(url), [&](engine::SpritePtr s) { got = s; done = true; }, keep);
    EXPECT_TRUE(PumpUntil([&] { return done; }, [&] { h.Step(0.01f); }));
    return got;
  }
  engine::SpritePtr Default() { return game::Atlas::Load("Avatars")->GetSprite("0"); }

  engine::TestHarness h;
  LoopbackServer server;
  std::string image;
  // Atomic because httplib runs the handlers on its own threads while the test thread reads the
  // count.
  std::atomic<int> hits{0};
};

TEST_F(AvatarTest, NumbersComeFromTheAtlasAtOnce) {
  // `missing` starts as the default sprite, so the null check below proves that the callback
  // delivered null and did not just leave the variable alone.
  engine::SpritePtr three, missing = Default();
  bool missingCalled = false;
  AvatarManager::GetAvatar(3, [&](engine::SpritePtr s) { three = s; });
  AvatarManager::GetAvatar(99, [&](engine::SpritePtr s) { missing = s; missingCalled = true; });
  ASSERT_TRUE(three);
  EXPECT_EQ(three->name(), "3");
  EXPECT_TRUE(missingCalled);
  EXPECT_EQ(missing, nullptr);

  engine::LogCapture log;
  bool called = false;
  // A boolean is neither an index nor a URL: the manager logs an error and drops the request
  // without calling back.
  AvatarManager::GetAvatar(JToken::Create(true), [&](engine::SpritePtr) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "参数只能是整数或url:True"));
}

TEST_F(AvatarTest, DownloadsAreCachedAndCleanable) {
  const std::string a = server.Url("/img/a.png"), k = server.Url("/img/k.png");
  engine::SpritePtr first = Fetch(a, false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->pivot(), engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(first->texture()->width(), engine::Texture::Load(AERO_TEST_BIN_DIR "/../assets/Resources/UI.png")->width());
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(AvatarManager::cleanableAvatars.count(a), 1u);

  // Cached: answered at once, no request.
  engine::SpritePtr again;
  // No frame is stepped before the check, so a cached avatar has to be delivered inside the
  // GetAvatar call itself.
  AvatarManager::GetAvatar(JToken::Create(a), [&](engine::SpritePtr s) { again = s; });
  EXPECT_EQ(again, first);
  EXPECT_EQ(hits, 1);

  // With `keep` set the sprite goes into keepAvatars, the map that cleanAvatars leaves alone.
  ASSERT_TRUE(Fetch(k, true));
  EXPECT_EQ(AvatarManager::keepAvatars.count(k), 1u);
  EXPECT_EQ(hits, 2);

  AvatarManager::cleanAvatars();
  EXPECT_TRUE(AvatarManager::cleanableAvatars.empty());
  EXPECT_TRUE(AvatarManager::TryGetAvatar(k));
  EXPECT_FALSE(AvatarManager::TryGetAvatar(a));
  ASSERT_TRUE(Fetch(k, true));
  EXPECT_EQ(hits, 2) << "a kept avatar survives the clean";
  ASSERT_TRUE(Fetch(a, false));
  EXPECT_EQ(hits, 3) << "a cleaned avatar is downloaded again";
}

TEST_F(AvatarTest, TwoRequestsForOneUrlBothDownloadAndTheLastWins) {
  const std::string url = server.Url("/img/twice.png");
  int answers = 0;
  engine::SpritePtr s1, s2, last;
  // Both requests are issued before any frame runs, so neither finds a cached sprite and they are
  // not merged: two hits and two distinct sprites. `last` follows the order in which the answers
  // arrive, which need not be the order of the calls.
  AvatarManager::GetAvatar(JToken::Create(url), [&](engine::SpritePtr s) { s1 = last = s; ++answers; });
  AvatarManager::GetAvatar(JToken::Create(url), [&](engine::SpritePtr s) { s2 = last = s; ++answers; });
  ASSERT_TRUE(PumpUntil([&] { return answers == 2; }, [&] { h.Step(0.01f); }));
  EXPECT_EQ(hits, 2);
  ASSERT_TRUE(s1 && s2);
  EXPECT_NE(s1, s2);
  EXPECT_EQ(AvatarManager::TryGetAvatar(url), last) << "the later answer replaces the earlier one";
}

TEST_F(AvatarTest, FailedDownloadsGiveTheDefaultAndCacheNothing) {
  // `keep` is true here, yet a failure must not be cached under the URL, or later requests would
  // go on getting the default.
  for (const char* path : {"/gone.png", "/broken.png"}) {
    SCOPED_TRACE(path);
    std::string url = server.Url(path);
    EXPECT_EQ(Fetch(url, true), Default());
    EXPECT_FALSE(AvatarManager::TryGetAvatar(url));
  }
  // This one fails at the connection, before there is any reply to judge.
  EXPECT_EQ(Fetch("http://127.0.0.1:1/none.png", false), Default());
}

TEST_F(AvatarTest, ImageShowsTheDefaultFirstAndADestroyedImageIsLeftAlone) {
  auto* go = engine::CreateUIObject("Avatar");
  auto* img = go->AddComponent<engine::Image>();
  engine::SpritePtr final;
  AvatarManager::SetAvatarForImage(img, JToken::Create(server.Url("/img/face.png")),
                                   [&](engine::SpritePtr s) { final = s; });
  // Checked without stepping a frame, so the default must be set inside the call and not when the
  // download ends.
  EXPECT_EQ(img->sprite, Default()) << "the default avatar shows at once";
  ASSERT_TRUE(PumpUntil([&] { return final != nullptr; }, [&] { h.Step(0.01f); }));
  EXPECT_EQ(img->sprite, final);

  auto* gone = engine::CreateUIObject("Gone")->AddComponent<engine::Image>();
  bool called = false;
  AvatarManager::SetAvatarForImage(gone, JToken::Create(server.Url("/img/late.png")),
                                   [&](engine::SpritePtr) { called = true; });
  engine::Destroy(gone->gameObject());
  h.Step(0.01f);
  // The callback is expected to stay silent, so the cache entry is what shows that the download
  // ended. The sprite is still stored although the image that asked for it is gone.
  ASSERT_TRUE(PumpUntil([&] { return AvatarManager::TryGetAvatar(server.Url("/img/late.png")) != nullptr; },
                        [&] { h.Step(0.01f); }));
  EXPECT_FALSE(called);
}

TEST_F(AvatarTest, AtlasKeepsTheFirstSpriteOfANameAndLogsMissingOnes) {
  auto s1 = engine::Sprite::Placeholder("one"), s2 = engine::Sprite::Placeholder("two");
  game::Atlas atlas;
  // Sprites and names pair up by index: "a" gets s1, the second "a" with s2 is dropped, and "b"
  // has a name but a null sprite.
  atlas.Sprites = {s1, s2, nullptr};
  atlas.SpriteNames = {"a", "a", "b"};
  engine::LogCapture log;
  atlas.Build();
  EXPECT_EQ(atlas.GetSprite("a"), s1);
  EXPECT_EQ(atlas.GetSprite("b"), nullptr);
  EXPECT_EQ(atlas.GetSprite("c"), nullptr);
  // One line in total means that neither the duplicate "a" nor the lookup of the unknown "c" logs
  // anything.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "null sprite for b");
}

TEST_F(AvatarTest, LateAtlasRequestsGoThroughTheLoader) {
  game::AtlasLoader::Init();
  engine::LogCapture log;
  engine::SpriteAtlas::Ptr got;
  engine::SpriteAtlas::Request("UpPlane", [&](engine::SpriteAtlas::Ptr a) { got = a; });
  // The hook is global, so it is removed again to keep it out of later tests. The request above
  // must come first, as it is answered through the hook.
  engine::SpriteAtlas::SetRequestHook(nullptr);
  EXPECT_TRUE(log.Contains("请求图集UpPlane"));
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->GetSprite("planetop00"));
}

}  // namespace
