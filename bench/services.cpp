// Throughput of the local services over loopback, beside a bare cpp-httplib server of the same
// library (its default settings, a fixed reply, nothing stored) run the same way, so that what our
// routes cost shows as a ratio:
//
//   update checks   POST /api/update/check            100 clients with keep-alive connections (and
//                                                      500 at once, which must all be answered)
//   reports         POST /api Client.Report (5 records, each new: every one is written)   100 clients
//   visitor logins  POST /ucenter/user/login_with_visitor with 200 tokens kept, then with 50,000
//
// Both servers run as child processes of this one, on free loopback ports; each measurement runs
// for a fixed time, services and yardstick alternating, and the better of two rounds counts.
//
//   bench_services [seconds per measurement]     (finds <build>/bin/aerodrome-services)
//
// Prints FIGURE services_update_vs_bare, services_report_vs_bare (requests per second of the
// services over those of the bare server) and services_login_tokens_50k_vs_200 (visitor logins per
// second with 50,000 tokens kept over those with 200), with the rates themselves beside them.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 100;
constexpr int kCrowd = 500;
constexpr int kLoginClients = 16;
constexpr int kFewTokens = 200;
constexpr int kManyTokens = 50000;

const char* const kCheck = R"({"version":7,"patchVersion":-1,"appId":"APP","pkgType":"desktop","udid":"bench"})";
// What the services answer to that check with no patch set: the bare server sends the same bytes.
const char* const kCheckReply =
    R"({"P":{"Type":0,"Version":7,"PatchVersion":0,"Info":"","URL":"http://127.0.0.1:1/api/update/file/7/{1}/{0}","Patches":{}}})";
const char* const kReportReply = R"({"P":{"hbTime":60,"config":{"SupportFeedback":true}}})";

// A server in a child process: the services program, or the bare yardstick forked from here.
class Child {
 public:
  ~Child() { Stop(); }
  // aerodrome-services on `root`; false when it did not print its address.
  bool StartServices(const fs::path& binary, const fs::path& root) {
    int out[2];
    if (pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 2);  // the request log: a line per request would measure the terminal
      close(out[0]);
      execl(binary.c_str(), binary.c_str(), "--root", root.c_str(), "--port", "0", "--ws-port", "0",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string line = ReadLine(out[0]);
    close(out[0]);
    size_t colon = line.find("127.0.0.1:");
    if (colon == std::string::npos) return false;
    port_ = std::atoi(line.c_str() + colon + 10);
    return port_ > 0;
  }
  // The bare cpp-httplib server: the same routes, fixed replies.
  bool StartBare() {
    int out[2];
    if (pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(out[0]);
      httplib::Server s;
      s.set_tcp_nodelay(true);  // as the services set it: otherwise the yardstick waits on delayed ACKs
      s.Post("/api/update/check", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kCheckReply, "application/json");
      });
      s.Post("/api", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kReportReply, "application/json");
      });
      int port = s.bind_to_any_port("127.0.0.1");
      std::string line = "127.0.0.1:" + std::to_string(port) + "\n";
      if (write(out[1], line.data(), line.size()) < 0) _exit(1);
      close(out[1]);
      s.listen_after_bind();
      _exit(0);
    }
    close(out[1]);
    std::string line = ReadLine(out[0]);
    close(out[0]);
    port_ = std::atoi(line.c_str() + line.find(':') + 1);
    return port_ > 0;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  int port() const { return port_; }

 private:
  static std::string ReadLine(int fd) {
    std::string line;
    auto until = Clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && Clock::now() < until) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    return line;
  }
  pid_t pid_ = -1;
  int port_ = 0;
};

struct Rate {
  double perSecond = 0;
  long errors = 0;
};

// `clients` threads, each on its own keep-alive connection, send `request(client, n)` back to back
// for `seconds`; answers other than 200 count as errors.
Rate Measure(int port, int clients, double seconds,
             const std::function<httplib::Result(httplib::Client&, int client, long n)>& request) {
  std::atomic<long> done{0}, errors{0};
  std::atomic<bool> go{false}, stop{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i)
    threads.emplace_back([&, i] {
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      c.set_tcp_nodelay(true);  // a request's head and body leave at once, not a delayed ACK apart
      c.set_read_timeout(30, 0);
      while (!go) std::this_thread::yield();
      for (long n = 0; !stop; ++n) {
        auto r = request(c, i, n);
        if (stop) break;
        if (r && r->status == 200) {
          ++done;
        } else {
          ++errors;
        }
      }
    });
  auto start = Clock::now();
  go = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  long counted = done.load();
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  stop = true;
  for (auto& t : threads) t.join();
  return {static_cast<double>(counted) / elapsed, errors.load()};
}

httplib::Result Check(httplib::Client& c, int, long) {
  return c.Post("/api/update/check", httplib::Params{{"P", kCheck}});
}

// A report of five new records (an open, logins, a close) of a session of its own, naming its device
// with the device's secret as the game does.
httplib::Result Report(httplib::Client& c, int client, long n) {
  static std::atomic<long> run{0};
  char sidText[64];
  std::snprintf(sidText, sizeof sidText, "s%d-%ld-%ld", client, n, run++);
  const std::string sid = sidText;
  std::string logs = R"({"type":"open","sid":")" + sid + R"(","time":1000})";
  for (int k = 1; k <= 3; ++k)
    logs += R"(,{"type":"login","sid":")" + sid + R"(","time":)" + std::to_string(1000 + k) +
            R"(,"uid":"u1","name":"pilot"})";
  logs += R"(,{"type":"close","sid":")" + sid + R"(","time":1010})";
  std::string p = R"({"logs":[)" + logs +
                  R"(],"time":1011,"appId":"APP","pkgType":"desktop","pkgVersion":"1","udid":"bench-)" +
                  std::to_string(client) + R"(","deviceSecret":"secret-of-bench-device-)" + std::to_string(client) +
                  "\"}";
  return c.Post("/api", httplib::Params{{"A", "Client.Report"}, {"P", p}});
}

httplib::Result Visitor(httplib::Client& c, int client, long) {
  return c.Post("/ucenter/user/login_with_visitor",
                httplib::Params{{"appid", "APP"}, {"device", "bench-" + std::to_string(client)}, {"version", "1"}});
}

// Leaves exactly `count` unexpired tokens in the store (the services stopped), as if that many
// logins had happened.
bool KeepTokens(const fs::path& db, int count) {
  sqlite3* h = nullptr;
  if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) return false;
  bool ok = sqlite3_exec(h, "BEGIN; DELETE FROM tokens", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* s = nullptr;
  ok = ok && sqlite3_prepare_v2(h, "INSERT INTO tokens(token_hash, open_id, expires) VALUES(?, 'bench', ?)", -1,
                                &s, nullptr) == SQLITE_OK;
  int64_t later = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch()).count() + 30 * 24 * 3600;
  for (int i = 0; ok && i < count; ++i) {
    char hash[65];
    std::snprintf(hash, sizeof hash, "%064x", i);
    sqlite3_bind_text(s, 1, hash, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, later + i % 1000);
    ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  ok = ok && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(h);
  return ok;
}

struct TempRoot {
  TempRoot() {
    std::string t = (fs::temp_directory_path() / "aero-bench-services-XXXXXX").string();
    if (mkdtemp(t.data())) path = t;
  }
  ~TempRoot() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  if (seconds <= 0) seconds = 2.0;
  fs::path binary = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "aerodrome-services";
  if (!fs::exists(binary)) {
    std::fprintf(stderr, "no %s: build aerodrome-services first\n", binary.c_str());
    return 1;
  }
  TempRoot root;
  Child services, bare;
  if (!services.StartServices(binary, root.path) || !bare.StartBare()) {
    std::fprintf(stderr, "the servers did not start\n");
    return 1;
  }

  // Update checks and reports, services and yardstick alternating; the better of two rounds.
  struct Pair {
    const char* name;
    std::function<httplib::Result(httplib::Client&, int, long)> request;
    Rate ours, theirs;
  } pairs[] = {{"update", Check, {}, {}}, {"report", Report, {}, {}}};
  long errors = 0;
  for (auto& p : pairs) {
    Measure(services.port(), kClients, 0.3, p.request);  // warm up both
    Measure(bare.port(), kClients, 0.3, p.request);
    for (int round = 0; round < 2; ++round) {
      Rate a = Measure(services.port(), kClients, seconds, p.request);
      Rate b = Measure(bare.port(), kClients, seconds, p.request);
      p.ours.perSecond = std::max(p.ours.perSecond, a.perSecond);
      p.theirs.perSecond = std::max(p.theirs.perSecond, b.perSecond);
      p.ours.errors += a.errors;
      p.theirs.errors += b.errors;
    }
    std::printf("%-8s services %8.0f/s (%ld errors)   bare %8.0f/s (%ld errors)   at %d clients\n", p.name,
                p.ours.perSecond, p.ours.errors, p.theirs.perSecond, p.theirs.errors, kClients);
    errors += p.ours.errors;
  }
  // Many clients at once: every one of them answered.
  Rate crowd = Measure(services.port(), kCrowd, seconds, Check);
  std::printf("update   services %8.0f/s (%ld errors)   at %d clients\n", crowd.perSecond, crowd.errors, kCrowd);
  errors += crowd.errors;
  services.Stop();
  bare.Stop();

  // Visitor logins with few tokens kept, then with many: the same devices, the same store (each
  // login adds one, so each phase starts from its count).
  fs::path db = root.path / "account" / "accounts.db";
  double few = 0, many = 0;
  for (int tokens : {kFewTokens, kManyTokens}) {
    if (!KeepTokens(db, tokens)) {
      std::fprintf(stderr, "cannot add tokens to %s\n", db.c_str());
      return 1;
    }
    Child s;
    if (!s.StartServices(binary, root.path)) return 1;
    Measure(s.port(), kLoginClients, 0.3, Visitor);
    double best = 0;
    for (int round = 0; round < 2; ++round) {
      Rate r = Measure(s.port(), kLoginClients, seconds, Visitor);
      best = std::max(best, r.perSecond);
      errors += r.errors;
    }
    (tokens == kFewTokens ? few : many) = best;
    std::printf("logins   %8.0f/s with %d tokens kept, %d clients\n", best, tokens, kLoginClients);
  }

  std::printf("FIGURE services_update_vs_bare %.2f ratio\n", pairs[0].ours.perSecond / pairs[0].theirs.perSecond);
  std::printf("FIGURE services_report_vs_bare %.2f ratio\n", pairs[1].ours.perSecond / pairs[1].theirs.perSecond);
  std::printf("FIGURE services_login_tokens_50k_vs_200 %.2f ratio\n", few > 0 ? many / few : 0.0);
  if (errors) std::printf("%ld requests of the services failed\n", errors);
  return errors ? 1 : 0;
}
