// The WebSocket client against the real peer on a free loopback port, on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <optional>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>


#include "engine/log.h"
#include "tests/support/test_harness.h"
#include "game/rpc/ws_client.h"
#include "server/ws/rpc_peer.h"

extern char** environ;

namespace ws_test {

inline game::JObjectPtr Obj(const std::string& json) { return game::JObject::Parse(json); }

// What a request's callback saw.
struct Answer {
  int calls = 0;
  std::optional<std::string> error;
  bool netErr = false;
  std::string ret;
};
inline game::OnRPCResp Into(Answer& a) {
  return [&a](game::RPCResp& r) {
    ++a.calls;
    a.error = r.Error;
    a.netErr = r.IsNetErr;
    a.ret = r.Ret ? r.Ret->ToString() : "";
  };
}

// Destroys every object (the clients with them) when it goes: declared after the locals that a
// client's callbacks use, it keeps a failing test from calling into them after they are gone.
struct ClientsGone {
  ~ClientsGone() { engine::World::Get().Reset(); }
};

// A port nobody listens on (bound once, then released).
inline uint16_t FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// The peer as its own process, so that it can be killed for real.
class ChildPeer {
 public:
  ~ChildPeer() { Kill(); }
  // Starts aerodrome-ws-peer on `port` (0: a free one) and waits for its "listening" line.
  bool Start(uint16_t port = 0) {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    std::string bin = std::string(AERO_TEST_BIN_DIR) + "/aerodrome-ws-peer";
    std::string portText = std::to_string(port);
    std::string emulator = AERO_TEST_EMULATOR;
    std::vector<char*> argv;
    if (!emulator.empty()) argv.push_back(emulator.data());
    argv.insert(argv.end(), {bin.data(), const_cast<char*>("--port"), portText.data(), nullptr});
    int rc = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(in[0]);
    out_ = out[0];
    in_ = in[1];
    if (rc != 0) {
      pid_ = -1;
      return false;
    }
    std::string line;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    size_t colon = line.rfind(':');
    if (line.rfind("listening ", 0) != 0 || colon == std::string::npos) return false;
    url_ = line.substr(10, line.find('\n') - 10);
    port_ = static_cast<uint16_t>(std::stoi(line.substr(colon + 1)));
    return true;
  }
  void Kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (out_ >= 0) close(out_);
    if (in_ >= 0) close(in_);
    out_ = in_ = -1;
  }
  uint16_t port() const { return port_; }
  const std::string& url() const { return url_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1, in_ = -1;
  uint16_t port_ = 0;
  std::string url_;
};

class WsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  void TearDown() override { engine::Log::SetEcho(true); }

  server::ws::RpcPeer& StartPeer(server::ws::RpcPeerOptions o = {}) {
    o.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(peerLogMutex);
      peerLog.push_back(line);
    };
    peers.push_back(std::make_unique<server::ws::RpcPeer>(o));
    std::string error;
    EXPECT_TRUE(peers.back()->Start(&error)) << error;
    return *peers.back();
  }
  game::WsClient* Client(const std::string& url) {
    game::WsClient* c = game::WsClient::Create();
    c->URL = url;
    return c;
  }
  // Runs frames of `dt` (0: the clock stands still) until `done` or `realSeconds` of wall time.
  bool Pump(const std::function<bool()>& done, float dt = 0, double realSeconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    for (;;) {
      h.Step(dt);
      if (done()) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool Connected(game::WsClient* c) {
    return Pump([c] { return c->IsConnected(); });
  }
  // Kept by the fixture: a call still waiting when the test ends is answered when the client goes.
  Answer& NewAnswer() { return answers.emplace_back(); }
  bool PeerLogged(const std::string& text) {
    std::lock_guard<std::mutex> lock(peerLogMutex);
    for (auto& l : peerLog)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  std::mutex peerLogMutex;
  std::vector<std::string> peerLog;
  std::deque<Answer> answers;
  engine::TestHarness h;
  engine::LogCapture log;
  std::vector<std::unique_ptr<server::ws::RpcPeer>> peers;  // stopped first
};

}  // namespace ws_test
