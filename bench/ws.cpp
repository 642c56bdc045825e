// WebSocket RPC over loopback: round trips of "Echo.Say" through the game's client and the peer of
// the local services, plain and AES, one client and 100 at once, beside the same echo through a bare
// Beast client and server (no RPC layer, no frame loop), so the overhead shows as a ratio.
//
// The client side runs the engine's frame loop as fast as it can (an answer is handed to the main
// thread and delivered at the start of the next frame, as in the game).
//
// Prints FIGURE ws_rtt_median_us, ws_rtt_p99_us, ws_rps_100_clients (and the same with _aes),
// ws_rtt_bare_median_us, ws_rtt_bare_p99_us, ws_rtt_transport_median_us (the game's transport alone)
// and ws_rtt_vs_bare.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/log.h"
#include "tests/support/test_harness.h"
#include "game/rpc/ws_client.h"
#include "platform/ws/ws_transport.h"
#include "server/ws/rpc_peer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

const char* const kParam = R"({"text":"hello, tower","n":12345})";
const std::string kKey = "0123456789abcdef", kIv = "fedcba9876543210";

double At(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// Frames on the manual clock, moved by the real time that passed, back to back (with a yield
// between them, as a game loop gives the processor up between frames).
class FrameLoop {
 public:
  explicit FrameLoop(engine::TestHarness& h) : h_(h), last_(Clock::now()) {}
  void Frame() {
    auto now = Clock::now();
    h_.Step(static_cast<float>(std::chrono::duration<double>(now - last_).count()));
    last_ = now;
    std::this_thread::yield();
  }

 private:
  engine::TestHarness& h_;
  Clock::time_point last_;
};

struct Rtt {
  double median = 0, p99 = 0;
};

server::ws::RpcPeerOptions PeerOptions(bool aes) {
  server::ws::RpcPeerOptions o;
  o.log = [](const std::string&) {};
  if (aes) {
    o.encryptKey = kKey;
    o.encryptIV = kIv;
  }
  return o;
}

game::WsClient* NewClient(const std::string& url, bool aes) {
  game::WsClient* c = game::WsClient::Create();
  c->URL = url;
  c->WriteLog = false;
  if (aes) {
    c->EncryptKey = kKey;
    c->EncryptIV = kIv;
  }
  return c;
}

bool WaitConnected(FrameLoop& loop, const std::vector<game::WsClient*>& clients) {
  for (auto* c : clients) c->Connect();
  auto until = Clock::now() + std::chrono::seconds(10);
  for (;;) {
    loop.Frame();
    bool all = true;
    for (auto* c : clients) all = all && c->IsConnected();
    if (all) return true;
    if (Clock::now() > until) return false;
  }
}

// One RPC client against its own peer, measured in batches of sequential calls.
class RpcRig {
 public:
  RpcRig(FrameLoop& loop, bool aes) : loop_(loop), peer_(PeerOptions(aes)) {
    if (!peer_.Start()) return;
    client_ = NewClient(peer_.url(), aes);
    ok_ = WaitConnected(loop_, {client_});
    param_ = game::JObject::Parse(kParam);
  }
  bool ok() const { return ok_; }
  void Batch(int calls, std::vector<double>* out) {
    for (int i = 0; i < calls; ++i) {
      bool done = false;
      auto t0 = Clock::now();
      client_->Req("Echo.Say", param_, [&](game::RPCResp&) { done = true; });
      while (!done) loop_.Frame();
      if (out) out->push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
  }

 private:
  FrameLoop& loop_;
  server::ws::RpcPeer peer_;
  game::WsClient* client_ = nullptr;
  game::JObjectPtr param_;
  bool ok_ = false;
};

double RpcManyClients(FrameLoop& loop, bool aes, int clients, double seconds) {
  server::ws::RpcPeer peer(PeerOptions(aes));
  if (!peer.Start()) return 0;
  std::vector<game::WsClient*> all;
  for (int i = 0; i < clients; ++i) all.push_back(NewClient(peer.url(), aes));
  if (!WaitConnected(loop, all)) return 0;
  auto param = game::JObject::Parse(kParam);
  long answered = 0;
  bool counting = false, running = true;
  // Each client keeps one request on the wire: the answer sends the next.
  std::function<void(game::WsClient*)> next = [&](game::WsClient* c) {
    c->Req("Echo.Say", param, [&, c](game::RPCResp&) {
      if (counting) ++answered;
      if (running) next(c);
    });
  };
  for (auto* c : all) next(c);
  auto warm = Clock::now() + std::chrono::milliseconds(300);
  while (Clock::now() < warm) loop.Frame();
  counting = true;
  auto t0 = Clock::now();
  auto until = t0 + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) loop.Frame();
  double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
  counting = false;
  running = false;
  // The requests still out fail here, while their callbacks can run; then the clients go.
  for (auto* c : all) {
    c->Close();
    engine::Destroy(c->gameObject());
  }
  loop.Frame();
  return static_cast<double>(answered) / elapsed;
}

// A bare Beast echo server for one connection, synchronous, on its own thread.
class BareEcho {
 public:
  BareEcho() : acceptor_(io_, {net::ip::make_address("127.0.0.1"), 0}) {
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] {
      try {
        tcp::socket s(io_);
        acceptor_.accept(s);
        s.set_option(tcp::no_delay(true));
        websocket::stream<tcp::socket> ws(std::move(s));
        ws.accept();
        beast::flat_buffer b;
        for (;;) {
          ws.read(b);
          ws.text(true);
          ws.write(b.data());
          b.consume(b.size());
        }
      } catch (const std::exception&) {
      }
    });
  }
  ~BareEcho() { thread_.join(); }
  uint16_t port() const { return port_; }

 private:
  net::io_context io_;
  tcp::acceptor acceptor_;
  uint16_t port_ = 0;
  std::thread thread_;
};

std::string EchoFrame() { return std::string(R"({"T":"Req","ID":1,"A":"Echo.Say","P":)") + kParam + "}"; }

// The same text frame echoed by the bare server to a bare synchronous Beast client.
class BareRig {
 public:
  BareRig() : socket_(io_) {
    socket_.connect({net::ip::make_address("127.0.0.1"), server_.port()});
    socket_.set_option(tcp::no_delay(true));
    ws_ = std::make_unique<websocket::stream<tcp::socket>>(std::move(socket_));
    ws_->handshake("127.0.0.1:" + std::to_string(server_.port()), "/ws");
    ws_->text(true);
  }
  ~BareRig() {
    beast::error_code ignored;
    ws_->close(websocket::close_code::normal, ignored);
  }
  void Batch(int calls, std::vector<double>* out) {
    for (int i = 0; i < calls; ++i) {
      auto t0 = Clock::now();
      ws_->write(net::buffer(frame_));
      ws_->read(buffer_);
      buffer_.consume(buffer_.size());
      if (out) out->push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
  }

 private:
  BareEcho server_;
  net::io_context io_;
  tcp::socket socket_;
  std::unique_ptr<websocket::stream<tcp::socket>> ws_;
  beast::flat_buffer buffer_;
  std::string frame_ = EchoFrame();
};

// The game's transport alone (its I/O thread and the hand-over to the caller's thread, no RPC layer
// and no frame loop) against the bare server: where the time between bare and RPC goes.
class TransportRig {
 public:
  TransportRig() {
    platform::WsConnection::Handlers handlers;
    handlers.onOpen = [this] { open_ = true; };
    handlers.onMessage = [this](std::string) { ++got_; };
    c_ = platform::WsConnection::Create("ws://127.0.0.1:" + std::to_string(server_.port()) + "/ws", {}, handlers);
    c_->Open();
    while (!open_) std::this_thread::yield();
  }
  ~TransportRig() {
    c_->Close();
    while (c_->IsOpen()) std::this_thread::yield();
  }
  void Batch(int calls, std::vector<double>* out) {
    for (int i = 0; i < calls; ++i) {
      int want = got_ + 1;
      auto t0 = Clock::now();
      c_->Send(frame_);
      while (got_ < want) {
      }
      if (out) out->push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
  }

 private:
  BareEcho server_;
  std::shared_ptr<platform::WsConnection> c_;
  std::atomic<bool> open_{false};
  std::atomic<int> got_{0};
  std::string frame_ = EchoFrame();
};

}  // namespace

int main(int argc, char** argv) {
  int calls = 5000;
  if (argc > 1) calls = std::max(100, std::atoi(argv[1]));
  engine::Log::SetEcho(false);
  engine::TestHarness h;
  FrameLoop loop(h);

  // The four round-trip paths take turns in small batches, so that the load of a shared machine
  // falls on all of them alike.
  std::vector<double> bareUs, transportUs, plainUs, aesUs;
  {
    BareRig bare;
    TransportRig transport;
    RpcRig plain(loop, false), aes(loop, true);
    if (!plain.ok() || !aes.ok()) {
      std::fprintf(stderr, "bench_ws: the RPC clients could not connect\n");
      return 1;
    }
    bare.Batch(200, nullptr);
    transport.Batch(200, nullptr);
    plain.Batch(200, nullptr);
    aes.Batch(200, nullptr);
    const int batch = 250;
    for (int done = 0; done < calls; done += batch) {
      bare.Batch(batch, &bareUs);
      transport.Batch(batch, &transportUs);
      plain.Batch(batch, &plainUs);
      aes.Batch(batch, &aesUs);
    }
  }
  double rps = RpcManyClients(loop, false, 100, 2.0);
  double rpsAes = RpcManyClients(loop, true, 100, 2.0);

  Rtt bare{At(bareUs, 0.5), At(bareUs, 0.99)}, transport{At(transportUs, 0.5), At(transportUs, 0.99)};
  Rtt plain{At(plainUs, 0.5), At(plainUs, 0.99)}, aes{At(aesUs, 0.5), At(aesUs, 0.99)};
  std::printf("bare Beast echo: median %.1f us, p99 %.1f us\n", bare.median, bare.p99);
  std::printf("transport alone: median %.1f us, p99 %.1f us\n", transport.median, transport.p99);
  std::printf("RPC plain:       median %.1f us, p99 %.1f us, 100 clients %.0f round trips/s\n", plain.median,
              plain.p99, rps);
  std::printf("RPC AES:         median %.1f us, p99 %.1f us, 100 clients %.0f round trips/s\n", aes.median,
              aes.p99, rpsAes);
  std::printf("FIGURE ws_rtt_median_us %.1f us\n", plain.median);
  std::printf("FIGURE ws_rtt_p99_us %.1f us\n", plain.p99);
  std::printf("FIGURE ws_rps_100_clients %.0f rps\n", rps);
  std::printf("FIGURE ws_rtt_median_aes_us %.1f us\n", aes.median);
  std::printf("FIGURE ws_rtt_p99_aes_us %.1f us\n", aes.p99);
  std::printf("FIGURE ws_rps_100_clients_aes %.0f rps\n", rpsAes);
  std::printf("FIGURE ws_rtt_bare_median_us %.1f us\n", bare.median);
  std::printf("FIGURE ws_rtt_bare_p99_us %.1f us\n", bare.p99);
  std::printf("FIGURE ws_rtt_transport_median_us %.1f us\n", transport.median);
  std::printf("FIGURE ws_rtt_vs_bare %.2f ratio\n", plain.median / bare.median);
  std::printf("FIGURE ws_rtt_aes_vs_bare %.2f ratio\n", aes.median / bare.median);
  return rps > 0 && rpsAes > 0 ? 0 : 1;
}
