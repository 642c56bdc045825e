// The desktop plug-in's ads drawn over the real home screen: the banner at the bottom, the rewarded
// video's card over everything with its close control after 5 s, the game under it untouchable.
// With AERO_SHOTS_DIR set, the frames are drawn at 1080 x 1920 and written there as PNG files;
// otherwise at 540 x 960 to keep the sanitized build quick.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/device.h"
#include "engine/render/renderer.h"
#include "engine/screen.h"
#include "game/client/desktop_services.h"
#include "game/economy/currency_controller.h"
#include "home_fixture.h"
#include "platform/native/desktop_plugin.h"

namespace {

using namespace game;

class AdOverlay : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    engine::DeviceOptions d;
    d.dataDir = dir.string();
    ASSERT_TRUE(engine::Device::Init(d));
    shots = std::getenv("AERO_SHOTS_DIR");
    k = shots ? 1.f : 0.5f;
    engine::Options o;
    o.headless = true;
    o.width = static_cast<int>(1080 * k);
    o.height = static_cast<int>(1920 * k);
    engine::Screen::SetSize(o.width, o.height);
    std::string error;
    ASSERT_TRUE(engine::Renderer::Install(o, error)) << error;
    // The desktop's plug-in answers from here on (the recording one stays for analytics only).
    DesktopServices::Install();
    platform::AnalyticsSdk::SetIns(client.analytics);
  }
  void TearDown() override {
    DesktopServices::Uninstall();
    engine::Renderer::Shutdown();
    HomeFixture::TearDown();
    engine::Device::ResetForTests();
  }
  engine::PixelBuffer Frame(const char* shot = nullptr) {
    Step();
    if (shots && shot) engine::Renderer::Get()->SaveScreenshot(std::string(shots) + "/" + shot);
    return engine::Renderer::Get()->ReadPixels();
  }
  // A point of the 1080 x 1920 layout on this screen.
  engine::PixelBuffer::RGBA At(const engine::PixelBuffer& px, float x, float y) const {
    return px.At(static_cast<int>(x * k), static_cast<int>(y * k));
  }
  // Waits in coarse steps: every frame is drawn.
  void Wait(double seconds) { harness.StepSeconds(seconds, 0.1f); }
  const char* shots = nullptr;
  float k = 1;
  static bool Bluish(engine::PixelBuffer::RGBA p) { return p.b > 180 && p.b > p.r + 30; }
  static bool Dark(engine::PixelBuffer::RGBA p) { return p.r < 90 && p.g < 90 && p.b < 130; }
};

TEST_F(AdOverlay, BannerAndRewardedVideoOverTheHomeScreen) {
  Open();
  Wait(1);
  ASSERT_TRUE(DesktopServices::Plugin()->ads().BannerShowing());
  engine::PixelBuffer px = Frame("banner.png");
  EXPECT_TRUE(Dark(At(px, 300, 1880))) << "the banner strip";
  EXPECT_TRUE(Bluish(At(px, 24 + 16, 1814 + 12))) << "the banner's sky badge";
  EXPECT_FALSE(Dark(At(px, 300, 1000))) << "the field above it";

  int starts = 0;
  std::vector<bool> finishes;
  Client::Ins()->Ads->ShowVideo(AdsModule::ADPlace_Charge, [&](JObjectPtr) { ++starts; },
                                [&](JObjectPtr r) { finishes.push_back((*r)["Status"]->OptBool(false)); });
  Wait(2.5);
  px = Frame("rewarded_video.png");
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(Bluish(At(px, 300, 500))) << "the card's sky";
  EXPECT_TRUE(Dark(At(px, 994, 94))) << "no close control before 5 s";
  // The game under the card takes no taps.
  platform::Decimal coins = CurrencyController::GetTotalCoin();
  Tap(PixelOfUI("BuyButton"));
  EXPECT_EQ(CurrencyController::GetTotalCoin(), coins);
  Wait(3);
  px = Frame("rewarded_video_close.png");
  auto x = At(px, 994, 94);
  EXPECT_TRUE(x.r > 200 && x.g > 200 && x.b > 200) << "the close control's cross";
  Tap({994 * k, 94 * k});
  Step();  // the plug-in's answer arrives at the next frame
  EXPECT_EQ(finishes, std::vector<bool>{false});
  // The home screen answers again.
  Tap(PixelOfUI("BuyButton"));
  EXPECT_LT(CurrencyController::GetTotalCoin(), coins);
}

}  // namespace
