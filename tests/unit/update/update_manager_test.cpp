// The update manager against a fake update service: install, deletions, verification and repair,
// the version-change wipe, the refusals, and a service that is down, slow or talks nonsense.
#include "update_fixture.h"

#include "game/core/u_resources.h"
#include "game/core/jobject.h"
#include "platform/bundle.h"

namespace {

using update_test::Read;
using update_test::RecordingListener;
using update_test::UpdateFixture;
using update_test::Write;

// Wraps the two phases of an update. Check asks the service and waits for the answer; Install
// downloads what was found and waits for the check that follows.
class UpdateManagerTest : public UpdateFixture {
 protected:
  game::UpdateManager* Manager() { return game::UpdateManager::Ins(); }
  void Check(RecordingListener& l) {
    // A listener may already hold lines from an earlier round, so the wait is for a new call and
    // for the check to have ended.
    size_t before = l.calls.size();
    Manager()->CheckUpdate(Url("/check"), nullptr, &l);
    ASSERT_TRUE(Until([&] { return l.calls.size() > before && !Manager()->checking(); })) << l.Text();
  }
  void Install(RecordingListener& l) {
    Manager()->GotoPatchUpdate();
    // An earlier "Finish" would end this wait at once, so tests clear the calls before a second
    // install with the same listener. The list must not be empty either, which a preceding Check
    // ensures.
    ASSERT_TRUE(Until([&] { return l.Has("Finish") || l.calls.back().rfind("Fail", 0) == 0; })) << l.Text();
    // After a finished download the manager checks again by itself. Waiting for that lets callers
    // look at its result.
    ASSERT_TRUE(Until([&] { return !Manager()->checking(); }));
  }
  // The decrypted local index.
  game::JObjectPtr IndexFile() {
    auto text = game::UpdateManager::DecryptIndex(Read(Downloads() / ".patchIndex"));
    EXPECT_TRUE(text) << "the index decrypts";
    return game::JObject::OptParse(text ? *text : "");
  }
};

TEST_F(UpdateManagerTest, InstallsVerifiesRepairsAndWipesOnANewPackage) {
  RecordingListener l;
  Manager()->Init(7);
  EXPECT_EQ(Manager()->PatchVersionCode(), 0) << "an empty local index";
  // Gives the deletion entry a real file to remove.
  Write(Downloads() / "Gone", "to be deleted");
  checkReply = Reply(2, 3, {{"Config", 3, std::string("new config")}, {"en_!_Texts", 2, std::string(5000, 'x')}, {"Gone", 3, std::nullopt}});
  Check(l);
  // 10 bytes of Config and 5000 of the text file make 5010.
  EXPECT_EQ(l.calls.at(0), "Patch notice 5010") << "the deletion does not count towards the size";
  {
    auto p = game::JObject::OptParse(requests.at(0));
    // The default of -9 tells a missing field from a real zero, which matters for the patch
    // version on the next line.
    EXPECT_EQ((*p)["version"]->OptInt(-9), 7);
    EXPECT_EQ((*p)["patchVersion"]->OptInt(-9), 0);
  }

  // Changed between the check and the install, because the repeated check gets this answer. Type 0
  // lets it pass, while another type 2 would announce a patch again.
  checkReply = Reply(0, 3, {{"Config", 3, std::string("new config")}, {"en_!_Texts", 2, std::string(5000, 'x')}, {"Gone", 3, std::nullopt}});
  Install(l);
  EXPECT_EQ(Read(Downloads() / "Config"), "new config");
  EXPECT_EQ(Read(Downloads() / "en_!_Texts").size(), 5000u);
  EXPECT_FALSE(std::filesystem::exists(Downloads() / "Gone"));
  // A deletion reports progress like a download does; as the third entry it gives 2/3.
  EXPECT_TRUE(l.Has("Progress Gone 2/3")) << l.Text();
  // The repeated check verifies what was installed and passes.
  ASSERT_GE(l.calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(l.calls.end() - 4, l.calls.end()),
            (std::vector<std::string>{"Finish", "VerifyStart", "VerifySuccess", "Pass"}))
      << l.Text();
  EXPECT_EQ(Manager()->PatchVersionCode(), 3);
  auto index = IndexFile();
  EXPECT_EQ((*index)["Version"]->OptInt(-1), 7);
  EXPECT_EQ((*index)["PatchVersion"]->OptInt(-1), 3);
  // The recorded MD5 is what a later verification can compare the file with.
  EXPECT_EQ((*(*(*index)["Patches"])["Config"])["MD5"]->OptString(), platform::Md5Hex("new config"));
  EXPECT_EQ((*(*index)["Patches"])["Gone"]->Type(), game::JType::Object) << "deletions are recorded";
  EXPECT_EQ(Read(Downloads() / ".patchIndex").substr(0, 3) != "\xEF\xBB\xBF", true) << "no byte-order mark";

  // A damaged file and a deleted one that came back are found and repaired.
  Write(Downloads() / "Config", "damaged");
  // The recorded deletion is what makes this file wrong: the index says that Gone should not
  // exist.
  Write(Downloads() / "Gone", "back again");
  l.calls.clear();
  downloads.clear();
  Check(l);
  // The service still answers type 0, so the problem is found by verifying local files. The size
  // of 10 is Config alone, since removing Gone needs no download.
  EXPECT_EQ(l.calls, (std::vector<std::string>{"VerifyStart", "Patch notice 10", "VerifyFail"})) << l.Text();
  Install(l);
  // The log was cleared above, so it holds this repair and nothing from the first install.
  EXPECT_EQ(downloads, std::vector<std::string>{"Config"}) << "only the damaged file is fetched again";
  EXPECT_EQ(Read(Downloads() / "Config"), "new config");
  EXPECT_FALSE(std::filesystem::exists(Downloads() / "Gone"));
  EXPECT_EQ(l.calls.back(), "Pass") << l.Text();

  // The package changed: every downloaded file goes.
  Manager()->Init(8);
  // The package version no longer matches the 7 in the index, so the patch version falls back to 0
  // and the files below go with it.
  EXPECT_EQ(Manager()->PatchVersionCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(Downloads() / "Config"));
  EXPECT_FALSE(std::filesystem::exists(Downloads() / ".patchIndex"));
  EXPECT_TRUE(std::filesystem::is_empty(Downloads()));
}

TEST_F(UpdateManagerTest, ANewerPatchVersionFetchesOnlyWhatChanged) {
  RecordingListener l;
  Manager()->Init(7);
  checkReply = Reply(2, 1, {{"A", 1, std::string("a1")}, {"B", 1, std::string("b1")}});
  Check(l);
  checkReply = Reply(0, 1, {{"A", 1, std::string("a1")}, {"B", 1, std::string("b1")}});
  Install(l);
  downloads.clear();
  l.calls.clear();
  // A is listed again with the same version and content, so B is the one entry that differs from
  // the index.
  checkReply = Reply(2, 2, {{"A", 1, std::string("a1")}, {"B", 2, std::string("b2")}});
  Check(l);
  checkReply = Reply(0, 2, {{"A", 1, std::string("a1")}, {"B", 2, std::string("b2")}});
  Install(l);
  EXPECT_EQ(downloads, std::vector<std::string>{"B"});
  EXPECT_EQ(Read(Downloads() / "B"), "b2");
  EXPECT_EQ(Manager()->PatchVersionCode(), 2);
}

TEST_F(UpdateManagerTest, RefusesFileNamesThatAreNotPlainNames) {
  // The names cover parent directories, separators, a drive prefix, an absolute path and the index
  // file itself. The last one is escaped for JSON and arrives as a, one backslash, b.
  for (const char* bad : {"../escape", "a/b", "..", "C:evil", "/etc/x", ".patchIndex", "a\\\\b"}) {
    SCOPED_TRACE(bad);
    RecordingListener l;
    Manager()->Init(7);
    files.clear();
    // A harmless entry travels with each bad name, to see that the bad one makes the whole install
    // fail.
    checkReply = Reply(2, 1, {{"Fine", 1, std::string("ok")}, {bad, 1, std::string("evil")}});
    Check(l);
    // The check alone gives one callback; the name is refused when the install starts.
    ASSERT_EQ(l.calls.size(), 1u) << l.Text();
    Manager()->GotoPatchUpdate();
    ASSERT_TRUE(Until([&] { return l.calls.back().rfind("Fail", 0) == 0 || l.Has("Finish"); })) << l.Text();
    EXPECT_NE(l.calls.back().find("not a plain file name"), std::string::npos) << l.Text();
    EXPECT_FALSE(std::filesystem::exists(dir / "data/escape"));
    EXPECT_FALSE(std::filesystem::exists(dir / "escape"));
    // Whether Fine was fetched before the refusal is left open; the bad name must not appear.
    for (const auto& d : downloads) EXPECT_EQ(d, "Fine") << "the refused entry is never fetched";
    downloads.clear();
    // All names run within one fixture, so the downloads are removed before the next round.
    std::filesystem::remove_all(Downloads());
  }
}

TEST_F(UpdateManagerTest, AFileThatDoesNotMatchItsMd5ReplacesNothing) {
  RecordingListener l;
  Manager()->Init(7);
  checkReply = Reply(2, 1, {{"Config", 1, std::string("v1")}});
  Check(l);
  checkReply = Reply(0, 1, {{"Config", 1, std::string("v1")}});
  Install(l);
  ASSERT_EQ(Read(Downloads() / "Config"), "v1");

  l.calls.clear();
  checkReply = Reply(2, 2, {{"Config", 2, std::string("v2")}});
  files["Config"] = "tampered";
  Check(l);
  Install(l);
  EXPECT_EQ(l.calls.back(), "Fail Config: the downloaded file does not match its MD5") << l.Text();
  EXPECT_EQ(Read(Downloads() / "Config"), "v1") << "the installed file stays";
  EXPECT_FALSE(std::filesystem::exists(Downloads() / ".Config.tmp"));
  EXPECT_EQ(Manager()->PatchVersionCode(), 1) << "the index still describes what is installed";
}

TEST_F(UpdateManagerTest, AServiceThatIsDownSlowOrTalksNonsenseIsAnError) {
  Manager()->Init(7);
  struct Case {
    const char* what;
    std::string url;
    int status;
    std::string body;
    const char* error;  // start of the error text
  };
  std::vector<Case> cases = {
      {"not JSON", Url("/check"), 200, "<html>hello</html>", "Error the update service's reply is not a JSON object"},
      {"no P", Url("/check"), 200, R"({"Q":1})", "Error the update service's reply has no \"P\" object"},
      {"an E", Url("/check"), 200, R"({"E":"no such app"})", "Error no such app"},
      {"a 400 with E", Url("/check"), 400, R"({"E":"\"version\" must be a whole number"})", "Error HTTP 400: \"version\""},
      {"down", "http://127.0.0.1:1/check", 200, "", "Error "},
  };
  // The last case points at a loopback port where no service is expected. Its error text depends
  // on the system, so just the "Error " prefix is compared.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingListener l;
    checkReply = c.body;
    checkStatus = c.status;
    Manager()->CheckUpdate(c.url, nullptr, &l);
    ASSERT_TRUE(Until([&] { return !l.calls.empty(); })) << l.Text();
    // A failure must be reported once, without a pass or a second error after it.
    EXPECT_EQ(l.calls.size(), 1u) << l.Text();
    EXPECT_EQ(l.calls[0].rfind(c.error, 0), 0u) << l.Text();
  }
  // An unknown type is no outcome at all.
  RecordingListener quiet;
  checkStatus = 200;
  checkReply = R"({"P":{"Type":9}})";
  Manager()->CheckUpdate(Url("/check"), nullptr, &quiet);
  // No callback is going to arrive, so the end of the check is the one thing to wait for.
  ASSERT_TRUE(Until([&] { return !Manager()->checking(); }));
  EXPECT_TRUE(quiet.calls.empty());

  // A check that gets no answer ends after the queue's 20 s, in game time, without blocking frames.
  RecordingListener slow;
  Manager()->CheckUpdate(Url("/slow"), nullptr, &slow);
  // Stops at 19.5 s, still inside the limit; the next second crosses 20. The handler keeps holding
  // its answer until TearDown releases it.
  harness.StepSeconds(19.5);
  EXPECT_TRUE(slow.calls.empty());
  harness.StepSeconds(1.0);
  EXPECT_EQ(slow.calls, std::vector<std::string>{"Error TimeOut"});
}

TEST_F(UpdateManagerTest, AFullPackageIsOpenedInTheBrowser) {
  std::vector<std::string> opened;
  engine::Device::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  RecordingListener l;
  Manager()->Init(7);
  checkReply = R"({"P":{"Type":1,"Version":8,"URL":"https://example.invalid/aerodrome-8","Info":"new build"}})";
  Check(l);
  EXPECT_EQ(l.calls, std::vector<std::string>{"Main new build"});
  Manager()->GoToMainUpdate();
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/aerodrome-8"});
  engine::Device::SetUrlOpener(nullptr);
}

TEST_F(UpdateManagerTest, AnUnreadableIndexStartsClean) {
  // An index that cannot be decoded counts as no index. Files it might have described cannot be
  // accounted for, so Config is removed with it.
  Write(Downloads() / ".patchIndex", "not base64 at all!");
  Write(Downloads() / "Config", "unknown");
  Manager()->Init(7);
  EXPECT_EQ(Manager()->PatchVersionCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(Downloads() / "Config"));
}

TEST_F(UpdateManagerTest, PatchedResourcesAndStreamingAssetsReplaceThePackagedOnes) {
  RecordingListener l;
  Manager()->Init(7);
  platform::Bundle texts;
  texts.Add("UIPrefabText.json", R"({"Hello":"Patched"})");
  platform::Bundle atlas;
  atlas.Add("Icons.atlas.json", R"({"image":"Icons.png","sprites":{}})");
  atlas.Add("Icons.png", "png bytes");
  checkReply = Reply(2, 1, {{"Config", 1, std::string("streamed config")}, {"en_!_UIPrefabText", 1, texts.Write()},
                            {"Art_!_Icons", 1, atlas.Write()}});
  Check(l);
  checkReply = Reply(0, 1, {});
  Install(l);
  ASSERT_EQ(l.calls.back(), "Pass") << l.Text();

  auto* res = game::ResManager::Ins();
  EXPECT_EQ(game::UResources::LoadText("en/UIPrefabText").value_or(""), R"({"Hello":"Patched"})");
  EXPECT_EQ(game::UResources::LoadStreamingAsset("Config.json").text, "streamed config");
  EXPECT_EQ(game::UResources::ReqFile("Config").value_or(""), (Downloads() / "Config").string());
  EXPECT_FALSE(game::UResources::ReqFile("../prefs.db"));
  // An atlas's index and image lie side by side for the engine's loaders.
  auto index = engine::Resources::FindFile("Art/Icons", {".atlas.json"});
  ASSERT_TRUE(index);
  EXPECT_EQ(Read(std::filesystem::path(*index).parent_path() / "Icons.png"), "png bytes");
  // A name the bundle lacks falls back to the packaged resources; a bundle never serves as a
  // streaming asset.
  EXPECT_FALSE(game::ResManager::ResolveResource("en/UIPrefabText.txt"));
  EXPECT_FALSE(game::ResManager::ResolveStreaming("en/UIPrefabText.json"));
  // The key resources are never taken from a patch.
  Write(Downloads() / "DESKey", platform::Bundle{{{"DESKey.json", R"({"key":"aaaaaaaa","iv":"bbbbbbbb"})"}}}.Write());
  game::ResManager::RefreshFiles();
  EXPECT_FALSE(game::ResManager::ResolveResource("DESKey.json"));

  EXPECT_GE(res->cachedCount(), 1u);
  engine::SceneManager::Register("UpdateTestScene", [] {});
  engine::SceneManager::LoadScene("UpdateTestScene");
  harness.Step();
  harness.Step();
  harness.Step();
  EXPECT_EQ(res->cachedCount(), 0u) << "the cache is emptied after a scene load";
}

TEST_F(UpdateManagerTest, AnIndexThatCannotBeWrittenFailsTheUpdateOnceAndStopsTheChecks) {
  RecordingListener l;
  Manager()->Init(7);
  Write(Downloads() / ".patchIndex" / "in the way", "a directory where the index goes");
  checkReply = Reply(2, 1, {{"Config", 1, std::string("v1")}});
  Check(l);
  Manager()->GotoPatchUpdate();
  ASSERT_TRUE(Until([&] { return l.calls.back().rfind("Fail", 0) == 0; })) << l.Text();
  EXPECT_NE(l.calls.back().find("patch index"), std::string::npos) << l.Text();
  // Given time, nothing is checked or fetched again in this session.
  size_t checks = requests.size();
  Manager()->CheckUpdate();
  for (int i = 0; i < 30; ++i) harness.Step(1.f / 60.f);
  EXPECT_EQ(requests.size(), checks);
  EXPECT_EQ(downloads, std::vector<std::string>{"Config"});
  EXPECT_FALSE(Manager()->downloading() || Manager()->checking());
}

TEST_F(UpdateManagerTest, ADownloadThatStallsFailsAfterTheStallLimitAndTheNextCheckCompletesIt) {
  RecordingListener l;
  Manager()->Init(7);
  checkReply = Reply(2, 1, {{"Big", 1, std::string(200000, 'b')}});
  {
    std::lock_guard<std::mutex> lock(mutex);
    stallOnce.insert("Big");
  }
  Check(l);
  Manager()->GotoPatchUpdate();
  ASSERT_TRUE(Until([&] { return Manager()->downloadedBytes() > 0; })) << "the first half arrives";
  // Short of the limit the download is still waited for; past it, it fails.
  harness.StepSeconds(game::UpdateManager::kStallTimeout - 1, 0.1f);
  EXPECT_TRUE(Manager()->downloading()) << l.Text();
  harness.StepSeconds(2, 0.1f);
  ASSERT_FALSE(Manager()->downloading());
  EXPECT_EQ(l.calls.back(), "Fail Big: TimeOut") << l.Text();
  EXPECT_FALSE(std::filesystem::exists(Downloads() / "Big"));

  Check(l);
  Install(l);
  EXPECT_EQ(Read(Downloads() / "Big").size(), 200000u) << l.Text();
}

// A set whose second file is refused changes nothing installed: the first file of the new set
// never serves next to the second of the old one.
TEST_F(UpdateManagerTest, ASetThatFailsHalfwayInstallsNothing) {
  RecordingListener l;
  Manager()->Init(7);
  checkReply = Reply(2, 1, {{"A", 1, std::string("a1")}, {"B", 1, std::string("b1")}});
  Check(l);
  checkReply = Reply(0, 1, {{"A", 1, std::string("a1")}, {"B", 1, std::string("b1")}});
  Install(l);
  checkReply = Reply(2, 2, {{"A", 2, std::string("a2")}, {"B", 2, std::string("b2")}});
  files.erase("B");
  l.calls.clear();
  Check(l);
  Install(l);
  EXPECT_EQ(l.calls.back().rfind("Fail B", 0), 0u) << l.Text();
  EXPECT_EQ(Read(Downloads() / "A"), "a1");
  EXPECT_EQ(game::UResources::LoadStreamingAsset("A.json").text, "a1");
  EXPECT_EQ(Manager()->PatchVersionCode(), 1);
  EXPECT_FALSE(std::filesystem::exists(Downloads() / ".staging")) << "the staged half is dropped";
}

// Offline, an installed file that no longer matches its digest, or one the index does not list,
// is not used: the packaged file serves.
TEST_F(UpdateManagerTest, OnlyWholeFilesTheIndexListsServe) {
  RecordingListener l;
  Manager()->Init(7);
  checkReply = Reply(2, 1, {{"Config", 1, std::string("patched config")}});
  Check(l);
  checkReply = Reply(0, 1, {{"Config", 1, std::string("patched config")}});
  Install(l);
  ASSERT_EQ(game::UResources::LoadStreamingAsset("Config.json").text, "patched config");
  std::string packaged = game::UResources::LoadPackagedStreamingAsset("Config.json").text;

  Write(Downloads() / "Config", "patched confiG");  // one byte flipped
  Write(Downloads() / "Stray", "not in the index");
  game::ResManager::RefreshFiles();
  EXPECT_EQ(game::UResources::LoadStreamingAsset("Config.json").text, packaged);
  EXPECT_FALSE(game::UResources::ReqFile("Stray"));
  // The next check repairs it.
  l.calls.clear();
  Check(l);
  Install(l);
  EXPECT_EQ(game::UResources::LoadStreamingAsset("Config.json").text, "patched config") << l.Text();
}

// An index whose patch version does not fit (below one of its own files, or above anything the
// service has for the package) is dropped, and the next check asks from scratch.
TEST_F(UpdateManagerTest, AnIndexThatDoesNotFitThePackageIsDropped) {
  auto installed = [&](int patchVersion, int fileVersion) {
    game::PatchIndex index;
    index.Version = 7;
    index.PatchVersion = patchVersion;
    index.Patches["Config"] = {fileVersion, 3, platform::Md5Hex("old")};
    Write(Downloads() / "Config", "old");
    ASSERT_TRUE(game::InstalledPatches::WriteIndex(Downloads().string(), index, nullptr));
  };
  installed(1, 3);
  EXPECT_TRUE(Manager()->Init(7));
  EXPECT_EQ(Manager()->PatchVersionCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(Downloads() / "Config"));

  installed(99, 1);
  ASSERT_FALSE(Manager()->Init(7));
  RecordingListener l;
  checkReply = Reply(0, 3, {});
  Check(l);
  ASSERT_TRUE(Until([&] { return requests.size() == 2 && !Manager()->checking(); })) << l.Text();
  EXPECT_EQ((*game::JObject::OptParse(requests.at(0)))["patchVersion"]->OptInt(-9), 99);
  EXPECT_EQ((*game::JObject::OptParse(requests.at(1)))["patchVersion"]->OptInt(-9), 0);
  EXPECT_FALSE(std::filesystem::exists(Downloads() / "Config"));
}

}  // namespace

namespace {

// A new file is hashed once, as it arrives: not again to move it in, to serve it or at the check
// that follows. A check that finds nothing new hashes nothing; a file that changed is hashed again.
TEST_F(UpdateManagerTest, EachFileIsHashedOnceWhenItArrives) {
  RecordingListener l;
  Manager()->Init(7);
  checkReply = Reply(2, 1, {{"A", 1, std::string("a1")}, {"B", 1, std::string("b1")}});
  Check(l);
  checkReply = Reply(0, 1, {{"A", 1, std::string("a1")}, {"B", 1, std::string("b1")}});
  uint64_t before = game::InstalledPatches::FilesHashed();
  Install(l);  // ends with the check that verifies what was installed
  ASSERT_EQ(l.calls.back(), "Pass") << l.Text();
  EXPECT_EQ(game::UResources::LoadStreamingAsset("A.json").text, "a1");
  EXPECT_EQ(game::InstalledPatches::FilesHashed() - before, 2u);

  before = game::InstalledPatches::FilesHashed();
  game::ResManager::RefreshFiles();
  Check(l);
  EXPECT_EQ(l.calls.back(), "Pass") << l.Text();
  EXPECT_EQ(game::InstalledPatches::FilesHashed() - before, 0u);

  Write(Downloads() / "B", "b1, damaged");
  before = game::InstalledPatches::FilesHashed();
  l.calls.clear();
  Check(l);
  EXPECT_EQ(l.calls, (std::vector<std::string>{"VerifyStart", "Patch notice 2", "VerifyFail"})) << l.Text();
  EXPECT_EQ(game::InstalledPatches::FilesHashed() - before, 1u);
}

// The start-up, the loaders and the boot menu all ask for the installed index: it is decrypted
// once. A copy of other bytes with the same size and time is not read again; a rewrite is.
TEST_F(UpdateManagerTest, TheIndexIsReadOnceWhileItIsUnchanged) {
  game::PatchIndex index;
  index.Version = 7;
  index.PatchVersion = 4;
  index.Patches["Config"] = {4, 3, platform::Md5Hex("new")};
  Write(Downloads() / "Config", "new");
  ASSERT_TRUE(game::InstalledPatches::WriteIndex(Downloads().string(), index, nullptr));
  EXPECT_FALSE(game::UpdateManager::DropPatchesOfAnotherPackage(7));
  std::filesystem::path file = Downloads() / ".patchIndex";
  auto time = std::filesystem::last_write_time(file);
  Write(file, std::string(std::filesystem::file_size(file), '#'));
  std::filesystem::last_write_time(file, time);
  game::ResManager::RefreshFiles();
  EXPECT_TRUE(game::UResources::ReqFile("Config")) << "the loaders serve what the index lists";
  EXPECT_FALSE(Manager()->Init(7)) << "a second read would find the index unreadable and wipe it";
  EXPECT_EQ(Manager()->PatchVersionCode(), 4);
  EXPECT_TRUE(std::filesystem::exists(Downloads() / "Config"));
  // Rewritten, it is read again.
  Write(file, "#");
  EXPECT_TRUE(Manager()->Init(7));
  EXPECT_FALSE(std::filesystem::exists(Downloads() / "Config"));
}

}  // namespace
