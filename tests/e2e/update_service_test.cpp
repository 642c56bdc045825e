// The update service as the game meets it: aerodrome-services started on a free loopback port, patch
// sets made by make_patch, the check's three answers, the patch files, and bad requests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/socket.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "game/core/jobject.h"
#include "platform/bundle.h"
#include "platform/crypto.h"
#include "services_process.h"

namespace {

using e2e::ServicesProcess;
using e2e::TempDir;

// Drives the real programs over one data root per test: `MakePatch` writes patch sets into `root`
// by running make_patch, a `ServicesProcess` started by the test serves the same folder, and
// `Check` asks it what a given client should install. The server is a local of the test body while
// `root` is a member of the fixture, so the process is stopped before its folder is removed. Sets
// may be added before or during the server's life, because both sides meet only in the files under
// `root`.
class UpdateServiceTest : public ::testing::Test {
 protected:
  // Builds the next patch version of package 7 from the given files (paths under the input folder).
  void MakePatch(const std::vector<std::pair<std::string, std::string>>& files, const std::vector<std::string>& extra = {}) {
    // The input folder is gone when this method returns, so whatever the service hands out later
    // has to come from the set that make_patch wrote under `root`.
    TempDir src("src");
    for (const auto& [path, bytes] : files) e2e::WriteAll(src / path, bytes);
    // No patch version is passed, so make_patch picks the next one itself: the first call in a
    // test yields 7/1, the second 7/2.
    std::vector<std::string> argv = {e2e::BinPath("make_patch"), "--from", src.path().string(), "--root",
                                     root.path().string(), "--version-code", "7"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // `ASSERT_EQ` returns from the enclosing function on failure, which is why this helper returns
    // void. The log is opened for appending, so after a second call it holds the output of both
    // runs.
    ASSERT_EQ(e2e::RunProgram(argv, root / "make_patch.log"), 0) << e2e::ReadAll(root / "make_patch.log");
  }
  // POSTs the check with form field P and returns the status and the parsed reply.
  std::pair<int, game::JObjectPtr> Check(ServicesProcess& s, const std::string& p) {
    httplib::Client c("127.0.0.1", s.port());
    auto r = c.Post("/api/update/check", httplib::Params{{"P", p}});
    // A failed exchange is reported as status 0 with a null reply; compare the status before
    // dereferencing the pointer.
    if (!r) return {0, nullptr};
    return {r->status, game::JObject::OptParse(r->body)};
  }

  TempDir root{"root"};
};

TEST_F(UpdateServiceTest, AnswersFromThePatchSetsItHolds) {
  // Started once, before any set exists. The sets and main.json are written while it runs, so the
  // changing answers below also show that it picks up new files without a restart.
  ServicesProcess s(root.path(), root / "services.log");
  // No patch set yet: nothing to install, an empty index.
  auto [st0, none] = Check(s, R"({"version":7,"patchVersion":-1,"appId":"A","pkgType":"desktop","udid":"u"})");
  ASSERT_EQ(st0, 200);
  EXPECT_EQ((*(*none)["P"])["Type"]->OptInt(-1), 0);
  EXPECT_EQ((*(*none)["P"])["PatchVersion"]->OptInt(-1), 0);

  // File names are flattened: Resources/en/UIPrefabText.json becomes `en_!_UIPrefabText`, and
  // StreamingAssets/Config.json becomes `Config`. The second set brings `Config` again, to test
  // replacement, and a deletion, to test an entry without a file.
  MakePatch({{"Resources/en/UIPrefabText.json", R"({"Hello":"Hi"})"}, {"StreamingAssets/Config.json", "config-1"}},
            {"--info", "first"});
  MakePatch({{"StreamingAssets/Config.json", "config-2"}}, {"--delete", "old_!_File"});

  auto [st1, fresh] = Check(s, R"({"version":7,"patchVersion":-1})");
  ASSERT_EQ(st1, 200);
  auto p = (*fresh)["P"];
  // `Type` carries the decision: 0 means nothing to install, 1 a newer full package, 2 patches to
  // fetch. A client at patch -1 is told 2 here because the newest set is 7/2.
  EXPECT_EQ((*p)["Type"]->OptInt(-1), 2);
  EXPECT_EQ((*p)["Version"]->OptInt(-1), 7);
  EXPECT_EQ((*p)["PatchVersion"]->OptInt(-1), 2);
  // The reply leaves two placeholders for the client: {1} takes the patch version and {0} the file
  // name, so `Config` of version 2 is fetched from /api/update/file/7/2/Config.
  EXPECT_EQ((*p)["URL"]->OptString(), s.base() + "/api/update/file/7/{1}/{0}");
  {
    // The download address is the configured one: a client's Host header does not choose it.
    httplib::Client c("127.0.0.1", s.port());
    auto r = c.Post("/api/update/check", httplib::Headers{{"Host", "elsewhere.example:80"}},
                    httplib::Params{{"P", R"({"version":7,"patchVersion":-1})"}});
    ASSERT_TRUE(r);
    EXPECT_EQ((*(*game::JObject::OptParse(r->body))["P"])["URL"]->OptString(), s.base() + "/api/update/file/7/{1}/{0}");
    // A second server over the same root, on a port of its own. The configured address ends in a
    // slash and has a path; the expected URL keeps the path and joins with a single slash.
    ServicesProcess behind(root.path(), root / "behind.log", {"--url", "https://cdn.example/aero/"});
    auto [st, told] = Check(behind, R"({"version":7,"patchVersion":-1})");
    ASSERT_EQ(st, 200);
    EXPECT_EQ((*(*told)["P"])["URL"]->OptString(), "https://cdn.example/aero/api/update/file/7/{1}/{0}");
    // An IPv6 address is written in brackets, in the printed address and in the download address.
    ServicesProcess v6(root.path(), root / "v6.log", {"--host", "::1"});
    // `ServicesProcess` takes the port from after the last colon of the printed address, so the
    // colons inside the brackets do not disturb it.
    EXPECT_EQ(v6.base(), "http://[::1]:" + std::to_string(v6.port()));
    httplib::Client c6("::1", v6.port());
    auto r6 = c6.Post("/api/update/check", httplib::Params{{"P", R"({"version":7,"patchVersion":-1})"}});
    ASSERT_TRUE(r6);
    EXPECT_EQ((*(*game::JObject::OptParse(r6->body))["P"])["URL"]->OptString(), v6.base() + "/api/update/file/7/{1}/{0}");
  }
  auto patches = (*p)["Patches"];
  // Three entries from two sets: the text table from version 1, `Config` counted once although
  // both sets have it, and the deleted `old_!_File`.
  ASSERT_EQ(patches->Count(), 3);
  // Cumulative: the text table came with version 1, the configuration was replaced by version 2.
  EXPECT_EQ((*(*patches)["en_!_UIPrefabText"])["Version"]->OptInt(-1), 1);
  EXPECT_EQ((*(*patches)["Config"])["Version"]->OptInt(-1), 2);
  EXPECT_EQ((*(*patches)["Config"])["MD5"]->OptString(), platform::Md5Hex("config-2"));
  // The size is that of the newest content: "config-2" is 8 bytes long.
  EXPECT_EQ((*(*patches)["Config"])["Size"]->OptInt(-1), 8);
  // An empty MD5 marks a deletion. The default "x" differs from the expected value, so an absent
  // field does not pass for an empty one.
  EXPECT_EQ((*(*patches)["old_!_File"])["MD5"]->OptString("x"), "");

  auto [st2, current] = Check(s, R"({"version":7,"patchVersion":2})");
  ASSERT_EQ(st2, 200);
  EXPECT_EQ((*(*current)["P"])["Type"]->OptInt(-1), 0) << "up to date: nothing to install, the index to verify";
  EXPECT_EQ((*(*current)["P"])["Patches"]->Count(), 3);

  // Files: each from the version that brought it, addressed by the newest version.
  httplib::Client c("127.0.0.1", s.port());
  auto config = c.Get("/api/update/file/7/2/Config");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->status, 200);
  EXPECT_EQ(config->body, "config-2");
  auto table = c.Get("/api/update/file/7/2/en_!_UIPrefabText");
  ASSERT_TRUE(table);
  // A text table is not served as plain JSON but packed in a bundle, where its entry has the bare
  // file name without the language folder.
  auto bundle = platform::Bundle::Read(table->body);
  ASSERT_TRUE(bundle);
  ASSERT_NE(bundle->Find("UIPrefabText.json"), nullptr);
  EXPECT_EQ(*bundle->Find("UIPrefabText.json"), R"({"Hello":"Hi"})");
  // Version 1 stays available after version 2 replaced the file: the version in the address
  // selects which content is sent, and the older one still gives "config-1".
  auto older = c.Get("/api/update/file/7/1/Config");
  ASSERT_TRUE(older);
  EXPECT_EQ(older->body, "config-1");

  // A newer full package wins over patches.
  e2e::WriteAll(root / "update/main.json", R"({"Version":8,"URL":"https://example.invalid/pkg","Info":"new build"})");
  // Package 7 is older than the 8 in main.json, so the answer is the full package even though
  // patches for 7 exist. A client already at 8 gets 0 below, as only a strictly greater version
  // counts.
  auto [st3, main] = Check(s, R"({"version":7,"patchVersion":0})");
  ASSERT_EQ(st3, 200);
  EXPECT_EQ((*(*main)["P"])["Type"]->OptInt(-1), 1);
  EXPECT_EQ((*(*main)["P"])["Info"]->OptString(), "new build");
  auto [st4, newer] = Check(s, R"({"version":8,"patchVersion":0})");
  EXPECT_EQ((*(*newer)["P"])["Type"]->OptInt(-1), 0) << "the package itself is not older than main.json";

  // One log line per request.
  std::string log = s.Log();
  EXPECT_NE(log.find("POST /api/update/check 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /api/update/file/7/2/Config 200 8 B"), std::string::npos) << log;
}

TEST_F(UpdateServiceTest, BadRequestsGetAClearErrorAndTheServiceGoesOn) {
  // With a real set 7/1 in place, the file requests below fail because of the name they ask for,
  // not because the version is absent.
  MakePatch({{"StreamingAssets/Config.json", "c"}});
  ServicesProcess s(root.path(), root / "services.log");
  httplib::Client c("127.0.0.1", s.port());
  struct Case {
    const char* what;
    // A callable rather than a stored result, so that a request goes out only when the loop
    // reaches its row and a failure can be tied to it.
    std::function<httplib::Result()> send;
    int status;
    const char* error;  // part of the reply's "E"
  };
  // 2 << 20 is 2,097,152 bytes, a body the service refuses by its size with 413, before its lack
  // of a "P" field could give a 400.
  std::string huge(2 << 20, 'x');
  std::vector<Case> cases = {
      {"no form field", [&] { return c.Post("/api/update/check", httplib::Params{{"Q", "1"}}); }, 400, "\"P\" is missing"},
      {"not JSON", [&] { return c.Post("/api/update/check", httplib::Params{{"P", "{nope"}}); }, 400, "not JSON"},
      {"an array", [&] { return c.Post("/api/update/check", httplib::Params{{"P", "[1]"}}); }, 400, "JSON object"},
      {"no version", [&] { return c.Post("/api/update/check", httplib::Params{{"P", "{}"}}); }, 400, "\"version\""},
      {"version as text", [&] { return c.Post("/api/update/check", httplib::Params{{"P", R"({"version":"7"})"}}); }, 400, "\"version\""},
      {"negative version", [&] { return c.Post("/api/update/check", httplib::Params{{"P", R"({"version":-3})"}}); }, 400, "\"version\""},
      {"bad patch version", [&] { return c.Post("/api/update/check", httplib::Params{{"P", R"({"version":7,"patchVersion":1.5})"}}); }, 400, "\"patchVersion\""},
      {"huge body", [&] { return c.Post("/api/update/check", huge, "application/x-www-form-urlencoded"); }, 413, "too large"},
      {"unknown address", [&] { return c.Get("/api/nothing"); }, 404, "no such address"},
      {"GET of the check", [&] { return c.Get("/api/update/check"); }, 404, "no such address"},
      {"file not in the set", [&] { return c.Get("/api/update/file/7/1/Other"); }, 404, "no patch file"},
      {"hidden file name", [&] { return c.Get("/api/update/file/7/1/.patchIndex"); }, 400, "not a patch file name"},
      {"patch.json itself", [&] { return c.Get("/api/update/file/7/1/patch.json"); }, 404, "no patch file"},
      {"escaping name", [&] { return c.Get("/api/update/file/7/1/..%2F..%2Fmain.json"); }, 404, "no such address"},
  };
  for (const auto& k : cases) {
    auto r = k.send();
    // A missing reply ends the test here, before `r` is dereferenced. Since the rows share one
    // server, an answer to a row also shows that the bad requests before it did not bring the
    // server down.
    ASSERT_TRUE(r) << k.what;
    EXPECT_EQ(r->status, k.status) << k.what << ": " << r->body;
    auto e = game::JObject::OptParse(r->body);
    EXPECT_NE((*e)["E"]->OptString().find(k.error), std::string::npos) << k.what << ": " << r->body;
  }
  // Requests no client library sends: answered at once, not after the read timeout.
  struct Raw {
    const char* what;
    std::string request;
    const char* status;
  } raws[] = {
      {"negative length", "POST /api/update/check HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n", "400"},
      {"length not a number", "POST /api HTTP/1.1\r\nHost: x\r\nContent-Length: 12abc\r\n\r\n", "400"},
      {"length past 64 bits", "POST /api HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999999999999999\r\n\r\n", "400"},
      {"two lengths", "POST /api HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nP", "400"},
      {"a petabyte", "POST /api HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000000000\r\n\r\n", "413"},
  };
  for (const Raw& k : raws) {
    auto start = std::chrono::steady_clock::now();
    // The exchange may wait 5 s while the bound below is 2 s, so a late answer is still read and
    // fails as slow instead of looking like no answer. `rfind(..., 0) == 0` tests that the reply
    // starts with the status line.
    std::string reply = e2e::RawExchange(s.port(), k.request, 5);
    EXPECT_EQ(reply.rfind(std::string("HTTP/1.1 ") + k.status, 0), 0u) << k.what << ": " << reply;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << k.what;
  }
  EXPECT_NE(s.Log().find("WARN 127.0.0.1 POST /api: a bad Content-Length, answered 400"), std::string::npos);
  // Two words cannot form a request line, which needs a method, a target and a version.
  EXPECT_EQ(e2e::RawExchange(s.port(), "HELLO THERE\r\n\r\n", 2).rfind("HTTP/1.1 400", 0), 0u);
  auto logged = [&] { return s.Log().find("sent a malformed request line, answered 400") != std::string::npos; };
  // The log line may be written after the client already has its reply, so the log is polled for
  // up to 100 × 20 ms, about 2 s.
  for (int i = 0; i < 100 && !logged(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(logged()) << "as a warning: " << s.Log();
  EXPECT_EQ(s.Log().find("INFO  "), std::string::npos);

  // A damaged patch.json is an error reply, not a crash.
  e2e::WriteAll(root / "update/7/2/patch.json", R"({"Patches":{"../x":{"MD5":""}}})");
  // `patchVersion` is left out on purpose of the request and is optional: the reply is a 500 for
  // the damaged newest set, not a 400 for the request.
  auto r = c.Post("/api/update/check", httplib::Params{{"P", R"({"version":7})"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 500);
  EXPECT_TRUE(s.Running());
  EXPECT_NE(s.Log().find("unsafe file name"), std::string::npos);
  // `Stop` returns the exit status and forgets the process id, so `Running` has to be asked before
  // it, and the destructor then has nothing left to stop.
  EXPECT_EQ(s.Stop(), 0) << "SIGTERM stops it cleanly";
}

// Only regular files whose real path lies inside the data root are served: a set's file that is a
// link to a file outside is refused, one to a file inside the root is served.
TEST_F(UpdateServiceTest, LinksOutOfTheRootAreNotServed) {
  MakePatch({{"StreamingAssets/Config.json", "inside"}});
  // A temporary directory of its own, so that the link target has no path below the data root.
  TempDir outside("outside");
  e2e::WriteAll(outside / "secret", "outside the root");
  std::filesystem::path file = root / "update/7/1/Config";
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  e2e::WriteAll(root / "update/kept", "inside");
  ServicesProcess s(root.path(), root / "services.log");
  httplib::Client c("127.0.0.1", s.port());
  struct Case {
    std::filesystem::path target;
    int status;
    // Null means that the body is not compared; for the refused link only the status and the
    // absence of the outside text matter.
    const char* body;
  };
  for (const Case& k : {Case{outside / "secret", 404, nullptr}, Case{root / "update/kept", 200, "inside"}}) {
    // Removes the directory entry, not what a link points to, so the first target survives the
    // second round. The entry changes while the server runs, so a decision remembered from the
    // first request would fail the second.
    std::filesystem::remove(file);
    std::filesystem::create_symlink(k.target, file);
    auto r = c.Get("/api/update/file/7/1/Config");
    ASSERT_TRUE(r) << k.target;
    EXPECT_EQ(r->status, k.status) << k.target << ": " << r->body;
    if (k.body) {
      EXPECT_EQ(r->body, k.body);
    }
    EXPECT_EQ(r->body.find("outside the root"), std::string::npos);
  }
  EXPECT_NE(s.Log().find("not a regular file inside the data root"), std::string::npos);
}

// The most memory the process has held (kB), from /proc.
long PeakKilobytes(pid_t pid) {
  std::string status = e2e::ReadAll("/proc/" + std::to_string(pid) + "/status");
  size_t at = status.find("VmHWM:");
  return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

// A large patch file goes out in pieces read from the disk: the download costs the process far less
// memory than the file's size.
TEST_F(UpdateServiceTest, ALargeFileIsStreamedFromTheDisk) {
  constexpr size_t kSize = 64 << 20;
  std::string bytes(kSize, '\0');
  // Bytes that vary with their position let the comparison notice pieces that are swapped or
  // repeated. For i = 1 the shift gives 324027, whose low 8 bits are 187.
  for (size_t i = 0; i < kSize; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  MakePatch({{"StreamingAssets/Config.json", bytes}});
  ServicesProcess s(root.path(), root / "services.log");
  httplib::Client c("127.0.0.1", s.port());
  // A 404 is enough here, as only the arrival of a reply is checked. Measuring after it keeps
  // start-up costs out of the baseline.
  ASSERT_TRUE(c.Get("/api/update/file/7/1/Other"));  // the server's threads and first request
  long before = PeakKilobytes(s.pid());
  ASSERT_GT(before, 0);
  size_t received = 0;
  bool same = true;
  auto r = c.Get("/api/update/file/7/1/Config", [&](const char* data, size_t n) {
    // Samples every 4093rd byte of a piece, starting with its first, against the same position of
    // the original. The receiver returns true even after a mismatch, so the download runs on and
    // `received` still counts the whole body.
    for (size_t i = 0; i < n && same; i += 4093) same = data[i] == bytes[received + i];
    received += n;
    return true;
  });
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(received, kSize);
  EXPECT_TRUE(same);
  // The limit is 16 MB, a quarter of the file, so holding the whole file in memory would exceed
  // it. The reading is the server's; the test's own copy of the bytes does not count.
  EXPECT_LT(PeakKilobytes(s.pid()) - before, 16 * 1024) << "kB more at the peak for a 64 MB download";
}

// Status 2 stands for a refused command line, as opposed to the 1 of a start that fails.
// `RunProgram` waits for the program to end, so a row has to be something refused before the
// server begins to listen.
TEST(ServicesProgramTest, RefusesBadOptions) {
  TempDir dir("opts");
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--port", "70000"}, {"--port", "x"}, {"--cert", "a.pem"}, {"--root"}, {"--frobnicate", "1"},
           {"--url", "ftp://host/"}, {"--url", "https://host/?q=1"}}) {
    std::vector<std::string> argv = {e2e::BinPath("aerodrome-services")};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(e2e::RunProgram(argv, dir / "out.log"), 2) << args[0];
  }
  EXPECT_NE(e2e::ReadAll(dir / "out.log").find("usage: aerodrome-services"), std::string::npos);
}

// A data root the services cannot use stops them with status 1 and a line naming what is wrong,
// never an abort.
TEST(ServicesProgramTest, RefusesDamagedDataRoots) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; they get the row's
    // fresh directory as argument.
    void (*damage)(const TempDir& root);
    const char* said;
  };
  const Case cases[] = {
      {"garbage game.db", [](const TempDir& r) { e2e::WriteAll(r / "game/game.db", std::string(4096, '\x5a')); },
       "the game service cannot start"},
      {"accounts.db a folder", [](const TempDir& r) { std::filesystem::create_directories(r / "account/accounts.db"); },
       "the account service cannot start"},
      {"root is a file", [](const TempDir& r) { e2e::WriteAll(r / "root", "x"); }, "cannot create the data root"},
  };
  for (const Case& c : cases) {
    TempDir root("badroot");
    c.damage(root);
    // Only the last row points the program at the file inside the temporary directory; the others
    // use the directory itself, with the damage at a path below it.
    std::filesystem::path dataRoot = std::string(c.what) == "root is a file" ? root / "root" : root.path();
    std::filesystem::path log = root / "out.log";
    std::vector<std::string> argv = {e2e::BinPath("aerodrome-services"), "--root", dataRoot.string(), "--port", "0"};
    // `RunProgram` returns -1 for a process ended by a signal, so an abort cannot pass for the
    // expected 1.
    EXPECT_EQ(e2e::RunProgram(argv, log), 1) << c.what << ": " << e2e::ReadAll(log);
    EXPECT_NE(e2e::ReadAll(log).find(c.said), std::string::npos) << c.what << ": " << e2e::ReadAll(log);
  }
}

// Connections that send their request a line at a time, slowly, hold no thread: hundreds of them
// leave other clients answered at once.
TEST_F(UpdateServiceTest, SlowConnectionsLeaveOtherClientsAnswered) {
  ServicesProcess s(root.path(), root / "services.log");
  constexpr int kSlow = 500;
  std::vector<int> slow;
  auto connecting = std::chrono::steady_clock::now();
  for (int i = 0; i < kSlow; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(s.port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << i;
    // The blank line that would end the headers is missing, so the server has an unfinished
    // request on each of these connections.
    const char* start = "GET /api/update/file/7/1/Config HTTP/1.1\r\nHost: x\r\n";
    ASSERT_GT(send(fd, start, std::strlen(start), MSG_NOSIGNAL), 0);
    slow.push_back(fd);
  }
  // A burst of connections is queued, not dropped and retried a second later. The bounds here and
  // below are loose for a loaded test machine; a starved server would answer only once the slow
  // clients' 10 s header limit had passed.
  EXPECT_LT(std::chrono::steady_clock::now() - connecting, std::chrono::seconds(5));
  // Gives the server time to take in the waiting connections before other clients are timed.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (int i = 0; i < 3; ++i) {
    auto asked = std::chrono::steady_clock::now();
    auto [status, reply] = Check(s, R"({"version":7,"patchVersion":-1})");
    EXPECT_EQ(status, 200) << i;
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2)) << i;
    // 11 is the length of the line with its CR and LF. `MSG_NOSIGNAL` turns a write to a closed
    // connection into an error instead of a signal that would end the test.
    for (int fd : slow) send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);  // one more header line each
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  for (int fd : slow) close(fd);
  EXPECT_EQ(s.Stop(), 0);
}

// A full disk: a fresh data root on it stops the services at the start with a line saying why; once
// they run, a write that finds the disk full is a 500 the game sends again, and nothing is lost.
TEST(ServicesProgramTest, AFullDiskStopsAFreshRootAndFailsWritesUntilThereIsRoom) {
  TempDir mnt("fulldisk");
  if (mount("tmpfs", mnt.path().c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "mounting a small file system needs the right to: " << std::strerror(errno);
  // Declared after `mnt` and before the server, so on leaving the test the server stops first,
  // then the file system is detached, and only then is the mount point removed. It is created only
  // once the mount has succeeded, so a skipped test unmounts nothing.
  struct Unmount {
    std::filesystem::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{mnt.path()};
  auto fill = [&] {
    std::ofstream out(mnt / "filler", std::ios::binary);
    std::string chunk(64 << 10, 'f');
    // Up to 64 chunks of 64 KB are 4 MB, more than the 1 MB file system holds, so the loop ends at
    // the first failed write. Flushing after each chunk brings that failure to light at once.
    for (int i = 0; i < 64 && out.write(chunk.data(), chunk.size()); ++i) out.flush();
  };
  // The logs lie outside the small file system, or the messages checked below could not be written
  // once it is full.
  TempDir logs("fulldisk-logs");
  fill();
  std::vector<std::string> argv = {e2e::BinPath("aerodrome-services"), "--root", (mnt / "fresh").string(), "--port", "0"};
  EXPECT_EQ(e2e::RunProgram(argv, logs / "fresh.log"), 1) << e2e::ReadAll(logs / "fresh.log");
  EXPECT_NE(e2e::ReadAll(logs / "fresh.log").find("cannot"), std::string::npos) << e2e::ReadAll(logs / "fresh.log");
  // This is the C++ runtime's message for an uncaught exception; the failure has to be reported by
  // the program itself.
  EXPECT_EQ(e2e::ReadAll(logs / "fresh.log").find("terminate called"), std::string::npos);

  // Clears the half-made root as well as the filler, so the server starts with the whole 1 MB
  // free.
  std::filesystem::remove_all(mnt / "fresh");
  std::filesystem::remove(mnt / "filler");
  ServicesProcess s(mnt / "root", logs / "services.log");
  // Sends one "open" record with the given `sid` and returns the HTTP status, or 0 without a
  // reply. The `sid` is pasted into the JSON unescaped, so it must not contain quotes or
  // backslashes.
  auto report = [&](const std::string& sid) {
    httplib::Client c("127.0.0.1", s.port());
    auto r = c.Post("/api", httplib::Params{{"A", "Client.Report"},
                                            {"P", R"({"logs":[{"type":"open","sid":")" + sid +
                                                      R"(","time":1}],"time":2,"appId":"A","pkgType":"d","pkgVersion":"1","udid":"u"})"}});
    return r ? r->status : 0;
  };
  ASSERT_EQ(report("before"), 200);
  fill();
  EXPECT_EQ(report("while-full"), 500);
  EXPECT_TRUE(s.Running());
  std::filesystem::remove(mnt / "filler");
  EXPECT_EQ(report("while-full"), 200) << "sent again once there is room";
  EXPECT_EQ(s.Stop(), 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((mnt / "root/game/game.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT group_concat(sid) FROM (SELECT sid FROM records ORDER BY sid)", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // One row for each accepted report. Had the refused attempt left its record behind next to the
  // repeated one, the text would be "before,while-full,while-full". The inner query sorts the
  // rows, so the order does not depend on how they were stored.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "before,while-full");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

}  // namespace

namespace {

TEST(MakePatchTest, RefusesSetsThatWouldMisleadTheGame) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> extra;
    const char* error;
  };
  // The rows rely on the flattened names: the two Config.json files of the first row would both
  // become `Config`, and the same name links the added file to the "--delete" argument in the
  // fourth.
  std::vector<Case> cases = {
      {"the catalogue and the client configuration at once",
       {{"Resources/Config.json", "{}"}, {"StreamingAssets/Config.json", "x"}}, {}, "would share one file name"},
      {"a resource path with a blank", {{"Resources/my text.json", "{}"}}, {}, "unsafe file name"},
      {"an unsafe deletion", {}, {"--delete", "../x"}, "unsafe file name"},
      {"added and deleted", {{"StreamingAssets/Config.json", "x"}}, {"--delete", "Config"}, "both added and deleted"},
      {"an existing patch version", {{"StreamingAssets/Config.json", "x"}}, {"--patch-version", "1"}, "exists already"},
      {"nothing", {}, {}, "needed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir src("src"), root("root");
    // Version 1 of package 3 exists from the start, which makes the explicit "--patch-version 1"
    // collide and leaves 2 as the next number, the folder whose absence is checked at the end.
    std::filesystem::create_directories(root / "update/3/1");
    e2e::WriteAll(root / "update/3/1/patch.json", R"({"Patches":{}})");
    for (const auto& [path, bytes] : c.files) e2e::WriteAll(src / path, bytes);
    std::vector<std::string> argv = {e2e::BinPath("make_patch"), "--root", root.path().string(), "--version-code", "3"};
    // Rows without files leave "--from" out altogether, so "nothing" tests a call with neither
    // input nor deletions.
    if (!c.files.empty()) {
      argv.push_back("--from");
      argv.push_back(src.path().string());
    }
    argv.insert(argv.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(e2e::RunProgram(argv, src / "out.log"), 1);
    EXPECT_NE(e2e::ReadAll(src / "out.log").find(c.error), std::string::npos) << e2e::ReadAll(src / "out.log");
    EXPECT_FALSE(std::filesystem::exists(root / "update/3/2")) << "no set written";
  }
}

}  // namespace
