// The peer holds a bounded amount for each client: one that sends and never reads, and room members
// that stop reading while others talk, are told why and dropped once their queue is full. Request
// IDs it cannot answer exactly are refused.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ws/rpc_peer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A bare WebSocket client on a socket with a small receive buffer, so that what it does not read
// piles up in the peer rather than in the kernel.
class RawClient {
 public:
  RawClient(uint16_t port, int receiveBuffer) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    std::string hello =
        "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!WriteAll(hello)) return;
    std::string head;
    char ch;
    while (head.find("\r\n\r\n") == std::string::npos && read(fd_, &ch, 1) == 1) head += ch;
    open_ = head.rfind("HTTP/1.1 101", 0) == 0;
  }
  ~RawClient() { close(fd_); }
  bool open() const { return open_; }

  // One masked text frame; false once the peer has closed the connection.
  bool Send(const std::string& text) { return SendFrame('\x81', text); }
  // A masked frame of any kind (0x88: a close frame).
  bool SendFrame(char head, const std::string& text) {
    std::string f(1, head);
    size_t n = text.size();
    if (n < 126) {
      f += static_cast<char>(0x80 | n);
    } else if (n < 65536) {
      f += '\xFE';
      f += static_cast<char>(n >> 8);
      f += static_cast<char>(n & 0xFF);
    } else {
      f += '\xFF';
      for (int i = 7; i >= 0; --i) f += static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    const char mask[4] = {0x11, 0x22, 0x33, 0x44};
    f.append(mask, 4);
    for (size_t i = 0; i < n; ++i) f += static_cast<char>(text[i] ^ mask[i % 4]);
    return WriteAll(f);
  }
  bool Request(int id, const std::string& action, const std::string& param) {
    return Send(R"({"T":"Req","ID":)" + std::to_string(id) + R"(,"A":")" + action + R"(","P":)" + param + "}");
  }

  // Reads until `needle` has arrived (true) or the connection ends or `seconds` pass (false).
  bool ReadUntil(const std::string& needle, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<char> buf(1 << 16);
    while (Clock::now() < until) {
      if (received_.find(needle) != std::string::npos) return true;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      ssize_t got = read(fd_, buf.data(), buf.size());
      if (got <= 0) break;
      received_.append(buf.data(), static_cast<size_t>(got));
      // Keep only a tail: the frames themselves are not of interest, their end is.
      if (received_.size() > (1 << 20)) received_.erase(0, received_.size() - 4096);
    }
    return received_.find(needle) != std::string::npos;
  }
  // Reads until the peer closes the connection; false when it is still open after `seconds`.
  bool ReadToEnd(double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<char> buf(1 << 16);
    while (Clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      ssize_t got = read(fd_, buf.data(), buf.size());
      if (got <= 0) return true;
      received_.append(buf.data(), static_cast<size_t>(got));
      if (received_.size() > (1 << 20)) received_.erase(0, received_.size() - 4096);
    }
    return false;
  }
  const std::string& received() const { return received_; }

 private:
  bool WriteAll(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      ssize_t n = send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }

  int fd_ = -1;
  bool open_ = false;
  std::string received_;
};

constexpr size_t kBound = 256 << 10;
constexpr size_t kNotice = 256;  // the kill notice may go past the bound

struct BoundedPeer {
  explicit BoundedPeer(double closeTimeout = 10) {
    server::ws::RpcPeerOptions o;
    o.pingInterval = 0;
    o.closeTimeout = closeTimeout;
    o.maxQueuedBytes = kBound;
    o.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mu);
      lines.push_back(line);
    };
    peer = std::make_unique<server::ws::RpcPeer>(o);
    started = peer->Start();
  }
  int LinesWith(const std::string& text) {
    std::lock_guard<std::mutex> lock(mu);
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  bool WaitForClients(size_t n, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (peer->clientCount() != n && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return peer->clientCount() == n;
  }
  std::mutex mu;
  std::vector<std::string> lines;
  std::unique_ptr<server::ws::RpcPeer> peer;
  bool started = false;
};

TEST(WsPeerBounds, AClientThatSendsAndNeverReadsIsToldAndDropped) {
  BoundedPeer p;
  ASSERT_TRUE(p.started);
  RawClient c(p.peer->port(), 4096);
  ASSERT_TRUE(c.open());
  // 8 MB of echoes: far more than the kernel's buffers and the bound together.
  const std::string param = R"({"t":")" + std::string(60000, 'x') + "\"}";
  for (int i = 0; i < 140; ++i)
    if (!c.Request(i + 1, "Echo.Say", param)) break;
  // The notice comes behind what was already on its way, then the peer closes.
  EXPECT_TRUE(c.ReadUntil("too slow: more than 262144 bytes waited to be sent", 10));
  EXPECT_TRUE(c.ReadToEnd(10));
  EXPECT_TRUE(p.WaitForClients(0, 5));
  EXPECT_EQ(p.peer->slowReaderDrops(), 1u);
  EXPECT_LE(p.peer->peakQueuedBytes(), kBound + kNotice);
  EXPECT_EQ(p.LinesWith("dropped: it does not read"), 1);

  // The peer goes on serving others.
  RawClient next(p.peer->port(), 1 << 16);
  ASSERT_TRUE(next.open());
  ASSERT_TRUE(next.Request(1, "Echo.Say", R"({"t":"still here"})"));
  EXPECT_TRUE(next.ReadUntil("still here", 5));
}

// One talker, members of its room that stop reading: each member is dropped at the bound and the
// talker, which reads its own answers, keeps its connection.
TEST(WsPeerBounds, RoomMembersThatStopReadingAreDroppedAtTheBound) {
  BoundedPeer p;
  ASSERT_TRUE(p.started);
  constexpr int kSilent = 6;
  std::vector<std::unique_ptr<RawClient>> silent;
  for (int i = 0; i < kSilent; ++i) {
    silent.push_back(std::make_unique<RawClient>(p.peer->port(), 4096));
    ASSERT_TRUE(silent.back()->open());
    ASSERT_TRUE(silent.back()->Request(1, "Room.Join", R"({"room":"hall"})"));
    ASSERT_TRUE(silent.back()->ReadUntil(R"({"T":"Resp","ID":1,)", 5));
  }
  RawClient talker(p.peer->port(), 1 << 16);
  ASSERT_TRUE(talker.open());
  ASSERT_TRUE(talker.Request(1, "Room.Join", R"({"room":"hall"})"));
  ASSERT_TRUE(talker.ReadUntil(R"({"T":"Resp","ID":1,)", 5));
  const std::string say = R"({"room":"hall","text":")" + std::string(100000, 'y') + "\"}";
  for (int i = 2; i < 120; ++i) {
    ASSERT_TRUE(talker.Request(i, "Room.Say", say));
    ASSERT_TRUE(talker.ReadUntil(R"({"T":"Resp","ID":)" + std::to_string(i) + ",", 10)) << i;
  }
  EXPECT_EQ(p.peer->slowReaderDrops(), static_cast<uint64_t>(kSilent));
  EXPECT_LE(p.peer->peakQueuedBytes(), kBound + kNotice);
  for (auto& c : silent) EXPECT_TRUE(c->ReadToEnd(10));
  EXPECT_TRUE(p.WaitForClients(1, 5));
}

// An ID that does not fit the 32 bits of the client's IDs is refused, not answered as another call.
TEST(WsPeerBounds, RequestIdsOutside32BitsAreRefused) {
  BoundedPeer p;
  ASSERT_TRUE(p.started);
  RawClient c(p.peer->port(), 1 << 16);
  ASSERT_TRUE(c.open());
  ASSERT_TRUE(c.Send(R"({"T":"Req","ID":1099511627776,"A":"Echo.Say","P":{"t":"too big"}})"));
  ASSERT_TRUE(c.Send(R"({"T":"Req","ID":-2147483649,"A":"Echo.Say","P":{"t":"too small"}})"));
  ASSERT_TRUE(c.Send(R"({"T":"Req","ID":2147483647,"A":"Echo.Say","P":{"t":"largest"}})"));
  ASSERT_TRUE(c.ReadUntil(R"({"T":"Resp","ID":2147483647,"P":{"t":"largest"}})", 5));
  EXPECT_EQ(c.received().find("too big"), std::string::npos);
  EXPECT_EQ(c.received().find("too small"), std::string::npos);
  EXPECT_EQ(p.LinesWith("not a 32-bit number"), 2);
}

// A client that answers the peer's close but keeps its side of the connection open is cut off once
// the closing time is up, and the peer goes on serving.
TEST(WsPeerBounds, AClientThatAnswersTheCloseButStaysIsCutOff) {
  BoundedPeer p(0.5);
  ASSERT_TRUE(p.started);
  RawClient c(p.peer->port(), 1 << 16);
  ASSERT_TRUE(c.open());
  ASSERT_TRUE(c.Request(1, "Peer.Kill", R"({"R":"maintenance"})"));
  const std::string goingAway("\x88\x02\x03\xe9", 4);  // close frame, code 1001
  ASSERT_TRUE(c.ReadUntil(goingAway, 5));
  EXPECT_NE(c.received().find(R"({"T":"Kill","R":"maintenance"})"), std::string::npos);
  ASSERT_TRUE(c.SendFrame('\x88', std::string("\x03\xe9", 2)));
  auto answered = Clock::now();
  EXPECT_TRUE(p.WaitForClients(0, 15));
  EXPECT_LT(Clock::now() - answered, std::chrono::seconds(5));

  RawClient next(p.peer->port(), 1 << 16);
  ASSERT_TRUE(next.open());
  ASSERT_TRUE(next.Request(1, "Echo.Say", R"({"t":"still here"})"));
  EXPECT_TRUE(next.ReadUntil("still here", 5));
}

// With no descriptor left for a new connection the peer waits between tries and logs the failure
// once in a while, instead of spinning on it; once descriptors are free again it accepts.
TEST(WsPeerBounds, NoDescriptorsLeftIsLoggedOnceAndNotSpunOn) {
  BoundedPeer p;
  ASSERT_TRUE(p.started);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  int probe = dup(0);
  ASSERT_GE(probe, 0);
  close(probe);
  rlimit low = saved;
  low.rlim_cur = static_cast<rlim_t>(probe + 3);  // room for a few client sockets, none for the peer
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> fds;
  for (int i = 0; i < 3; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) break;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(p.peer->port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fds.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  setrlimit(RLIMIT_NOFILE, &saved);
  int logged = p.LinesWith("accept failed");
  EXPECT_GE(logged, 1);
  EXPECT_LE(logged, 1);
  // Descriptors free again: the waiting connections are taken.
  EXPECT_TRUE(p.WaitForClients(fds.size(), 5));
  for (int fd : fds) close(fd);
}

}  // namespace
