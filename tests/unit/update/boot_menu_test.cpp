// The boot menu's update check: the three-hour gate, the first check of a process, the check on
// resume, offline play, and the progress card while a patch downloads.
#include "update_fixture.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/client/patch_progress.h"
#include "game/core/service_urls.h"
#include "game/core/jobject.h"
#include "game/core/time_util.h"
#include "game/localization/l_string.h"
#include "game/localization/localization.h"
#include "game/localization/text_font_reassign.h"
#include "game/client/mod_menu.h"

namespace {

using game::ModMenu;

// Runs the real menu against the loopback service. The menu builds its own address from the
// services base, so these tests register the full update path instead of using the base fixture's
// check route.
class BootMenuTest : public update_test::UpdateFixture {
 protected:
  void SetUp() override {
    UpdateFixture::SetUp();
    // This value is static and survives from one test to the next. Zero opens the gate, so it is
    // cleared here and again in TearDown.
    ModMenu::passUpdateTime = 0;
    game::ServiceUrls::SetBase(Url(""));
    menu = ModMenu::Create();
    harness.Step();
    // The 7 is the package version, which comes back in the body of the check request.
    game::UpdateManager::Ins()->Init(7);
  }
  void TearDown() override {
    game::ServiceUrls::SetBase("");
    ModMenu::passUpdateTime = 0;
    UpdateFixture::TearDown();
  }
  size_t Requests() {
    // Server threads append to requests while the test thread reads the size.
    std::lock_guard<std::mutex> lock(mutex);
    return requests.size();
  }
  // Runs the gated check and waits for its outcome when a request went out.
  void GatedCheck() {
    menu->CheckUpdateIfNeed();
    // When the gate is closed nothing is being checked, so this returns at once. Callers must
    // count requests to tell whether one went out.
    ASSERT_TRUE(Until([] { return !game::UpdateManager::Ins()->checking(); }));
    harness.Step();
  }
  // Imitates the player leaving the app and coming back, without any frame in between.
  void Resume() {
    engine::App::SetPaused(true);
    engine::App::SetPaused(false);
  }
  ModMenu* menu = nullptr;
};

TEST_F(BootMenuTest, ThreeHourGateAfterAPassedCheck) {
  server.server().Post("/api/update/check", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mutex);
    requests.push_back(req.get_param_value("P"));
    // Type 0 means there is nothing to install, so the check passes and the pass time gets
    // stamped.
    res.set_content(R"({"P":{"Type":0,"PatchVersion":0,"Patches":{}}})", "application/json");
  });
  // Resuming before any check has passed does not check.
  Resume();
  EXPECT_EQ(Requests(), 0u);

  GatedCheck();  // the first check of a process always runs
  ASSERT_EQ(Requests(), 1u);
  int64_t passed = ModMenu::passUpdateTime;
  // The stamp is in whole seconds, taken from the harness clock, so the test can move past the
  // gate without real waiting.
  EXPECT_EQ(passed, harness.clock.UnixMillis() / 1000);

  harness.clock.Advance(10800 - 1.0 / 60);  // the next frame lands on exactly 10800 s
  harness.Step();
  ASSERT_EQ(game::TimeUtil::Timestamp() - passed, 10800);
  // Both routes into the check are tried at the boundary. The gate opens after more than 10800 s:
  // at exactly 10800 neither route sends, and one second later a resume does.
  Resume();
  GatedCheck();
  EXPECT_EQ(Requests(), 1u) << "exactly three hours later nothing is sent";

  harness.clock.Advance(1);
  Resume();  // a resume repeats the gated check
  ASSERT_TRUE(Until([this] { return Requests() == 2; }));
  auto p = game::JObject::OptParse(requests.back());
  EXPECT_EQ((*p)["version"]->OptInt(-1), 7);
  EXPECT_TRUE(p->ContainsKey("appId") && p->ContainsKey("pkgType") && p->ContainsKey("udid"));
}

TEST_F(BootMenuTest, OfflineNothingIsAsked) {
  // With an empty base the update address is empty too, so there is nowhere to send a check.
  game::ServiceUrls::SetBase("");
  engine::App::SetOptions(engine::Options{});
  menu->CheckUpdateIfNeed();
  harness.Step();
  EXPECT_FALSE(game::UpdateManager::Ins()->checking());
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(BootMenuTest, ADownloadShowsItsProgressAndAFailureATip) {
  // The card's texts are compared in English below, so the language and its strings must be loaded
  // before the download starts.
  game::Localization::Init(game::LanguageEnum::en);
  game::LString::Load_ClientScriptText();
  std::string big(300000, 'z');
  files["Big"] = big;
  std::atomic<bool> letGo{false};
  server.server().Get("/slowfile/Big", [&](const httplib::Request&, httplib::Response& res) {
    // Half the file at once, the rest when the test lets go.
    res.set_content_provider(big.size(), "application/octet-stream",
                             [&](size_t offset, size_t length, httplib::DataSink& sink) {
                               // Chunks begin at 0, 65536 and 131072, all below the halfway mark
                               // of 150000. The one at 196608 waits, which freezes the download at
                               // about 65 percent. The loop gives up after roughly five seconds so
                               // that a failed test cannot hang the server.
                               if (offset >= big.size() / 2)
                                 for (int i = 0; i < 5000 && !letGo; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                               size_t n = std::min<size_t>(length, 65536);
                               sink.write(big.data() + offset, n);
                               return true;
                             });
  });
  // The {0} in the URL stands for the patch name, so the manager requests /slowfile/Big.
  std::string reply = R"({"P":{"Type":2,"PatchVersion":1,"URL":")" + Url("/slowfile/{0}") +
                      R"(","Patches":{"Big":{"Version":1,"Size":300000,"MD5":")" + platform::Md5Hex(big) + R"("}}}})";
  server.server().Post("/api/update/check", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(reply, "application/json");
  });
  menu->CheckUpdateIfNeed();
  // 100000 of 300000 bytes is a third, which is why the bar can be expected above 0.3 one frame
  // later.
  ASSERT_TRUE(Until([] { return game::PatchProgress::Current() && game::UpdateManager::Ins()->downloadedBytes() > 100000; }));
  harness.Step();
  game::PatchProgress* card = game::PatchProgress::Current();
  EXPECT_TRUE(card->gameObject()->activeInHierarchy());
  EXPECT_EQ(menu->hasPatch, 1);
  EXPECT_GT(card->bar->fillAmount, 0.3f);
  EXPECT_LT(card->bar->fillAmount, 1.0f);
  EXPECT_EQ(card->detail->GetText().rfind("File 1 of 1 · ", 0), 0u) << card->detail->GetText();
  // 300000 / 1024 is 292.97, shown rounded as 293.
  EXPECT_NE(card->detail->GetText().find(" KB of 293 KB"), std::string::npos) << card->detail->GetText();
  letGo = true;
  // The first download must be over before the reply changes, or its end could be mistaken for
  // that of the second.
  ASSERT_TRUE(Until([this] { return menu->hasPatch != 1 || !game::UpdateManager::Ins()->downloading(); }));

  // A download that fails hides the card and says so; the game goes on.
  reply = R"({"P":{"Type":2,"PatchVersion":2,"URL":")" + Url("/nothing/{0}") +
          R"(","Patches":{"Other":{"Version":2,"Size":10,"MD5":"0123456789abcdef0123456789abcdef"}}}})";
  // Reopens the gate so that the next check is sent whatever the first download left in the stamp.
  ModMenu::passUpdateTime = 0;
  engine::LogCapture log;
  menu->CheckUpdateIfNeed();
  // No route serves /nothing/, so the server answers 404 and the download fails.
  ASSERT_TRUE(Until([&] { return log.Contains("Patch download failed"); }));
  harness.Step();
  // The card is hidden, not destroyed: Current still returns it.
  EXPECT_FALSE(game::PatchProgress::Current()->gameObject()->activeSelf());
  EXPECT_NE(engine::GameObject::Find("CommonTip"), nullptr);
  EXPECT_EQ(ModMenu::passUpdateTime, 0) << "a failed download leaves the gate open";
}

TEST_F(BootMenuTest, StartInstallsTheTraditionalChineseFontRequest) {
  game::Localization::Init(game::LanguageEnum::zht);
  // Cleared first, so that a handler found later must have been set by the new menu.
  game::TextFontReassign::onFontReq = nullptr;
  engine::Destroy(menu->gameObject());
  harness.Step();
  menu = ModMenu::Create();
  harness.Step();
  EXPECT_TRUE(game::TextFontReassign::onFontReq);
  // The menu decides when it starts, so the language is changed before a new one is made. This
  // second start has to remove the handler the first one installed.
  game::Localization::Init(game::LanguageEnum::en);
  engine::Destroy(menu->gameObject());
  harness.Step();
  menu = ModMenu::Create();
  harness.Step();
  EXPECT_FALSE(game::TextFontReassign::onFontReq);
}

}  // namespace

namespace {

// Every address derives from --services; the WebSocket peer listens on the next port.
TEST(ServiceUrlsTest, AddressesDeriveFromTheServicesBase) {
  // The rows cover a trailing slash, https turning into wss, and a bracketed IPv6 host whose own
  // colons must not be taken for the port. The port goes up by one, as from 8600 to 8601.
  struct Row {
    const char *base, *update, *ws;
  } rows[] = {
      {"http://127.0.0.1:8600/", "http://127.0.0.1:8600/api/update/check", "ws://127.0.0.1:8601/ws"},
      {"https://play.test:9443", "https://play.test:9443/api/update/check", "wss://play.test:9444/ws"},
      {"https://[::1]:700", "https://[::1]:700/api/update/check", "wss://[::1]:701/ws"},
      {"", "", ""},
  };
  for (const Row& r : rows) {
    game::ServiceUrls::SetBase(r.base);
    if (!*r.base) game::ServiceUrls::SetBase("");
    EXPECT_EQ(game::ServiceUrls::UpdateCheck(), r.update) << r.base;
    EXPECT_EQ(game::ServiceUrls::WebSocket(), r.ws) << r.base;
  }
  // The base is static, so it is cleared for the tests that follow.
  game::ServiceUrls::SetBase("");
}

}  // namespace
