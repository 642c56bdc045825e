// The game against the real aerodrome-services: a patch set made by make_patch is found, downloaded,
// verified and installed, the game restarts into it and shows the patched text and version; a later
// start repairs a damaged file; a service that is down leaves the game playing.
#include <gtest/gtest.h>

#include <regex>

#include "engine/resources.h"
#include "game/core/des_util.h"
#include "game/core/jobject.h"
#include "game/core/jvalue.h"
#include "services_process.h"

namespace {

using e2e::ServicesProcess;
using e2e::TempDir;

// The packaged text table and client configuration the patch starts from.
std::string Packaged(const std::string& resource) {
  // EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
  // that returns a string. A missing resource is recorded as a failure and the test goes on with
  // empty text.
  auto text = engine::Resources::LoadText(resource);
  EXPECT_TRUE(text) << resource;
  return text.value_or("");
}

// Changes only the first match, in its own copy of the text. If nothing matches, the test is
// marked failed and the text comes back as it was, so a changed packaged file does not go
// unnoticed.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

struct GameRun {
  int status = -1;
  std::string log;   // stdout and stderr of the game
  std::string tree;  // the object tree at exit
};

// Runs the game once and collects what it left behind. The data directory is kept between calls,
// which is how a later run meets the patch an earlier one installed. An empty services address
// leaves the option out altogether.
GameRun RunGame(const std::filesystem::path& data, const std::string& services, const std::filesystem::path& work,
            const std::string& seconds = "6") {
  // Old output is removed first, so a run that writes nothing cannot be judged by the files of the
  // run before.
  std::filesystem::remove(work / "tree.json");
  std::filesystem::remove(work / "game.log");
  std::vector<std::string> argv = {e2e::BinPath("aerodrome"), "--headless", "--size", "540x960", "--dt", "0.05",
                                   "--seconds", seconds, "--data-dir", data.string(), "--dump-tree",
                                   (work / "tree.json").string()};
  if (!services.empty()) {
    argv.push_back("--services");
    argv.push_back(services);
  }
  GameRun r;
  r.status = e2e::RunProgram(argv, work / "game.log");
  r.log = e2e::ReadAll(work / "game.log");
  r.tree = e2e::ReadAll(work / "tree.json");
  return r;
}

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool Shows(const GameRun& r, const std::string& text) {
  return r.tree.find("\"text\":\"" + text + "\"") != std::string::npos;
}

class GameUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plainConfig = *game::DESUtil::DefaultDecrypt(e2e::ReadAll(ConfigFile()));
    auto config = game::JObject::OptParse(plainConfig);
    versionCode = (*config)["VersionCode"]->OptInt(-1);
    version = (*config)["Version"]->OptString();
    ASSERT_GE(versionCode, 0);
  }
  static std::filesystem::path ConfigFile() {
    auto f = engine::Resources::FindStreamingAsset("Config.json");
    EXPECT_TRUE(f);
    return f.value_or("");
  }
  // The patch: the English buy tip says something else, and the configuration names version 9.9.9
  // (the next patch version each time it is made).
  void MakePatch(const std::string& tip = "Patched: tap to buy!", const std::string& named = "9.9.9") {
    e2e::WriteAll(t / "src/Resources/en/UIPrefabText.json",
                  Replace(Packaged("en/UIPrefabText"), "\"Tap here to buy a plane\"", "\"" + tip + "\""));
    std::string config = Replace(plainConfig, "\"" + version + "\"", "\"" + named + "\"");
    e2e::WriteAll(t / "src/StreamingAssets/Config.json", *game::DESUtil::DefaultEncrypt(config));
    ASSERT_EQ(e2e::RunProgram({e2e::BinPath("make_patch"), "--from", (t / "src").string(), "--root",
                               (t / "root").string(), "--version-code", std::to_string(versionCode), "--info",
                               "demo patch"},
                              t / "make_patch.log"),
              0)
        << e2e::ReadAll(t / "make_patch.log");
  }

  TempDir t{"game"};
  std::string plainConfig, version;
  int versionCode = -1;
};

TEST_F(GameUpdateTest, DownloadsVerifiesRestartsAndShowsThePatch) {
  MakePatch();
  ServicesProcess s(t / "root", t / "services.log");

  GameRun first = RunGame(t / "data", s.base(), t.path());
  ASSERT_EQ(first.status, 0) << first.log;
  EXPECT_NE(first.log.find("Find patch: demo patch"), std::string::npos) << first.log;
  EXPECT_NE(first.log.find("Update Finished"), std::string::npos) << first.log;
  EXPECT_TRUE(Shows(first, "Patched: tap to buy!")) << "after the restart the patched table is read";
  EXPECT_TRUE(Shows(first, "ver:9.9.9.1")) << "the configuration came from the patch";
  EXPECT_TRUE(std::filesystem::exists(t / "data/Update/.patchIndex"));
  EXPECT_TRUE(std::filesystem::exists(t / "data/Update/Config"));
  std::string log = s.Log();
  EXPECT_NE(log.find("GET /api/update/file/" + std::to_string(versionCode) + "/1/Config 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /api/update/file/" + std::to_string(versionCode) + "/1/en_!_UIPrefabText 200"), std::string::npos);

  // The next start checks, verifies and fetches nothing.
  size_t gets = Count(log, "GET /api/update/file/");
  EXPECT_EQ(gets, 2u);
  GameRun second = RunGame(t / "data", s.base(), t.path(), "3");
  EXPECT_TRUE(Shows(second, "Patched: tap to buy!"));
  EXPECT_TRUE(Shows(second, "ver:9.9.9.1"));
  EXPECT_EQ(Count(s.Log(), "GET /api/update/file/"), gets) << "nothing downloaded again";
  EXPECT_EQ(Count(s.Log(), "POST /api/update/check"), 3u) << "install, the check after it, the next start";

  // Offline, a text bundle with one byte flipped is not used: the packaged texts show.
  std::string bundle = e2e::ReadAll(t / "data/Update/en_!_UIPrefabText");
  std::string flipped = bundle;
  flipped[flipped.size() / 2] ^= 0x20;
  e2e::WriteAll(t / "data/Update/en_!_UIPrefabText", flipped);
  GameRun offline = RunGame(t / "data", "", t.path(), "2");
  EXPECT_EQ(offline.status, 0) << offline.log;
  EXPECT_TRUE(Shows(offline, "Tap here to buy a plane")) << offline.log;
  EXPECT_TRUE(Shows(offline, "ver:9.9.9.1"));
  e2e::WriteAll(t / "data/Update/en_!_UIPrefabText", bundle);

  // A damaged file is found at the next check and fetched again.
  e2e::WriteAll(t / "data/Update/Config", "damaged");
  GameRun third = RunGame(t / "data", s.base(), t.path());
  EXPECT_EQ(e2e::ReadAll(t / "data/Update/Config"), e2e::ReadAll(t / "src/StreamingAssets/Config.json"));
  EXPECT_TRUE(Shows(third, "ver:9.9.9.1")) << third.log;
  EXPECT_EQ(Count(s.Log(), "GET /api/update/file/"), gets + 1) << "only the damaged file";
}

TEST_F(GameUpdateTest, WithTheServiceDownOrOfflineTheGamePlaysOn) {
  // The first address points at a port where no server is expected to listen; the empty one starts
  // the game without a services address.
  for (const std::string& services : {std::string("http://127.0.0.1:1"), std::string()}) {
    SCOPED_TRACE(services);
    GameRun r = RunGame(t / "data", services, t.path(), "3");
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_TRUE(Shows(r, "Tap here to buy a plane"));
    EXPECT_TRUE(Shows(r, "ver:" + version + ".0"));
    // Compares two yes-or-no values: the update error must be logged when an address was given,
    // and must not be logged when there was none.
    EXPECT_EQ(r.log.find("热更新出错") != std::string::npos, !services.empty()) << r.log;
  }
}

// A new package (its configuration one version code up) replaces a patched one: the patches of the
// old package go, whatever version code the patched configuration names, and the new package's own
// configuration and texts show.
TEST_F(GameUpdateTest, ANewPackageDropsThePatchesOfTheOldOne) {
  MakePatch();
  {
    ServicesProcess s(t / "root", t / "services.log");
    GameRun patched = RunGame(t / "data", s.base(), t.path());
    ASSERT_TRUE(Shows(patched, "ver:9.9.9.1")) << patched.log;
  }
  // The upgraded package: its own configuration in front of the packaged assets.
  game::JObjectPtr upgraded = game::JObject::OptParse(plainConfig);
  upgraded->Set("Version", std::make_shared<game::JString>("7.7.7"));
  upgraded->Set("VersionCode", std::make_shared<game::JInt>(versionCode + 1));
  e2e::WriteAll(t / "package/StreamingAssets/Config.json", *game::DESUtil::DefaultEncrypt(upgraded->ToString()));
  std::string roots = (t / "package").string();
  for (const auto& root : engine::Resources::AssetRoots()) roots.append(":").append(std::filesystem::absolute(root).string());
  ::setenv("AERO_ASSETS_DIR", roots.c_str(), 1);
  GameRun r = RunGame(t / "data", "", t.path(), "3");
  ::unsetenv("AERO_ASSETS_DIR");
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(Shows(r, "ver:7.7.7.0")) << r.log;
  EXPECT_FALSE(Shows(r, "Patched: tap to buy!")) << "the packaged text, not the old patch";
  EXPECT_FALSE(std::filesystem::exists(t / "data/Update/Config"));
  EXPECT_FALSE(std::filesystem::exists(t / "data/Update/en_!_UIPrefabText"));
}

// The game killed at every step of installing a second patch over a first: every later start shows
// one whole version, the first or the second, never the new configuration with the old texts.
TEST_F(GameUpdateTest, AnInstallationKilledAtAnyStepLeavesOneWholeVersion) {
  MakePatch();
  ServicesProcess s(t / "root", t / "services.log");
  GameRun first = RunGame(t / "data", s.base(), t.path());
  ASSERT_TRUE(Shows(first, "ver:9.9.9.1")) << first.log;
  std::filesystem::copy(t / "data", t / "first", std::filesystem::copy_options::recursive);
  MakePatch("Second: tap to buy!", "9.9.10");

  int kills = 0, seenSecond = 0;
  for (int step = 1; step < 20; ++step) {
    SCOPED_TRACE("killed before step " + std::to_string(step));
    std::filesystem::remove_all(t / "data");
    std::filesystem::copy(t / "first", t / "data", std::filesystem::copy_options::recursive);
    std::string fault = "kill:" + std::to_string(step);
    ::setenv("AERO_UPDATE_FAULT", fault.c_str(), 1);
    GameRun cut = RunGame(t / "data", s.base(), t.path());
    ::unsetenv("AERO_UPDATE_FAULT");
    if (cut.status == 0) break;  // past the last step
    ++kills;
    GameRun after = RunGame(t / "data", "", t.path(), "2");
    ASSERT_EQ(after.status, 0) << after.log;
    bool oldOne = Shows(after, "ver:9.9.9.1") && Shows(after, "Patched: tap to buy!");
    bool newOne = Shows(after, "ver:9.9.10.2") && Shows(after, "Second: tap to buy!");
    EXPECT_TRUE(oldOne || newOne) << after.tree.substr(0, 2000);
    seenSecond += newOne;
  }
  // Two files staged, the index switched, two moved in, the staging folder removed.
  EXPECT_GE(kills, 6);
  EXPECT_GE(seenSecond, 1) << "a kill after the switch ends the installation at the next start";
  GameRun whole = RunGame(t / "data", s.base(), t.path(), "3");
  EXPECT_TRUE(Shows(whole, "ver:9.9.10.2") && Shows(whole, "Second: tap to buy!")) << whole.log;
}

}  // namespace
