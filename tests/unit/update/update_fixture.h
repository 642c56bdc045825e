// A data directory, a DES key resource and a fake update service on loopback for the update tests.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_server.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "tests/support/test_harness.h"
#include "game/core/res_manager.h"
#include "game/client/update_manager.h"
#include "platform/crypto.h"

namespace update_test {

// Writes down every listener call as one line.
class RecordingListener : public game::UpdateListener {
 public:
  // Lines are kept in call order, so tests can compare whole sequences of callbacks as well as
  // look for single ones.
  std::vector<std::string> calls;
  void OnPassUpdate() override { calls.push_back("Pass"); }
  void OnFindMainUpdate(const std::string& info) override { calls.push_back("Main " + info); }
  void OnFindPatchUpdate(const std::string& info, float size) override {
    // The size is cut to a whole number to give the line a stable text.
    calls.push_back("Patch " + info + " " + std::to_string(static_cast<int>(size)));
  }
  void OnPatchDownloadProgress(const std::string& name, float p, int32_t cur, int32_t total) override {
    // Partial progress depends on how the network splits the data, so one line is kept per
    // finished entry to make the log predictable.
    if (p >= 1.f) calls.push_back("Progress " + name + " " + std::to_string(cur) + "/" + std::to_string(total));
  }
  void OnPatchDownloadFail(const std::string& error) override { calls.push_back("Fail " + error); }
  void OnPatchDownloadFinish() override { calls.push_back("Finish"); }
  void OnVerifyStart() override { calls.push_back("VerifyStart"); }
  void OnVerifyFail() override { calls.push_back("VerifyFail"); }
  void OnVerifySuccess() override { calls.push_back("VerifySuccess"); }
  void OnError(const std::string& error) override { calls.push_back("Error " + error); }
  // Matches a whole line. Tests that know just the beginning, such as "Fail", use rfind at
  // position 0 instead.
  bool Has(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
  std::string Text() const {
    std::string s;
    for (const auto& c : calls) s += c + "\n";
    return s;
  }
};

// A missing file reads as an empty string, so tests that care about the difference also ask
// whether the file exists.
inline std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void Write(const std::filesystem::path& p, const std::string& bytes) {
  // The download directory may not exist yet when a test plants a file before Init.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class UpdateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = std::filesystem::temp_directory_path() / ("aero_update_" + std::to_string(::getpid()) + "_" + test);
    std::filesystem::remove_all(dir);
    engine::Device::ResetForTests();
    engine::DeviceOptions o;
    o.dataDir = (dir / "data").string();
    o.openLog = false;
    o.openPrefs = false;
    ASSERT_TRUE(engine::Device::Init(o));
    // The build's key resource when there is one, else a key of this test's own.
    savedRoots = engine::Resources::AssetRoots();
    if (!engine::Resources::LoadText("DESKey")) {
      Write(dir / "assets/Resources/DESKey.json", R"({"key":"t3stK3y!","iv":"t3st1v!!"})");
      std::vector<std::string> roots = {(dir / "assets").string()};
      roots.insert(roots.end(), savedRoots.begin(), savedRoots.end());
      engine::Resources::SetAssetRoots(roots);
    }
    game::ResManager::InstallLookup();
    game::ResManager::RefreshFiles();

    auto& s = server.server();
    s.Post("/check", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      requests.push_back(req.get_param_value("P"));
      res.status = checkStatus;
      res.set_content(checkReply, "application/json");
    });
    s.Get(R"(/file/(\d+)/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      downloads.push_back(req.matches[2]);
      auto it = files.find(req.matches[2]);
      if (it == files.end()) {
        res.status = 404;
        return;
      }
      if (stallOnce.erase(it->first)) {
        // Half of the file, then nothing until the test ends.
        std::string half = it->second.substr(0, it->second.size() / 2);
        res.set_content_provider(it->second.size(), "application/octet-stream",
                                 [this, half](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset == 0) return sink.write(half.data(), half.size());
                                   while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                   return false;
                                 });
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    s.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 20000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      res.set_content("{}", "application/json");
    });
    server.Start();
  }
  void TearDown() override {
    release = true;
    engine::World::Get().Reset();
    server.Stop();
    engine::Device::ResetForTests();
    engine::Resources::SetAssetRoots(savedRoots);
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path Downloads() const { return dir / "data/Update"; }
  std::string Url(const std::string& path) const { return server.Url(path); }

  // Steps frames until the condition holds (replies need real time to arrive).
  bool Until(const std::function<bool()>& done, double realSeconds = 10.0) {
    // The limit is in real seconds while each step moves game time by a sixtieth of a second, so
    // waiting here also advances timers in the game.
    return testing_support::PumpUntil(done, [this] { harness.Step(1.f / 60.f); }, realSeconds);
  }

  // A reply "P" of the given type with the given patches {name, version, content or "" to delete}.
  struct Entry {
    std::string name;
    int version;
    std::optional<std::string> bytes;  // none: a deletion
  };
  // Builds the answer and also stores each entry's bytes in files, so that the download it
  // announces will succeed. A test that wants to serve something else must change files after this
  // call. Names go into the JSON unescaped, so the caller has to escape special characters.
  std::string Reply(int type, int patchVersion, const std::vector<Entry>& entries, const std::string& info = "notice") {
    std::string patches;
    for (const auto& e : entries) {
      if (!patches.empty()) patches += ",";
      // A deletion is sent as an empty MD5 with size 0 and puts nothing in files.
      std::string md5 = e.bytes ? platform::Md5Hex(*e.bytes) : "";
      size_t size = e.bytes ? e.bytes->size() : 0;
      patches += "\"" + e.name + "\":{\"Version\":" + std::to_string(e.version) + ",\"Size\":" + std::to_string(size) +
                 ",\"MD5\":\"" + md5 + "\"}";
      if (e.bytes) files[e.name] = *e.bytes;
    }
    // In the URL {1} is the version and {0} the name, so Config at version 3 is fetched from
    // /file/3/Config.
    return "{\"P\":{\"Type\":" + std::to_string(type) + ",\"Version\":7,\"PatchVersion\":" + std::to_string(patchVersion) +
           ",\"Info\":\"" + info + "\",\"URL\":\"" + Url("/file/{1}/{0}") + "\",\"Patches\":{" + patches + "}}}";
  }

  std::vector<std::string> savedRoots;
  engine::TestHarness harness;
  std::filesystem::path dir;
  testing_support::LoopbackServer server;
  std::mutex mutex;
  std::string checkReply = "{}";
  int checkStatus = 200;
  std::vector<std::string> requests;
  std::vector<std::string> downloads;
  std::map<std::string, std::string> files;
  std::set<std::string> stallOnce;  // files whose next download stops halfway
  // Atomic because the /slow handler polls it without holding the mutex.
  std::atomic<bool> release{false};
};

}  // namespace update_test
