// Ads: the corner text handed to the plug-in, and every outcome of the desktop plug-in's ads as
// native.json scripts them, through the real ads module.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "tests/support/test_harness.h"
#include "game/client/client.h"
#include "game/core/encrypted_prefs.h"
#include "game/core/utils.h"
#include "platform/native/desktop_plugin.h"
#include "tests/support/client_support.h"

namespace {

using engine::Vec3;
using game::AdsModule;

TEST(CornerInfo, RectanglesAsFractionsOfTheScreen) {
  engine::Screen::SetSize(1080, 1920);
  const struct {
    float x0, y0, x1, y1;  // screen pixels, origin bottom left
    const char* want;
  } rows[] = {
      {0, 0, 1080, 1920, "0|0|1|1"},
      {0, 960, 540, 1920, "0|0|0.5|0.5"},      // the upper-left quarter
      {270, 480, 810, 1440, "0.25|0.25|0.5|0.5"},
      {540, 0, 1080, 480, "0.5|0.75|0.5|0.25"},  // a strip at the bottom right
  };
  for (const auto& r : rows) {
    Vec3 corners[4] = {{r.x0, r.y0, 0}, {r.x0, r.y1, 0}, {r.x1, r.y1, 0}, {r.x1, r.y0, 0}};
    EXPECT_EQ(AdsModule::GetCornerInfo(corners, nullptr), r.want);
  }
}

TEST(CornerInfo, ThroughTheCamera) {
  engine::TestHarness harness;
  engine::Screen::SetSize(1080, 1920);
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->transform()->SetPosition({0, 0, -10});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = 5;  // 192 pixels a unit
  Vec3 corners[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  std::string text = AdsModule::GetCornerInfo(corners, camera);
  float v[4];
  ASSERT_EQ(std::sscanf(text.c_str(), "%f|%f|%f|%f", &v[0], &v[1], &v[2], &v[3]), 4) << text;
  EXPECT_NEAR(v[0], 348.f / 1080, 1e-5);
  EXPECT_NEAR(v[1], 0.4f, 1e-5);
  EXPECT_NEAR(v[2], 384.f / 1080, 1e-5);
  EXPECT_NEAR(v[3], 0.2f, 1e-5);
}

// The desktop plug-in on a data directory of its own, driven by a clock the test moves.
class DesktopAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("aero_ads_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    engine::PlayerPrefs::OpenInMemory();
    engine::Screen::SetSize(1080, 1920);
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
  }
  // Starts the host over the desktop plug-in with this native.json ("" for none).
  void Start(const std::string& nativeJson) {
    if (!nativeJson.empty()) std::ofstream(dir / "native.json") << nativeJson;
    platform::DesktopHost host;
    host.dataDir = dir.string();
    host.logInfo = [](const std::string& l) { engine::Log::Info(l); };
    host.logError = [](const std::string& l) { engine::Log::Error(l); };
    host.seconds = [this] { return now; };
    host.unixMillis = [] { return int64_t{1767225600000}; };
    host.language = language;
    plugin = std::make_shared<platform::DesktopPlugin>(std::move(host));
    platform::NativePlugin::SetIns(plugin);
    game::Client* c = game::Client::Create();
    c->Init([] {});
    plugin->Pump();
    ASSERT_TRUE(game::Client::IsInited());
  }
  void At(double seconds) {
    now = seconds;
    plugin->Pump();
  }
  void ShowVideo() {
    game::Client::Ins()->Ads->ShowVideo(
        AdsModule::ADPlace_Charge, [this](game::JObjectPtr) { ++starts; },
        [this](game::JObjectPtr r) { finishes.push_back(r ? (*r)["Status"]->OptBool(false) : false); });
  }
  platform::OverlayView View() const {
    platform::OverlayView v;
    v.width = 1080, v.height = 1920, v.safeWidth = 1080, v.safeHeight = 1920, v.now = now;
    return v;
  }
  // A tap on the close control (top right of the safe area).
  void TapClose() {
    plugin->OverlayPointer(platform::OverlayPointer::Down, 1080 - 86, 94, View());
    plugin->OverlayPointer(platform::OverlayPointer::Up, 1080 - 86, 94, View());
    plugin->Pump();
  }

  // The words the plug-in paints now.
  std::vector<std::string> Words() {
    platform::OverlayList shapes;
    plugin->PaintOverlay(shapes, View());
    std::vector<std::string> out;
    for (const auto& s : shapes)
      if (s.kind == platform::OverlayShape::Kind::Text) out.push_back(s.text);
    return out;
  }
  bool Shows(const std::string& words) {
    std::vector<std::string> all = Words();
    return std::find(all.begin(), all.end(), words) != all.end();
  }

  std::function<std::string()> language;  // the player's language, as the game tells it
  std::filesystem::path dir;
  engine::TestHarness harness;
  client_test::ClientHarness client;  // the recording SDK; the desktop plug-in replaces its plug-in
  std::shared_ptr<platform::DesktopPlugin> plugin;
  double now = 100;
  int starts = 0;
  std::vector<bool> finishes;
};

TEST_F(DesktopAdsTest, ScriptedVideoOutcomes) {
  const struct {
    const char* name;
    const char* ads;
    bool ready;
    double finishAt;  // seconds after the start; < 0: at once, without a start
    bool status;
  } cases[] = {
      {"completed", R"({"VideoSeconds":15})", true, 15, true},
      {"closed early", R"({"VideoOutcome":"closed","CloseAfterSeconds":5})", true, 5, false},
      {"failed", R"({"VideoOutcome":"failed"})", true, -1, false},
      {"short video", R"({"VideoSeconds":2})", true, 2, true},
      {"not ready", R"({"VideoReady":false})", false, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::Get().Reset();
    starts = 0;
    finishes.clear();
    now = 100;
    Start(std::string(R"({"Ads":)") + c.ads + "}");
    EXPECT_EQ(game::Client::Ins()->Ads->IsVideoReady(""), c.ready);
    ShowVideo();
    At(100);
    if (c.finishAt < 0) {
      EXPECT_EQ(starts, 0);
      EXPECT_EQ(finishes, std::vector<bool>{false});
      EXPECT_FALSE(plugin->OverlayModal());
      continue;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(plugin->OverlayModal());
    At(100 + c.finishAt - 0.05);
    EXPECT_TRUE(finishes.empty());
    At(100 + c.finishAt);
    EXPECT_EQ(finishes, std::vector<bool>{c.status});
    EXPECT_FALSE(plugin->OverlayModal());
  }
}

TEST_F(DesktopAdsTest, ThePlayerClosesTheVideo) {
  Start("");
  ShowVideo();
  At(100);
  At(103);
  TapClose();  // no close control before 5 s
  EXPECT_TRUE(finishes.empty());
  EXPECT_TRUE(plugin->OverlayModal());
  // Every pointer event is the overlay's while it shows.
  EXPECT_TRUE(plugin->OverlayPointer(platform::OverlayPointer::Down, 540, 1800, View()));
  plugin->OverlayPointer(platform::OverlayPointer::Up, 540, 1800, View());
  At(106);
  TapClose();
  EXPECT_EQ(finishes, std::vector<bool>{false});
  EXPECT_FALSE(plugin->OverlayModal());
  // Watched to the end, it finishes by itself with the reward.
  ShowVideo();
  At(106);
  At(121);
  EXPECT_EQ(finishes, (std::vector<bool>{false, true}));
}

// By default a new player sees no interstitial before the tutorial is done and three minutes of
// play time have gone by, counted over starts.
TEST_F(DesktopAdsTest, ANewPlayerIsLeftAloneAtFirst) {
  Start("");
  int shown = 0;
  auto request = [&] {
    game::Client::Ins()->Ads->ShowInter("merge", [&](game::JObjectPtr) { ++shown; }, nullptr);
    plugin->Pump();
  };
  auto play = [&](double seconds) {
    for (double t = 0; t < seconds; t += 0.5) At(now + 0.5);
  };
  play(200);
  request();
  EXPECT_EQ(shown, 0) << "the tutorial is not done";
  game::Utils::SetBuyedPlane(2);
  game::Utils::SetMergedPlane();
  game::Utils::SetRunnedPlane();
  game::Utils::SetReturnedPlane();
  request();
  EXPECT_EQ(shown, 1) << "tutorial done and 200 s played";

  // Another new player (tutorial done): 100 s, a restart, then 60 s and 25 s more.
  auto restart = [&] {
    engine::World::Get().Reset();
    platform::NativePlugin::SetIns(nullptr);
    plugin.reset();
    Start("");
  };
  std::filesystem::remove(dir / "ads_state.json");
  restart();
  shown = 0;
  play(100);
  restart();
  play(60);
  request();
  EXPECT_EQ(shown, 0) << "160 s of play";
  play(25);
  request();
  EXPECT_EQ(shown, 1) << "185 s of play over two starts";
}

TEST_F(DesktopAdsTest, InterstitialBannerAndPlacedAds) {
  Start(R"({"Ads":{"InterIntervalSeconds":30,"FirstInterAfterTutorial":false,"FirstInterAfterSeconds":0}})");
  int interStart = 0, interEnd = 0;
  game::Client::Ins()->Ads->ShowInter("merge", [&](game::JObjectPtr) { ++interStart; }, [&](game::JObjectPtr) { ++interEnd; });
  At(100);
  EXPECT_EQ(interStart, 1);
  At(102.9);
  EXPECT_EQ(interEnd, 0);
  At(103);
  EXPECT_EQ(interEnd, 1);
  // Too soon after the last one: finished at once, nothing shown.
  game::Client::Ins()->Ads->ShowInter("openBox", [&](game::JObjectPtr) { ++interStart; }, [&](game::JObjectPtr) { ++interEnd; });
  At(120);
  EXPECT_EQ(interStart, 1);
  EXPECT_EQ(interEnd, 2);
  EXPECT_FALSE(plugin->OverlayModal());
  // Later, and closable at once.
  At(134);
  game::Client::Ins()->Ads->ShowInter("openBox", nullptr, [&](game::JObjectPtr) { ++interEnd; });
  At(134.5);
  EXPECT_TRUE(plugin->OverlayModal());
  TapClose();
  EXPECT_EQ(interEnd, 3);

  // The banner: a strip at the bottom that takes taps there and nowhere else.
  game::Client::Ins()->Ads->ShowBanner(AdsModule::ADPlace_Banner);
  EXPECT_TRUE(plugin->ads().BannerShowing());
  EXPECT_TRUE(plugin->OverlayPointer(platform::OverlayPointer::Down, 540, 1900, View()));
  EXPECT_FALSE(plugin->OverlayPointer(platform::OverlayPointer::Down, 540, 900, View()));
  platform::OverlayList shapes;
  plugin->PaintOverlay(shapes, View());
  float top = 1920;
  for (const auto& s : shapes)
    if (s.kind == platform::OverlayShape::Kind::RoundRect) top = std::min(top, s.y);
  EXPECT_GE(top, 1920 - 80);  // below the home screen's bottom buttons (they end at 1848)
  game::Client::Ins()->Ads->HideBanner();
  EXPECT_FALSE(plugin->ads().BannerShowing());
  EXPECT_FALSE(plugin->OverlayPointer(platform::OverlayPointer::Down, 540, 1900, View()));

  // A native ad at the corner text's rectangle; a bad rectangle shows nothing.
  plugin->Call("showNativeAds", {std::string("ADPlace_3"), std::string("0.25|0.5|0.5|0.25")});
  EXPECT_TRUE(plugin->OverlayPointer(platform::OverlayPointer::Down, 540, 1100, View()));
  EXPECT_FALSE(plugin->OverlayPointer(platform::OverlayPointer::Down, 540, 900, View()));
  plugin->Call("hideNativeAds", {});
  EXPECT_FALSE(plugin->OverlayPointer(platform::OverlayPointer::Down, 540, 1100, View()));
  engine::LogCapture log;
  plugin->Call("showFloatAds", {std::string("ADPlace_3"), std::string("0.25|x|0.5|0.25")});
  EXPECT_TRUE(log.Contains("unreadable rectangle"));
  EXPECT_FALSE(plugin->OverlayPointer(platform::OverlayPointer::Down, 540, 1100, View()));
  // A null rectangle never reaches the plug-in.
  game::Client::Ins()->Ads->ShowNative(nullptr, nullptr, "ADPlace_3");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AdModule]:ShowNative Rect is NULL"));
}

// The sponsor cards speak the player's language, and follow it when it changes.
TEST_F(DesktopAdsTest, CardsInThePlayersLanguage) {
  std::string lang = "fr";
  language = [&lang] { return lang; };
  Start("");
  game::Client::Ins()->Ads->ShowBanner(AdsModule::ADPlace_Banner);
  EXPECT_TRUE(Shows("Des îles au soleil, en un clic"));
  EXPECT_TRUE(Shows("Ouvrir"));
  EXPECT_TRUE(Shows("Skyway Holidays"));  // the brand stays
  EXPECT_FALSE(Shows("Open"));
  ShowVideo();
  At(102);
  EXPECT_TRUE(Shows("Gain dans 13 s"));
  EXPECT_TRUE(Shows("Réserver"));
  lang = "zht";
  EXPECT_TRUE(Shows("13 秒後得獎勵"));
  EXPECT_TRUE(Shows("打開"));
  lang = "pt";  // no words of its own: English
  EXPECT_TRUE(Shows("Reward in 13 s"));
  EXPECT_TRUE(Shows("Book now"));
}

TEST_F(DesktopAdsTest, DeviceAnswersAndAMalformedSettingsFile) {
  engine::LogCapture log;
  Start(R"({"Config": {"SupportQuit": true}, "PkgType": "tv", "Ads": )");  // cut short
  EXPECT_EQ(log.Count("native.json"), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, (dir / "native.json").string()));
  EXPECT_FALSE(game::Client::Ins()->Config->SupportQuit);
  EXPECT_EQ(plugin->Call("getPkgType", {}), "desktop");
  EXPECT_EQ(plugin->Call("isVideoAdsReady", {std::string()}), "true");
  game::JObjectPtr info = game::JObject::Parse(plugin->Call("getDeviceInfo", {}));
  ASSERT_TRUE(info);
  for (const char* key : {"OS", "OSVersion", "Model", "ScreenWidth", "ScreenHeight", "Locale", "MemoryMB"})
    EXPECT_TRUE(info->ContainsKey(key)) << key;
  EXPECT_EQ((*info)["ScreenWidth"]->OptInt(0), 0);  // this host tells no screen size

  // The first start stored the platform's id (the plug-in had none); a fresh installation:
  EXPECT_FALSE(game::EncryptedPrefs::GetString("UDID").empty());
  game::EncryptedPrefs::DeleteKey("UDID");
  engine::World::Get().Reset();
  Start(R"({"Config": {"SupportQuit": true, "UseVintra": false}, "PkgType": "tv", "DeviceID": " ab cd "})");
  EXPECT_TRUE(game::Client::Ins()->Config->SupportQuit);
  EXPECT_EQ(plugin->Call("getPkgType", {}), "tv");
  // The device id: the plug-in's without blanks, stored (encrypted) for the next start.
  EXPECT_EQ(game::Client::Ins()->Native->DeviceID(), "abcd");
  EXPECT_EQ(game::EncryptedPrefs::GetString("UDID"), "abcd");
}

}  // namespace

namespace {

// The plug-in's own thread hands answers over; they reach the game only when the main thread pumps.
TEST(HandOverQueue, WorkFromAnotherThreadRunsOnTheDrainingThread) {
  platform::HandOverQueue q;
  std::vector<std::thread::id> ranOn;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) q.Post([&] { ranOn.push_back(std::this_thread::get_id()); });
  });
  worker.join();
  EXPECT_TRUE(ranOn.empty());
  EXPECT_EQ(q.Pending(), 100u);
  // Work posted while draining waits for the next drain.
  q.Post([&] { q.Post([&] { ranOn.push_back(std::this_thread::get_id()); }); });
  EXPECT_EQ(q.Drain(), 101u);
  EXPECT_EQ(ranOn.size(), 100u);
  EXPECT_EQ(q.Drain(), 1u);
  for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(DesktopPluginWeb, BrowserOrQrCodeInTvMode) {
  bool tv = false;
  std::vector<std::string> opened;
  platform::DesktopHost host;
  host.dataDir = std::filesystem::temp_directory_path().string() + "/aero_web_" + std::to_string(::getpid());
  host.tvMode = [&] { return tv; };
  host.openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  platform::DesktopPlugin plugin(std::move(host));
  plugin.Call("openWebView", {std::string("https://example.invalid/help")});
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/help"});
  EXPECT_FALSE(plugin.OverlayModal());
  tv = true;
  plugin.Call("openWebView", {std::string("https://example.invalid/tv")});
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(plugin.OverlayModal());
  platform::OverlayView v;
  v.width = v.safeWidth = 1080, v.height = v.safeHeight = 1920;
  platform::OverlayList shapes;
  plugin.PaintOverlay(shapes, v);
  EXPECT_GT(shapes.size(), 100u);  // the code's modules
  plugin.OverlayPointer(platform::OverlayPointer::Down, 10, 10, v);
  plugin.OverlayPointer(platform::OverlayPointer::Up, 10, 10, v);
  EXPECT_FALSE(plugin.OverlayModal());
  // "logout" raises the plug-in's event for the game.
  struct Proxy : platform::NativeCallbackProxy {
    void onCallback(int32_t, const std::string&) override {}
    void onEvent(const std::string& evt, const std::string&) override { events.push_back(evt); }
    std::vector<std::string> events;
  };
  auto proxy = std::make_shared<Proxy>();
  plugin.SetCallback(proxy);
  plugin.Call("logout", {});
  EXPECT_TRUE(proxy->events.empty());
  plugin.Pump();
  EXPECT_EQ(proxy->events, std::vector<std::string>{"User.Logout"});
}

}  // namespace

namespace {

// The overlay's list is painted again every frame into the same slots: a shape added after a clear
// carries nothing of the one that stood there before (its clip, its text, its points).
TEST(OverlayListTest, ASlotUsedAgainStartsFromItsDefaults) {
  platform::OverlayList list;
  platform::OverlayShape clipped = platform::Text("Sunny islands, one tap away", 10, 20, 28, 0x112233FF, 0, 0x445566FF);
  clipped.clipW = 50;
  list.push_back(clipped);
  list.AddPolygon({1, 2, 3, 4, 5, 6}, 0xFF0000FF);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].text, "Sunny islands, one tap away");
  EXPECT_EQ(list[0].clipW, 50);

  list.clear();
  EXPECT_TRUE(list.empty());
  list.AddPolygon({7, 8, 9, 10, 11, 12}, 0x00FF00FF);
  list.AddText("Ad", 1, 2, 20, 0xFFFFFFFF);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].kind, platform::OverlayShape::Kind::Polygon);
  EXPECT_EQ(list[0].points, (std::vector<float>{7, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(list[0].text.empty());
  EXPECT_EQ(list[0].clipW, 0);
  EXPECT_EQ(list[0].outlineColor, 0u);
  EXPECT_EQ(list[1].kind, platform::OverlayShape::Kind::Text);
  EXPECT_EQ(list[1].text, "Ad");
  EXPECT_TRUE(list[1].points.empty());
  EXPECT_EQ(list[1].align, 0.5f);
  EXPECT_EQ(std::distance(list.begin(), list.end()), 2);
}

}  // namespace
