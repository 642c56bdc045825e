#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "economy_fixture.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "game/economy/plane_catalogue.h"
#include "game/client/interstitial.h"

namespace {

using game::CatalogueError;
using game::GameData;
using game::PlaneCatalogue;
using game::Utils;
using platform::Decimal;

TEST(PlaneCatalogueContent, BadContentNamesTheResourceAndTheEntry) {
  const std::string two = R"({"PlaneData":[{"price":"100","earnings":"4"},{"price":"300","earnings":"9"}]})";
  const struct {
    const char* text;
    int levels;
    const char* message;
  } cases[] = {
      {"", 2, "no \"PlaneData\" array"},
      {"not json", 2, "no \"PlaneData\" array"},
      {R"({"PlaneData":{}})", 2, "no \"PlaneData\" array"},
      {two.c_str(), 3, "\"PlaneData\" has 2 entries for 3 plane levels (level 3 is missing)"},
      {R"({"PlaneData":[{"price":"1x0","earnings":"4"}]})", 1,
       "PlaneData[0] (level 1) \"price\" is not a decimal amount: \"1x0\""},
      {R"({"PlaneData":[{"price":"100","earnings":"4"},{"price":"300"}]})", 2,
       "PlaneData[1] (level 2) \"earnings\" is missing"},
      {R"({"PlaneData":[{"price":"100","earnings":true}]})", 1,
       "PlaneData[0] (level 1) \"earnings\" is not a decimal amount: Bool"},
      {R"({"PlaneData":[{"price":"-5","earnings":"4"}]})", 1, "PlaneData[0] (level 1) \"price\""},
      {R"({"PlaneData":[7]})", 1, "PlaneData[0] is not an object"},
  };
  for (const auto& c : cases) {
    try {
      PlaneCatalogue::Parse(c.text, c.levels);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const CatalogueError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("Bad catalogue resource \"Config\": "), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
  PlaneCatalogue ok = PlaneCatalogue::Parse(two, 2);
  EXPECT_EQ(ok.prices[1], Decimal(300));
  EXPECT_EQ(ok.otherVer, "");
  EXPECT_TRUE(ok.startScale);
}

// The shipped catalogue covers every level of the shipped atlas and rises level by level: each level
// earns more than the two planes merged into it, and costs more than two of the level below.
TEST(PlaneCatalogueContent, ShippedCurve) {
  PlaneCatalogue c = PlaneCatalogue::Parse(*engine::Resources::LoadText("Config"), 40);
  ASSERT_EQ(c.prices.size(), 40u);
  EXPECT_LE(c.prices[0] + c.prices[0] * Decimal::FromScaled(107, 2), Decimal(10000));  // the tutorial's two
  for (size_t i = 1; i < 40; ++i) {
    EXPECT_GT(c.earnings[i], c.earnings[i - 1] * 2) << "level " << i + 1;
    EXPECT_GT(c.prices[i], c.prices[i - 1] * 2) << "level " << i + 1;
    // Buying a level outright costs ever more seconds of its own earnings.
    EXPECT_GT(c.prices[i] / c.earnings[i], c.prices[i - 1] / c.earnings[i - 1]) << "level " << i + 1;
  }
  EXPECT_GE(c.prices[39], Decimal::Pow10(26));  // prices reach the "ae" unit
  EXPECT_LT(c.prices[39], Decimal::Pow10(28));
}

class GameDataTest : public econ_test::Economy {};

TEST_F(GameDataTest, StartsFromTheAtlasAndTheCatalogue) {
  Utils::SetUnlockedPlaneLevel(3);
  engine::LogCapture log;
  GameData* data = BuildCatalogue();
  ASSERT_TRUE(data->Loaded());
  EXPECT_EQ(GameData::Ins, data);
  ASSERT_EQ(game::PlaneSprite::Ins->MaxPlaneCount, 40);
  ASSERT_EQ(data->PlaneInfos.size(), 40u);
  EXPECT_TRUE(data->PlaneInfos[1].Visible);  // levels 1 and 2 buyable at unlocked level 3
  EXPECT_FALSE(data->PlaneInfos[2].Visible);
  EXPECT_FLOAT_EQ(data->PlaneInfos[0].Speed, 1.0f / 6);
  EXPECT_FLOAT_EQ(data->PlaneInfos[0].Earnings, 1.0f / 6 - 0.1f);
  EXPECT_FLOAT_EQ(data->PlaneInfos[39].Speed, (1 + 0.125f * 39) / 6);
  EXPECT_TRUE(log.Contains("IsChannelAd==>False"));

  // A new unlocked level makes the level before it buyable (the shop dot: the home-screen tests).
  Utils::SetUnlockedPlaneLevel(5);
  EXPECT_TRUE(data->PlaneInfos[3].Visible);
}

TEST_F(GameDataTest, ReminderNotifications) {
  GameData* data = BuildCatalogue();
  auto& repeats = game::Client::Ins()->Notification->RepeatDayMessage;
  ASSERT_EQ(repeats.size(), 1u);
  EXPECT_EQ(repeats[0]->Time.Hour, 8);
  EXPECT_EQ(repeats[0]->Time.Minute, 30);
  EXPECT_EQ(repeats[0]->Time.Second, -1);
  EXPECT_FALSE(repeats[0]->Title.has_value());
  EXPECT_FALSE(GameData::PushRepeat()) << "not marked before it is handed over";
  // Paused: a one-shot reminder two hours from now; resumed: every reminder is cleared.
  int cleanedBefore = client.plugin->Count("cleanNotification");
  data->OnApplicationPause(true);
  const auto* sent = client.plugin->Last("localNotification");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->args[0], "");
  EXPECT_EQ(sent->args[2], std::to_string(1767225600000LL + 7200000));
  EXPECT_EQ(sent->args[3], "false");
  data->OnApplicationPause(false);
  EXPECT_EQ(client.plugin->Count("cleanNotification"), cleanedBefore + 1);
  // A quit without a pause hands the daily reminder over, and only then is it marked.
  engine::World::Get().BroadcastQuit();
  const auto* daily = client.plugin->Last("localNotification");
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->args[1], repeats[0]->Message);
  EXPECT_EQ(daily->args[3], "true");
  EXPECT_TRUE(GameData::PushRepeat());
  // The daily reminder is added on the very first run only.
  engine::Destroy(data->gameObject());
  harness->Step();
  repeats.clear();
  BuildCatalogue();
  EXPECT_TRUE(repeats.empty());
}

TEST_F(GameDataTest, BadCatalogueStopsTheStartWithOneMessage) {
  auto dir = std::filesystem::temp_directory_path() / "aero_econ_bad_catalogue";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Config.json") << R"({"PlaneData":[{"price":"100","earnings":"4"}]})";
  engine::Resources::SetOverrideHook([&](const std::string& path, bool streaming) -> std::optional<std::string> {
    if (!streaming && path.rfind("Config", 0) == 0) return (dir / "Config.json").string();
    return std::nullopt;
  });
  engine::LogCapture log;
  GameData* data = BuildCatalogue();
  engine::Resources::SetOverrideHook(nullptr);
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(data->Loaded());
  EXPECT_TRUE(engine::App::quitRequested());
  EXPECT_EQ(engine::App::exitStatus(), 1);
  EXPECT_EQ(log.Count("Bad catalogue resource \"Config\""), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "\"PlaneData\" has 1 entries for 40 plane levels (level 2 is missing)"));
}

TEST_F(GameDataTest, InterstitialCap) {
  BuildCatalogue();
  std::vector<std::string> shown;
  // The plug-in starts and ends each interstitial at once.
  client.plugin->onCall = [&](const client_test::RecordingPlugin::CallRecord& c) {
    if (c.method != "showInterAds") return;
    shown.push_back(c.args[0]);
    client.plugin->Answer(std::stoi(c.args[1]), "{}");
    client.plugin->Answer(std::stoi(c.args[2]), R"({"Status":true})");
    client.plugin->Pump();
  };
  // The server's cap table reaches the catalogue through the configuration's change event.
  game::Client::Ins()->Config->OnConfigInited(game::JObject::Parse(R"({"ChannelAd":{"merge":2,"openBox":3}})"));
  ASSERT_TRUE(GameData::IsChannelAd);
  engine::LogCapture log;
  int started = 0, finished = 0;
  std::string pattern;
  for (int i = 0; i < 4; ++i) {
    size_t before = shown.size();
    game::Interstitial::Show("merge", [&] { ++started; }, [&] { ++finished; });
    pattern += shown.size() > before ? 'S' : '-';
  }
  EXPECT_EQ(pattern, "-S-S");
  EXPECT_EQ(started, 2);
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(log.Contains("merge==>1==>False"));
  EXPECT_TRUE(log.Contains("merge==>0==>True"));
  // Not in the table: always shown; the empty placement too.
  EXPECT_TRUE(GameData::SetChannelAdCount("other"));
  EXPECT_TRUE(GameData::SetChannelAdCount(""));
  pattern.clear();
  for (int i = 0; i < 6; ++i) pattern += GameData::SetChannelAdCount("openBox") ? 'S' : '-';
  EXPECT_EQ(pattern, "--S--S");
  // Without a table every request goes to the ads module.
  game::Client::Ins()->Config->OnConfigInited(game::JObject::Parse("{}"));
  EXPECT_FALSE(GameData::IsChannelAd);
  shown.clear();
  game::Interstitial::Show("merge");
  game::Interstitial::Show("merge");
  EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
