// The services' HTTP/1.1 server: connections live on an I/O context served by a thread or two, so
// an idle or slow connection holds no thread; handlers (which may block on a database or a password
// hash) run on a fixed pool of workers and their replies go back to the connection. A connection
// reads its next request only once the last one is answered, so pipelined requests are answered in
// order. Plain or TLS (1.2 at least) on the same code.
//
// Handlers read the request and write the reply through the value types of the HTTP library the
// game and the tests use as a client (`httplib::Request`, `httplib::Response`): has_param,
// get_param_value, get_header_value, matches, remote_addr; status, set_content, set_header,
// set_content_provider (a reply streamed a piece at a time, each piece read on a worker).
//
// House rules, applied here once for all routes: a log line per request (client address, method,
// path without its query, status, reply size), the security headers on every reply, every failure
// answered {"E": "..."}, a handler's exception answered 500, bodies over kMaxBodyBytes refused as
// soon as the headers say so, a bad Content-Length answered 400, and the limits of HttpLimits.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace server {

class ServiceLog;

inline constexpr size_t kMaxBodyBytes = 1 << 20;

struct HttpLimits {
  // From the first byte of a request to the end of its headers (a TLS handshake has as long).
  std::chrono::milliseconds headerTime{10000};
  // From the end of the headers to the end of the body.
  std::chrono::milliseconds bodyTime{30000};
  // A kept-alive connection waiting for its next request (or a new one for its first).
  std::chrono::milliseconds idleTime{15000};
  // Each piece of a reply (a whole small reply, or one piece of a streamed file).
  std::chrono::milliseconds writeTime{30000};
  // The request line and header fields together.
  size_t headerBytes = 16 * 1024;
  // Open connections; past it a new one is answered 503 (plain) or closed (TLS) at once. The
  // server lowers it to what the process's descriptor limit leaves room for.
  size_t maxConnections = 10000;
  // Threads running handlers, and threads serving the connections.
  size_t workers = 0;  // 0: one per core, at least 4 and at most 32
  size_t ioThreads = 2;
};

// The limits with the test hook AERO_HTTP_LIMITS applied: comma-separated name=value pairs, times
// in milliseconds (header, body, idle, write) and counts (connections), e.g. "header=500,body=500".
HttpLimits HttpLimitsFromEnvironment();

class HttpServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  HttpServer(ServiceLog& log, HttpLimits limits = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // TLS with this certificate chain and key (PEM); false with `error` set when they do not load.
  bool UseTls(const std::string& certFile, const std::string& keyFile, std::string* error);

  // Routes: `pattern` is a regular expression the whole decoded path must match (its groups are
  // the request's `matches`); the first route that matches answers, others get 404. GET routes
  // answer HEAD too, without the body. A form route is a POST whose urlencoded body has been parsed
  // into the request's parameters (beside the query's); a multipart body is answered 415.
  void Get(const std::string& pattern, Handler handler);
  void PostForm(const std::string& pattern, Handler handler);

  // Binds and listens on host:port (0: a free port); the port, or -1 with `error` set.
  int Listen(const std::string& host, int port, std::string* error);
  // Serves until Stop(); true when it stopped because it was told to.
  bool Run();
  // From any thread, also before Run(): Run() returns soon after.
  void Stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
