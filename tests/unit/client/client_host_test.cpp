// The client host: module start order, the plug-in's "init" gate, IsInited around the callback,
// pause and resume, the event bus, and the configuration (file and server merge).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/input/input.h"
#include "engine/runtime/input_module.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "tests/support/test_harness.h"
#include "game/client/async_ext.h"
#include "game/client/client.h"
#include "game/core/des_util.h"
#include "tests/support/client_support.h"

namespace {

using game::Client;

class ClientHost : public ::testing::Test {
 protected:
  void SetUp() override { engine::PlayerPrefs::OpenInMemory(); }
  void TearDown() override { engine::PlayerPrefs::Close(); }
  engine::TestHarness harness;
  client_test::ClientHarness client;
};

TEST_F(ClientHost, ModulesStartInOrderOnceThePluginAnswers) {
  Client* c = Client::Create();
  EXPECT_EQ(c->gameObject()->name(), "Client");
  EXPECT_EQ(Client::Ins(), c);
  bool insideInited = true;
  int done = 0;
  c->Init([&] {
    insideInited = Client::IsInited();
    ++done;
  });
  // The modules exist at once, in their order; nothing past the bridge starts before "init" answers.
  ASSERT_EQ(c->modList.size(), 6u);
  EXPECT_EQ(c->modList[0], c->Native);
  EXPECT_EQ(c->modList[1], c->Event);
  EXPECT_EQ(c->modList[2], c->Ads);
  EXPECT_EQ(c->modList[3], c->Analytcs);
  EXPECT_EQ(c->modList[4], c->Login);
  EXPECT_EQ(c->modList[5], c->Notification);
  EXPECT_EQ(client.plugin->Methods(), std::vector<std::string>{"init"});
  EXPECT_EQ(done, 0);
  client.plugin->Pump();
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(insideInited);
  EXPECT_TRUE(Client::IsInited());
  // Ads complete their start before asking the plug-in; analytics open the session and set the
  // account; notifications are cleared last.
  std::vector<std::string> methods = client.plugin->Methods();
  std::vector<std::string> after(methods.begin() + 1, methods.end());
  auto pos = [&](const std::string& m) { return std::find(after.begin(), after.end(), m) - after.begin(); };
  EXPECT_LT(pos("getLumoAppID"), pos("initAds"));  // the ads' cb ran the rest of the sequence first
  EXPECT_EQ(after.back(), "initAds");
  EXPECT_LT(pos("getDeviceID"), pos("cleanNotification"));
  EXPECT_EQ(client.analytics->records.at(0).kind, "session_start");
  EXPECT_EQ(client.analytics->records.at(1).kind, "account");
  EXPECT_EQ(client.analytics->records.at(2).name, "none");
}

TEST_F(ClientHost, APluginThatNeverAnswersStopsTheStart) {
  client.plugin->answerInit = false;
  Client* c = Client::Create();
  int done = 0;
  c->Init([&] { ++done; });
  for (int i = 0; i < 5; ++i) harness.Step();
  client.plugin->Pump();
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(Client::IsInited());
  EXPECT_EQ(client.plugin->Methods(), std::vector<std::string>{"init"});
  EXPECT_EQ(client.analytics->Count("session_start"), 0);
  // Pausing before the start finished neither ends the session nor registers reminders.
  engine::App::SetPaused(true);
  engine::App::SetPaused(false);
  EXPECT_EQ(client.analytics->Count("session_end"), 0);
  EXPECT_EQ(client.plugin->Count("localNotification"), 0);
}

TEST_F(ClientHost, PauseEndsTheSessionAndRegistersDailyReminders) {
  Client* c = client.Start();
  auto daily = std::make_shared<game::NotificationInfo>();
  daily->Message = "daily";
  daily->Time.Hour = 8;
  daily->Time.Minute = 30;
  c->Notification->AddRepeat(daily);
  c->Notification->AddRepeat(daily);  // the same reminder once
  int cleaned = client.plugin->Count("cleanNotification");
  engine::App::SetPaused(true);
  EXPECT_EQ(client.analytics->records.back().kind, "session_end");
  EXPECT_EQ(client.plugin->Count("localNotification"), 1);
  EXPECT_EQ(client.plugin->Last("localNotification")->args[3], "true");
  engine::App::SetPaused(false);
  EXPECT_EQ(client.analytics->records.back().kind, "session_start");
  EXPECT_EQ(client.plugin->Count("cleanNotification"), cleaned + 1);
}

TEST_F(ClientHost, DestroyingTheHostClearsTheInstance) {
  Client* c = client.Start();
  c->Destroy();
  harness.Step();
  EXPECT_EQ(Client::Ins(), nullptr);
  EXPECT_FALSE(Client::IsInited());
}

TEST(AsyncExt, StepsOnlyWhenToldAndAsOftenAsTold) {
  std::vector<int> seen;
  std::function<void()> held;
  int done = 0;
  game::AsyncExt::ForEachAsync<int>(
      {1, 2, 3}, [&](const int& i, std::function<void()> next) {
        seen.push_back(i);
        if (i == 1) next();
        else held = next;
      },
      [&] { ++done; });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  auto twice = held;
  twice();  // 3 runs and holds its own next
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  held();  // 3's completion ends the loop
  EXPECT_EQ(done, 1);
  twice();  // 2's completion again: the loop advances past its end once more (no guard)
  EXPECT_EQ(done, 2);
}

TEST_F(ClientHost, PluginEventsReachTheListenersOfTheirName) {
  Client* c = client.Start();
  std::vector<std::string> heard;
  engine::Connection thrower = c->Event->On("Pay.Done").Connect([](const std::string&) { throw std::runtime_error("boom"); });
  engine::Connection paid = c->Event->On("Pay.Done").Connect([&](const std::string& s) { heard.push_back("paid " + s); });
  engine::Connection shared = c->Event->On("Share.Done").Connect([&](const std::string& s) { heard.push_back("shared " + s); });
  engine::LogCapture log;
  client.plugin->Event("Pay.Done", R"({"n":1})");
  client.plugin->Pump();
  // The listener that throws is logged; the one after it still hears the event.
  EXPECT_EQ(heard, std::vector<std::string>{R"(paid {"n":1})"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  paid.Disconnect();
  client.plugin->Event("Pay.Done", "{}");
  client.plugin->Event("Share.Done", "{}");
  client.plugin->Event("Nobody.Listens", "{}");
  client.plugin->Pump();
  EXPECT_EQ(heard, (std::vector<std::string>{R"(paid {"n":1})", "shared {}"}));
}

TEST_F(ClientHost, ServerConfigurationMerge) {
  Client* c = client.Start();
  game::ClientConfig& cfg = *c->Config;
  int changes = 0;
  engine::Connection counting = cfg.OnChange.Connect([&] { ++changes; });
  // Absent keys keep their value; "share_url" absent is the empty text.
  cfg.ShareURL = "old";
  cfg.OnConfigInited(game::JObject::Parse(R"({"SupportFeedback":false,"ChannelAd":{"merge":3}})"));
  EXPECT_FALSE(cfg.SupportFeedback);
  EXPECT_TRUE(cfg.SupportUserCenter);
  EXPECT_FALSE(cfg.SupportQRCode);
  EXPECT_TRUE(cfg.SupportShare);
  EXPECT_EQ(cfg.ShareURL, "");
  EXPECT_EQ(cfg.ServerConfig->Get("ChannelAd.merge")->OptInt(0), 3);
  cfg.OnConfigInited(game::JObject::Parse(R"({"SupportQRCode":true,"share_url":"https://example.invalid/s"})"));
  EXPECT_TRUE(cfg.SupportQRCode);
  EXPECT_FALSE(cfg.SupportFeedback);  // kept from before
  EXPECT_EQ(cfg.ShareURL, "https://example.invalid/s");
  // No configuration: nothing changes, the change event still runs.
  cfg.OnConfigInited(nullptr);
  EXPECT_TRUE(cfg.SupportQRCode);
  EXPECT_EQ(changes, 3);
  // The game service's configuration event reaches the host's configuration.
  game::OrvaneCenter::OnConfigInited.Emit(game::JObject::Parse(R"({"SupportCDKey":true})"));
  EXPECT_TRUE(cfg.SupportCDKey);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(cfg.ToJson()->ToString(), R"({"TVMode":false,"Log":false,"ShowFPS":false})");
}

TEST_F(ClientHost, NativeConfigurationFromTheInitAnswer) {
  client.plugin->initAnswer = R"({"Config":{"UseVintra":true,"VintraAppID":"v1","TypeName":"tv"},"LoginData":{}})";
  Client* c = client.Start();
  EXPECT_TRUE(c->Config->UseVintra);
  EXPECT_EQ(c->Config->VintraAppID, "v1");
  EXPECT_EQ(c->Config->TypeName, "tv");
  EXPECT_FALSE(c->Config->SupportQuit);
  c->Config->SetNativeConfig(nullptr);  // changes nothing
  EXPECT_TRUE(c->Config->UseVintra);
  c->Config->SetNativeConfig(game::JObject::Parse("{}"));
  EXPECT_FALSE(c->Config->UseVintra);
  EXPECT_EQ(c->Config->TypeName, "tv");  // absent: keeps the old value
}

// A private asset root with the build's key resource and, per case, a configuration file.
class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("aero_client_config_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Resources");
    std::filesystem::create_directories(dir / "StreamingAssets");
    std::optional<std::string> key = engine::Resources::LoadText("DESKey");
    ASSERT_TRUE(key);
    std::ofstream(dir / "Resources" / "DESKey.json") << *key;
    saved = engine::Resources::AssetRoots();
    engine::Resources::SetAssetRoots({dir.string()});
  }
  void TearDown() override {
    engine::Resources::SetAssetRoots(saved);
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& text) { std::ofstream(dir / "StreamingAssets" / "Config.json", std::ios::binary) << text; }
  std::filesystem::path dir;
  std::vector<std::string> saved;
};

TEST_F(ConfigFile, ReadsTheEncryptedFileAndFallsBackToTheDefaults) {
  std::optional<std::string> good = game::DESUtil::DefaultEncrypt(R"({"Version":"2.1","VersionCode":7,"TVMode":true})");
  ASSERT_TRUE(good);
  std::optional<std::string> notAnObject = game::DESUtil::DefaultEncrypt("[1,2]");
  const struct {
    const char* name;
    std::optional<std::string> text;
    std::string reason;  // empty: no error
    int32_t versionCode;
  } cases[] = {
      {"good", *good, "", 7},
      {"missing", std::nullopt, "cannot be read", 0},
      {"not Base64", std::string("this is not base64!"), "not Base64", 0},
      {"undecryptable", std::string("QUJDREU="), "does not decrypt", 0},  // five bytes: no whole block
      {"not an object", *notAnObject, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "StreamingAssets" / "Config.json");
    if (c.text) Write(*c.text);
    engine::LogCapture log;
    std::unique_ptr<game::ClientConfig> cfg = game::ClientConfig::Load();
    EXPECT_EQ(cfg->VersionCode, c.versionCode);
    EXPECT_EQ(cfg->TVMode, c.versionCode == 7);
    EXPECT_EQ(cfg->Version, c.versionCode == 7 ? "2.1" : "");
    EXPECT_TRUE(cfg->SupportFeedback);
    EXPECT_EQ(cfg->TypeName, "test");
    if (c.reason.empty()) {
      EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Config.json"));
    } else {
      EXPECT_EQ(log.Count("Config.json"), 1u);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.reason));
    }
  }
}

// The start-up, the boot menu and the client host all ask for the packaged file: it is read and
// decrypted once while its size and time stay the same.
TEST_F(ConfigFile, ThePackagedFileIsReadOnceWhileItIsUnchanged) {
  std::optional<std::string> seven = game::DESUtil::DefaultEncrypt(R"({"Version":"2.1","VersionCode":7})");
  std::optional<std::string> eight = game::DESUtil::DefaultEncrypt(R"({"Version":"2.1","VersionCode":8})");
  ASSERT_TRUE(seven && eight && seven->size() == eight->size());
  Write(*seven);
  EXPECT_EQ(game::ClientConfig::PackagedVersionCode(), 7);
  std::filesystem::path file = dir / "StreamingAssets" / "Config.json";
  auto time = std::filesystem::last_write_time(file);
  Write(*eight);
  std::filesystem::last_write_time(file, time);
  EXPECT_EQ(game::ClientConfig::Load()->VersionCode, 7);
  EXPECT_EQ(game::ClientConfig::PackagedVersionCode(), 7);
  std::filesystem::last_write_time(file, time + std::chrono::seconds(1));  // a new package
  EXPECT_EQ(game::ClientConfig::PackagedVersionCode(), 8);
}

TEST(DESUtil, RoundTripsAndRefusesOtherKeys) {
  std::optional<std::string> cipher = game::DESUtil::Encrypt("{\"a\":\"é\"}", "12345678", "abcdefgh");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(game::DESUtil::Decrypt(*cipher, "12345678", "abcdefgh"), std::optional<std::string>("{\"a\":\"é\"}"));
  std::string error;
  std::optional<std::string> other = game::DESUtil::Decrypt(*cipher, "87654321", "abcdefgh", &error);
  EXPECT_TRUE(!other || *other != "{\"a\":\"é\"}");
  // The shipped configuration decrypts under the build's key resource.
  std::optional<std::string> shipped = engine::Resources::ReadStreamingAsset("Config.json");
  ASSERT_TRUE(shipped);
  std::optional<std::string> plain = game::DESUtil::DefaultDecrypt(*shipped, &error);
  ASSERT_TRUE(plain) << error;
  EXPECT_NE(plain->find("\"VersionCode\""), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ClientHost, RestartDestroysEveryRootAndStartsTheFirstSceneAgain) {
  Client* first = client.Start();
  engine::GameObject* scenery = engine::GameObject::Create("Scenery");
  engine::GameObject* kept = engine::GameObject::Create("KeptAcrossLoads");
  engine::DontDestroyOnLoad(kept);
  engine::Ref<engine::GameObject> a(scenery), b(kept), host(first->gameObject());
  engine::LogCapture log;
  Client::RestartGame();
  harness.Step(1.f / 60.f, 2);  // the scene loads at the end of the first frame; the boot menu starts in the next
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(host);
  EXPECT_TRUE(log.Contains("RestartGame: destroying KeptAcrossLoads"));
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Splash");
  // The first scene made a new host.
  ASSERT_NE(Client::Ins(), nullptr);
  EXPECT_EQ(Client::Ins()->gameObject()->name(), "Client");
  EXPECT_EQ(client.plugin->Count("init"), 2);
}

}  // namespace

namespace {

TEST_F(ClientHost, LoginListensToThePluginsLogout) {
  Client* c = client.Start();
  EXPECT_FALSE(c->Config->UseVintra);  // no account-service login: the module started at once
  engine::LogCapture log;
  client.plugin->Event("User.Logout", "{}");
  client.plugin->Pump();
  EXPECT_TRUE(log.Contains("LoginModule: the account logged out"));
  // Once the host is gone the plug-in's events reach nobody.
  c->Destroy();
  harness.Step();
  log.Clear();
  client.plugin->Event("User.Logout", "{}");
  client.plugin->Pump();
  EXPECT_FALSE(log.Contains("logged out"));
}

}  // namespace

namespace {

TEST_F(ClientHost, BackPressAsksThePluginToQuitWhenTheKeyIsReleased) {
  client.Start();
  engine::Options o;
  o.headless = true;
  engine::InstallInput(o);
  engine::Input::Reset();
  engine::GameObject::Create("Back")->AddComponent<game::NativeBackPress>();
  harness.Step();
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  harness.Step();  // down
  EXPECT_EQ(client.plugin->Count("quit"), 0);
  harness.Step();  // up
  EXPECT_EQ(client.plugin->Count("quit"), 1);
  harness.Step();
  EXPECT_EQ(client.plugin->Count("quit"), 1);
  engine::Input::Reset();
}

}  // namespace
