// How aerodrome-services' HTTP server treats connections, seen from raw sockets: pipelined requests
// answered in order (plain and TLS), the time limits on headers, bodies and idle connections, a
// body over the limit refused before it is sent, and the bound on open connections.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/crypto.h"
#include "services_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::ServicesProcess;
using e2e::TempDir;

int Connect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

struct Reply {
  int status = 0;
  std::string body;
};

// The whole replies in `bytes`, in the order they came.
std::vector<Reply> Replies(const std::string& bytes) {
  std::vector<Reply> out;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n\r\n", at);
    if (end == std::string::npos || bytes.compare(at, 9, "HTTP/1.1 ") != 0) break;
    std::string head = bytes.substr(at, end - at);
    size_t cl = head.find("Content-Length: ");
    size_t length = cl == std::string::npos ? 0 : std::strtoul(head.c_str() + cl + 16, nullptr, 10);
    if (end + 4 + length > bytes.size()) break;
    out.push_back({std::atoi(head.c_str() + 9), bytes.substr(end + 4, length)});
    at = end + 4 + length;
  }
  return out;
}

// Reads from `fd` until `replies` whole replies have come, the server closes, or `seconds` pass.
std::string ReadReplies(int fd, size_t replies, double seconds) {
  std::string got;
  auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until && Replies(got).size() < replies) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    char buf[16384];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

// A register (an Argon2id hash: tens of milliseconds on a worker), then quick requests behind it,
// all in one write; each reply names its request.
std::string Pipeline(int n, std::vector<std::string>* expect) {
  std::string bytes;
  std::string form = "username=piper_" + std::to_string(n) + "&pwd=secret1&appid=APP&device=d&version=1";
  bytes += "POST /ucenter/user/register_with_username HTTP/1.1\r\nHost: x\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(form.size()) + "\r\n\r\n" + form;
  expect->push_back("piper_" + std::to_string(n));
  for (int i = 1; i < n; ++i) {
    bytes += "GET /nothing/" + std::to_string(i) + " HTTP/1.1\r\nHost: x\r\n\r\n";
    expect->push_back("no such address: /nothing/" + std::to_string(i));
  }
  return bytes;
}

void ExpectInOrder(const std::string& got, const std::vector<std::string>& expect, const std::string& what) {
  std::vector<Reply> replies = Replies(got);
  ASSERT_EQ(replies.size(), expect.size()) << what << ": " << got;
  for (size_t i = 0; i < expect.size(); ++i) {
    EXPECT_EQ(replies[i].status, i == 0 ? 200 : 404) << what << " #" << i;
    EXPECT_NE(replies[i].body.find(expect[i]), std::string::npos) << what << " #" << i << ": " << replies[i].body;
  }
}

TEST(HttpServerTest, PipelinedRequestsAreAnsweredInOrder) {
  TempDir root("pipe");
  ServicesProcess s(root.path(), root / "services.log");
  for (int n : {2, 4, 7}) {
    int fd = Connect(s.port());
    ASSERT_GE(fd, 0);
    std::vector<std::string> expect;
    std::string bytes = Pipeline(n, &expect);
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    ExpectInOrder(ReadReplies(fd, expect.size(), 10), expect, "plain, " + std::to_string(n));
    close(fd);
  }
}

TEST(HttpServerTest, PipelinedRequestsAreAnsweredInOrderOverTls) {
  TempDir d("pipe-tls");
  ASSERT_EQ(std::system(("cd '" + d.path().string() +
                         "' && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=localhost'"
                         " -keyout server.key -out server.pem 2>/dev/null >/dev/null")
                            .c_str()),
            0);
  ServicesProcess s(d / "root", d / "services.log",
                    {"--cert", (d / "server.pem").string(), "--key", (d / "server.key").string()});
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  ASSERT_NE(ctx, nullptr);
  for (int n : {2, 7}) {
    int fd = Connect(s.port());
    ASSERT_GE(fd, 0);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    ASSERT_EQ(SSL_connect(ssl), 1) << ERR_error_string(ERR_get_error(), nullptr);
    std::vector<std::string> expect;
    std::string bytes = Pipeline(n, &expect);
    ASSERT_EQ(SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    std::string got;
    auto until = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < until && Replies(got).size() < expect.size()) {
      char buf[16384];
      int r = SSL_read(ssl, buf, sizeof buf);
      if (r <= 0) break;
      got.append(buf, static_cast<size_t>(r));
    }
    ExpectInOrder(got, expect, "TLS, " + std::to_string(n));
    SSL_free(ssl);
    close(fd);
  }
  SSL_CTX_free(ctx);
}

// With limits of 600 ms (the test hook): a request whose headers or body still trickle in (each
// piece well within the limit) is answered 408 once the whole has taken too long, and an idle
// kept-alive connection is closed; neither before the limit.
TEST(HttpServerTest, HeadersBodiesAndIdleConnectionsHaveATimeLimit) {
  TempDir root("limits");
  setenv("AERO_HTTP_LIMITS", "header=600,body=600,idle=600", 1);
  ServicesProcess s(root.path(), root / "services.log");
  unsetenv("AERO_HTTP_LIMITS");
  struct Case {
    const char* what;
    std::string start;
    std::string trickle;  // sent every 150 ms until the server closes
    int status;           // of the last reply
    size_t replies;
  };
  const Case cases[] = {
      {"headers a line at a time", "GET /api/update/file/7/1/A HTTP/1.1\r\nHost: x\r\n", "X-Slow: 1\r\n", 408, 1},
      {"a body a byte at a time",
       "POST /api HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 400\r\n\r\nA=",
       "x", 408, 1},
      {"idle after a request", "GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n", "", 404, 1},
  };
  for (const Case& k : cases) {
    int fd = Connect(s.port());
    ASSERT_GE(fd, 0);
    auto start = Clock::now();
    ASSERT_GT(send(fd, k.start.data(), k.start.size(), MSG_NOSIGNAL), 0);
    std::string got;
    bool closed = false;
    auto nextTrickle = start + std::chrono::milliseconds(150);
    while (!closed && Clock::now() - start < std::chrono::seconds(5)) {
      if (!k.trickle.empty() && Clock::now() >= nextTrickle) {
        send(fd, k.trickle.data(), k.trickle.size(), MSG_NOSIGNAL);
        nextTrickle += std::chrono::milliseconds(150);
      }
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      char buf[4096];
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) closed = true;
      else got.append(buf, static_cast<size_t>(n));
    }
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    close(fd);
    EXPECT_TRUE(closed) << k.what;
    EXPECT_GT(took, 0.5) << k.what;
    EXPECT_LT(took, 2.5) << k.what;
    std::vector<Reply> replies = Replies(got);
    ASSERT_EQ(replies.size(), k.replies) << k.what << ": " << got;
    EXPECT_EQ(replies.back().status, k.status) << k.what << ": " << got;
  }
  EXPECT_NE(s.Log().find("the headers took too long, answered 408"), std::string::npos) << s.Log();
  EXPECT_EQ(s.Stop(), 0);
}

// A client that stops reading a download loses the connection once a write has waited past the
// limit (600 ms here), rather than holding it for as long as it likes.
TEST(HttpServerTest, AReplyNobodyReadsIsCutAfterTheWriteLimit) {
  TempDir root("write");
  const std::string bytes(32 << 20, 'b');
  e2e::WriteAll(root / "update/7/1/Big", bytes);
  e2e::WriteAll(root / "update/7/1/patch.json", R"({"Patches":{"Big":{"Size":)" + std::to_string(bytes.size()) +
                                                     R"(,"MD5":")" + platform::Md5Hex(bytes) + "\"}}}");
  setenv("AERO_HTTP_LIMITS", "write=600", 1);
  ServicesProcess s(root.path(), root / "services.log");
  unsetenv("AERO_HTTP_LIMITS");
  int fd = Connect(s.port());
  ASSERT_GE(fd, 0);
  const std::string get = "GET /api/update/file/7/1/Big HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_GT(send(fd, get.data(), get.size(), MSG_NOSIGNAL), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  size_t received = 0;
  bool ended = false;
  auto until = Clock::now() + std::chrono::seconds(5);
  while (!ended && Clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[65536];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) ended = true;
    else received += static_cast<size_t>(n);
  }
  close(fd);
  EXPECT_TRUE(ended);
  EXPECT_GT(received, 0u);
  EXPECT_LT(received, bytes.size()) << "the whole file waited for a client that did not read";
  EXPECT_EQ(s.Stop(), 0);
}

// A body over the 1 MiB limit is refused from its headers (a length) or as soon as its chunks pass
// the limit: the client learns it without sending the whole. Headers over 16 KiB are refused too.
TEST(HttpServerTest, ABodyOverTheLimitIsRefusedBeforeItIsSent) {
  TempDir root("over");
  ServicesProcess s(root.path(), root / "services.log");
  struct Case {
    const char* what;
    std::string head;
    size_t chunks;  // chunks of 64 KiB sent after the head
    int status = 413;
  };
  const Case cases[] = {
      {"a length of 5 MB, nothing sent",
       "POST /api HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 5000000\r\n\r\n", 0},
      {"a length just over the limit",
       "POST /api/update/check HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       "Content-Length: 1048577\r\n\r\n", 0},
      {"chunks past the limit",
       "POST /api HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n", 20},
      {"20 KB of headers", "GET /nothing HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n", 0, 431},
  };
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
  for (const Case& k : cases) {
    int fd = Connect(s.port());
    ASSERT_GE(fd, 0);
    auto start = Clock::now();
    ASSERT_GT(send(fd, k.head.data(), k.head.size(), MSG_NOSIGNAL), 0);
    for (size_t i = 0; i < k.chunks; ++i) send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
    std::vector<Reply> replies = Replies(ReadReplies(fd, 1, 5));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << k.what;
    ASSERT_EQ(replies.size(), 1u) << k.what;
    EXPECT_EQ(replies[0].status, k.status) << k.what;
    EXPECT_NE(replies[0].body.find("too large"), std::string::npos) << k.what << ": " << replies[0].body;
    close(fd);
  }
  EXPECT_EQ(s.Stop(), 0);
}

// A path whose escapes decode to a line break cannot write a line of its own into the log, neither
// in a request's line nor in the warning about a malformed one.
TEST(HttpServerTest, NoClientWritesALineOfItsOwnIntoTheLog) {
  TempDir root("loglines");
  ServicesProcess s(root.path(), root / "services.log");
  for (const std::string& request : {std::string("GET /x%0AFORGED%20one HTTP/1.1\r\nHost: x\r\n\r\n"),
                                     std::string("GET /y\x01FORGED HTTP/1.1\r\nHost: x\r\nBad\x01Field\r\n\r\n")})
    EXPECT_EQ(e2e::RawExchange(s.port(), request, 2).rfind("HTTP/1.1 4", 0), 0u) << request;
  EXPECT_EQ(s.Stop(), 0);
  std::string log = s.Log();
  EXPECT_EQ(log.find("\nFORGED"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x01'), std::string::npos) << log;
  EXPECT_NE(log.find("GET /x?FORGED one 404"), std::string::npos) << log;
}

// Past the bound of open connections a new one is told at once (503) rather than left waiting;
// once some close, new ones are served again.
TEST(HttpServerTest, ConnectionsPastTheBoundAreToldSo) {
  TempDir root("bound");
  setenv("AERO_HTTP_LIMITS", "connections=20", 1);
  ServicesProcess s(root.path(), root / "services.log");
  unsetenv("AERO_HTTP_LIMITS");
  std::vector<int> held;
  for (int i = 0; i < 20; ++i) held.push_back(Connect(s.port()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string get = "GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n";
  int over = Connect(s.port());
  ASSERT_GE(over, 0);
  std::vector<Reply> busy = Replies(ReadReplies(over, 1, 2));
  close(over);
  ASSERT_EQ(busy.size(), 1u);
  EXPECT_EQ(busy[0].status, 503);
  for (int fd : held) close(fd);
  std::vector<Reply> served;
  for (int i = 0; i < 50 && served.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int fd = Connect(s.port());
    send(fd, get.data(), get.size(), MSG_NOSIGNAL);
    served = Replies(ReadReplies(fd, 1, 2));
    close(fd);
    if (!served.empty() && served[0].status == 503) served.clear();
  }
  ASSERT_EQ(served.size(), 1u);
  EXPECT_EQ(served[0].status, 404);
  EXPECT_NE(s.Log().find("past the bound of 20 open ones"), std::string::npos);
  EXPECT_EQ(s.Stop(), 0);
}

}  // namespace
