// The only translation unit of the services' core that includes Beast and Asio (each costs many
// seconds to compile). Compiled with <utility> included first: Boost 1.74's Asio needs it under C++20.
#include "server/core/http_server.h"

#include <openssl/ssl.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>
#include <type_traits>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "platform/json/json_writer.h"
#include "server/core/service_log.h"

namespace server {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

constexpr size_t kStreamPiece = 64 * 1024;
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);
constexpr auto kRefusalLogInterval = std::chrono::seconds(10);
// After an error reply that ends the connection, what the client still sends is taken and dropped
// for a short while, so that it reads our reply rather than a reset.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr size_t kLingerBytes = 16 * kMaxBodyBytes;

std::string ErrorBody(const std::string& message) {
  platform::JsonWriter w;
  w.WriteObjectStart();
  w.WritePropertyName("E");
  w.Write(message);
  w.WriteObjectEnd();
  return w.ToString();
}

// A method or path as the log shows it: control bytes (a decoded %0A, say) as '?', so that no client
// can write lines of its own into the log, and at most 256 bytes.
std::string Printable(const std::string& text) {
  std::string out = text.substr(0, 256);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// Handlers run here: a fixed number of threads taking jobs in turn.
class WorkerPool {
 public:
  explicit WorkerPool(size_t threads) {
    for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~WorkerPool() { Stop(); }
  void Post(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  // Lets running jobs end and drops those waiting.
  void Stop() {
    std::deque<std::function<void()>> dropped;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      dropped.swap(jobs_);
    }
    wake_.notify_all();
    for (auto& t : threads_)
      if (t.joinable()) t.join();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

// What the server's sweep sees of a connection: the time (steady clock ticks, 0 for none) by which
// its current read or write must end, and how to tell it that time has passed.
struct ConnectionBase {
  virtual ~ConnectionBase() = default;
  virtual void Expire() = 0;
  std::atomic<int64_t> deadline{0};
};

// How often deadlines are looked at: the time limits hold to within this.
constexpr auto kSweepInterval = std::chrono::milliseconds(100);

struct Route {
  std::regex pattern;
  HttpServer::Handler handler;
  bool form = false;
};

// What a connection sends back: the reply as the handler left it (kept whole for a streamed body,
// whose provider and releaser live in it).
struct Outgoing {
  std::string head;
  std::shared_ptr<httplib::Response> res;
  bool streamed = false;
  bool close = false;
};

std::string Head(int status, const httplib::Headers& headers, size_t length, bool close) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " ";
  head += std::string(http::obsolete_reason(http::int_to_status(static_cast<unsigned>(status))));
  head += "\r\n";
  for (const auto& [name, value] : headers) {
    if (name == "Content-Length" || name == "Connection") continue;
    head += name + ": " + value + "\r\n";
  }
  head += "Content-Length: " + std::to_string(length) + "\r\n";
  head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
  return head;
}

}  // namespace

struct HttpServer::Impl {
  Impl(ServiceLog& l, HttpLimits lim) : log(l), limits(lim) {}

  ServiceLog& log;
  HttpLimits limits;
  std::vector<Route> gets, posts;
  std::unique_ptr<ssl::context> tls;
  std::atomic<size_t> open{0};
  std::atomic<bool> stopRequested{false};
  std::mutex refusalMutex;
  std::chrono::steady_clock::time_point lastRefusalLog{};
  uint64_t refusals = 0, acceptFailures = 0;
  std::unique_ptr<WorkerPool> pool;
  net::io_context ioc;
  std::optional<net::executor_work_guard<net::io_context::executor_type>> guard;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::unique_ptr<net::steady_timer> acceptRetry, sweepTimer;
  std::mutex liveMutex;
  std::vector<std::weak_ptr<ConnectionBase>> live;

  void Accept();
  // Every kSweepInterval: tells each connection whose deadline has passed. One timer for all, so
  // that a read or a write costs no timer of its own.
  void Sweep();
  void Refused(const std::string& why);
  // Runs the route for a request on a worker and applies the house rules to its reply.
  void Answer(httplib::Request& req, httplib::Response& res);
  void Finish(const httplib::Request& req, httplib::Response& res);
};

namespace {

// One client connection: reads a request, has a worker answer it, writes the reply, and so on. It
// has one line of control at a time: a handler on its strand, or the worker that answers its
// request (which writes the reply and may start the next read), never both, so nothing in it is
// touched by two threads at once.
template <bool Tls>
class Connection final : public ConnectionBase, public std::enable_shared_from_this<Connection<Tls>> {
  using Stream = std::conditional_t<Tls, ssl::stream<tcp::socket>, tcp::socket>;

 public:
  template <class... Args>
  Connection(HttpServer::Impl& server, Args&&... args)
      : server_(server), stream_(std::forward<Args>(args)...) {
    ++server_.open;
  }
  ~Connection() { --server_.open; }

  void Run() {
    beast::error_code ec;
    tcp::socket& socket = Lowest();
    socket.set_option(tcp::no_delay(true), ec);
    // Writes made straight from a worker must not wait on a slow reader (asynchronous operations
    // do not heed this).
    socket.non_blocking(true, ec);
    auto remote = socket.remote_endpoint(ec);
    if (!ec) {
      auto address = remote.address();
      if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
      remoteAddr_ = address.to_string();
      remotePort_ = remote.port();
    }
    if constexpr (Tls) {
      SetDeadline(server_.limits.headerTime, Phase::Close);
      stream_.async_handshake(ssl::stream_base::server, [self = Self()](beast::error_code e) {
        if (e) return self->Close();
        self->WaitForRequest();
      });
    } else {
      WaitForRequest();
    }
  }

 private:
  std::shared_ptr<Connection> Self() { return this->shared_from_this(); }
  tcp::socket& Lowest() { return beast::get_lowest_layer(stream_); }

  // What a passed deadline does: closes the connection, or cancels the read under way so that the
  // client can still be told 408.
  enum class Phase { Close, Cancel };
  void SetDeadline(std::chrono::milliseconds limit, Phase phase) {
    phase_ = phase;
    timedOut_ = false;
    deadline.store((std::chrono::steady_clock::now() + limit).time_since_epoch().count());
  }
  void ClearDeadline() { deadline.store(0); }

  void Expire() override {
    net::post(stream_.get_executor(), [self = Self()] {
      int64_t due = self->deadline.load();
      if (due == 0 || due > std::chrono::steady_clock::now().time_since_epoch().count()) return;
      beast::error_code ignored;
      if (self->phase_ == Phase::Cancel) {
        // A read that a trickling client keeps feeding may be between two of its socket reads
        // (the last one done, the next not yet started), and a cancel then stops nothing. So the
        // deadline stays passed and the next sweeps cancel again, until the read's handler ends
        // it (it clears the deadline and, seeing the time-out, answers 408).
        self->timedOut_ = true;
        self->Lowest().cancel(ignored);
      } else {
        self->deadline.store(0);
        self->Lowest().close(ignored);
      }
    });
  }

  // Idle until the first byte of the next request (already here when the client pipelines).
  void WaitForRequest() {
    if (server_.stopRequested) return Close();
    if (buffer_.size() > 0) return ReadHeader();
    SetDeadline(server_.limits.idleTime, Phase::Close);
    stream_.async_read_some(buffer_.prepare(4096), [self = Self()](beast::error_code ec, size_t n) {
      if (ec) return self->Close();
      self->buffer_.commit(n);
      self->ReadHeader();
    });
  }

  // Parses what has arrived already (the whole of a small request, mostly, or the next of those
  // pipelined): true once the headers (or the whole message) are in, without a read of its own.
  bool ParseBuffered(bool wholeMessage, beast::error_code& ec) {
    for (;;) {
      if (wholeMessage ? parser_->is_done() : parser_->is_header_done()) return true;
      if (buffer_.size() == 0) return false;
      size_t used = parser_->put(buffer_.data(), ec);
      buffer_.consume(used);
      if (ec == http::error::need_more) ec = {};
      if (ec || used == 0) return false;
    }
  }

  void ReadHeader() {
    parser_.emplace();
    parser_->header_limit(static_cast<uint32_t>(server_.limits.headerBytes));
    parser_->body_limit(kMaxBodyBytes);
    SetDeadline(server_.limits.headerTime, Phase::Cancel);
    beast::error_code ec;
    if (ParseBuffered(false, ec) || ec) {
      ClearDeadline();
      return ec ? Refuse(ec, "headers") : OnHeader();
    }
    http::async_read_header(stream_, buffer_, *parser_, [self = Self()](beast::error_code ec, size_t) {
      self->ClearDeadline();
      if (ec) return self->Refuse(ec, "headers");
      self->OnHeader();
    });
  }

  void OnHeader() {
    if (parser_->is_done()) return Dispatch();
    const auto& msg = parser_->get();
    if (beast::iequals(msg[http::field::expect], "100-continue")) {
      static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      SetDeadline(server_.limits.writeTime, Phase::Close);
      net::async_write(stream_, net::buffer(kContinue), [self = Self()](beast::error_code ec, size_t) {
        if (ec) return self->Close();
        self->ReadBody();
      });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    SetDeadline(server_.limits.bodyTime, Phase::Cancel);
    beast::error_code ec;
    if (ParseBuffered(true, ec) || ec) {
      ClearDeadline();
      return ec ? Refuse(ec, "body") : Dispatch();
    }
    http::async_read(stream_, buffer_, *parser_, [self = Self()](beast::error_code ec, size_t) {
      self->ClearDeadline();
      if (ec) return self->Refuse(ec, "body");
      self->Dispatch();
    });
  }

  // A request that cannot be read whole: answered when there is something to say, then closed.
  void Refuse(beast::error_code ec, const char* part) {
    if (timedOut_) ec = beast::error::timeout;
    if (ec == http::error::end_of_stream || ec == net::error::eof || ec == net::error::connection_reset ||
        ec == net::error::operation_aborted || server_.stopRequested)
      return Close();
    const auto& msg = parser_->get();
    std::string method = Printable(std::string(msg.method_string()));
    std::string path = Printable(std::string(msg.target().substr(0, msg.target().find('?'))));
    std::string who = remoteAddr_.empty() ? std::string("a client") : remoteAddr_;
    int status = 400;
    std::string message = "bad request";
    if (ec == beast::error::timeout) {
      status = 408;
      message = std::string("the request's ") + part + " took too long";
      server_.log.Warn(who + (method.empty() ? "" : " " + method + " " + path) + ": the " + part +
                       " took too long, answered 408");
    } else if (ec == http::error::body_limit) {
      status = 413;
      message = "request body too large";
      server_.log.Info(who + " " + method + " " + path + " 413");
    } else if (ec == http::error::header_limit) {
      status = 431;
      message = "request headers too large";
      server_.log.Warn(who + ": headers over " + std::to_string(server_.limits.headerBytes) + " bytes, answered 431");
    } else if (ec == http::error::bad_content_length) {
      message = "a bad Content-Length";
      server_.log.Warn(who + " " + method + " " + path + ": a bad Content-Length, answered 400");
    } else if (method.empty()) {
      // The request line did not parse: someone speaks something other than HTTP to us.
      server_.log.Warn(who + " sent a malformed request line, answered 400");
    } else {
      server_.log.Warn(who + " " + method + " " + path + ": a malformed request (" + ec.message() + "), answered 400");
    }
    auto res = std::make_shared<httplib::Response>();
    res->status = status;
    res->set_content(ErrorBody(message), "application/json");
    httplib::Request req;
    server_.Finish(req, *res);
    Outgoing out;
    out.res = res;
    out.close = true;
    out.head = Head(status, res->headers, res->body.size(), true);
    Write(std::move(out));
  }

  // The request goes to a worker; its reply comes back here.
  void Dispatch() {
    auto msg = std::make_shared<http::request<http::string_body>>(parser_->release());
    parser_.reset();
    ClearDeadline();
    server_.pool->Post([self = Self(), msg]() mutable {
      httplib::Request req;
      req.method = std::string(msg->method_string());
      req.version = msg->version() == 10 ? "HTTP/1.0" : "HTTP/1.1";
      req.target = std::string(msg->target());
      size_t query = req.target.find('?');
      req.path = httplib::detail::decode_url(req.target.substr(0, query), false);
      if (query != std::string::npos) httplib::detail::parse_query_text(req.target.substr(query + 1), req.params);
      for (const auto& field : *msg) req.headers.emplace(std::string(field.name_string()), std::string(field.value()));
      req.body = std::move(msg->body());
      req.remote_addr = self->remoteAddr_;
      req.remote_port = self->remotePort_;
      bool keepAlive = msg->keep_alive();
      msg.reset();
      auto res = std::make_shared<httplib::Response>();
      self->server_.Answer(req, *res);
      Outgoing out;
      out.close = !keepAlive || res->get_header_value("Connection") == "close";
      out.streamed = res->body.empty() && res->content_provider_ && res->content_length_ > 0;
      size_t length = out.streamed ? res->content_length_ : res->body.size();
      out.head = Head(res->status, res->headers, length, out.close);
      if (req.method == "HEAD") {
        res->body.clear();
        out.streamed = false;
      }
      out.res = std::move(res);
      // The connection has no operation under way while its request is with a worker (nothing else
      // touches the socket then), so the worker starts the write itself: the reply leaves without
      // waiting for an I/O thread, whose turn comes with the write's completion.
      self->Write(std::move(out));
    });
  }

  // The pieces less their first `skip` bytes.
  static std::vector<net::const_buffer> After(const std::vector<net::const_buffer>& pieces, size_t skip) {
    std::vector<net::const_buffer> rest;
    for (const auto& b : pieces) {
      if (skip >= b.size()) {
        skip -= b.size();
        continue;
      }
      rest.push_back(b + skip);
      skip = 0;
    }
    return rest;
  }

  void Write(Outgoing out) {
    out_ = std::move(out);
    std::vector<net::const_buffer> pieces{net::buffer(out_.head)};
    if (!out_.streamed && !out_.res->body.empty()) pieces.push_back(net::buffer(out_.res->body));
    if constexpr (!Tls) {
      // A small reply mostly fits the socket's buffer at once: written here, without a turn of an
      // I/O thread, and the rest (a slow reader's) is left to an asynchronous write.
      if (!out_.streamed) {
        beast::error_code ec;
        size_t total = net::buffer_size(pieces), written = 0;
        while (written < total && !ec) written += Lowest().write_some(After(pieces, written), ec);
        if (written == total) return Written();
        if (ec != net::error::would_block && ec != net::error::try_again) return Close();
        pieces = After(pieces, written);
      }
    }
    SetDeadline(server_.limits.writeTime, Phase::Close);
    net::async_write(stream_, pieces, [self = Self()](beast::error_code ec, size_t) {
      if (ec) return self->Close();
      if (self->out_.streamed) {
        self->sent_ = 0;
        return self->NextPiece();
      }
      self->Written();
    });
  }

  // A streamed body: each piece is read by a worker (it may wait on the disk) and written here.
  void NextPiece() {
    server_.pool->Post([self = Self()] {
      httplib::Response& res = *self->out_.res;
      size_t want = std::min(kStreamPiece, res.content_length_ - self->sent_);
      self->piece_.clear();
      httplib::DataSink sink;
      sink.write = [&](const char* data, size_t n) {
        self->piece_.append(data, n);
        return true;
      };
      sink.is_writable = [] { return true; };
      sink.done = [] {};
      bool ok = false;
      try {
        ok = res.content_provider_(self->sent_, want, sink);
      } catch (const std::exception& e) {
        self->server_.log.Error("a streamed reply failed: " + std::string(e.what()));
      }
      if (!ok || self->piece_.empty()) self->piece_.clear();
      net::post(self->stream_.get_executor(), [self] { self->WritePiece(); });
    });
  }

  void WritePiece() {
    // A file that shrank or could not be read: the reply cannot be mended now, only cut short.
    if (piece_.empty()) return Close();
    SetDeadline(server_.limits.writeTime, Phase::Close);
    net::async_write(stream_, net::buffer(piece_), [self = Self()](beast::error_code ec, size_t n) {
      if (ec) return self->Close();
      self->sent_ += n;
      if (self->sent_ < self->out_.res->content_length_) return self->NextPiece();
      self->out_.res->content_provider_success_ = true;
      self->Written();
    });
  }

  void Written() {
    bool close = out_.close;
    out_ = Outgoing{};
    piece_.clear();
    piece_.shrink_to_fit();
    if (close) return Linger();
    WaitForRequest();
  }

  // The last reply is out: what the client still sends is dropped (up to a bound, for a short
  // while) before the socket closes, so that the reply is not lost to a reset.
  void Linger() {
    beast::error_code ignored;
    if constexpr (!Tls) Lowest().shutdown(tcp::socket::shutdown_send, ignored);
    SetDeadline(kLingerTime, Phase::Close);
    buffer_.consume(buffer_.size());
    Drain();
  }
  void Drain() {
    stream_.async_read_some(buffer_.prepare(16 * 1024), [self = Self()](beast::error_code ec, size_t n) {
      self->drained_ += n;
      if (ec || self->drained_ > kLingerBytes) return self->Close();
      self->Drain();
    });
  }

  void Close() {
    beast::error_code ignored;
    ClearDeadline();
    Lowest().shutdown(tcp::socket::shutdown_both, ignored);
    Lowest().close(ignored);
  }

  HttpServer::Impl& server_;
  Stream stream_;
  Phase phase_ = Phase::Close;
  bool timedOut_ = false;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string remoteAddr_;
  int remotePort_ = -1;
  Outgoing out_;
  std::string piece_;
  size_t sent_ = 0, drained_ = 0;
};

const char kBusyReply[] =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: 33\r\n"
    "Connection: close\r\nRetry-After: 1\r\n\r\n{\"E\":\"too many open connections\"}";

}  // namespace

void HttpServer::Impl::Refused(const std::string& why) {
  std::lock_guard<std::mutex> lock(refusalMutex);
  ++refusals;
  auto now = std::chrono::steady_clock::now();
  if (now - lastRefusalLog < kRefusalLogInterval) return;
  log.Warn(why + " (" + std::to_string(refusals) + " times since the last report)");
  lastRefusalLog = now;
  refusals = 0;
}

void HttpServer::Impl::Accept() {
  acceptor->async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (!acceptor->is_open() || stopRequested) return;
    if (ec) {
      // Out of descriptors, say: the failure repeats until one is free, so wait a little before the
      // next try and log it once in a while rather than at every turn.
      Refused("accept failed: " + ec.message());
      acceptRetry->expires_after(kAcceptRetry);
      acceptRetry->async_wait([this](beast::error_code e) {
        if (!e && acceptor->is_open()) Accept();
      });
      return;
    }
    if (open >= limits.maxConnections) {
      beast::error_code ignored;
      if (!tls) socket.send(net::buffer(kBusyReply, sizeof kBusyReply - 1), 0, ignored);
      socket.shutdown(tcp::socket::shutdown_send, ignored);
      // What the client has sent already is dropped, so that closing does not reset the reply.
      char scratch[4096];
      socket.non_blocking(true, ignored);
      while (socket.read_some(net::buffer(scratch), ignored) > 0) {
      }
      socket.close(ignored);
      Refused("a connection past the bound of " + std::to_string(limits.maxConnections) + " open ones was turned away");
    } else {
      std::shared_ptr<ConnectionBase> c;
      if (tls) {
        auto t = std::make_shared<Connection<true>>(*this, std::move(socket), *tls);
        t->Run();
        c = t;
      } else {
        auto p = std::make_shared<Connection<false>>(*this, std::move(socket));
        p->Run();
        c = p;
      }
      std::lock_guard<std::mutex> lock(liveMutex);
      live.push_back(c);
    }
    Accept();
  });
}

void HttpServer::Impl::Sweep() {
  int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
  std::vector<std::shared_ptr<ConnectionBase>> due;
  {
    std::lock_guard<std::mutex> lock(liveMutex);
    for (size_t i = 0; i < live.size();) {
      std::shared_ptr<ConnectionBase> c = live[i].lock();
      if (!c) {
        live[i] = std::move(live.back());
        live.pop_back();
        continue;
      }
      int64_t d = c->deadline.load();
      if (d != 0 && d <= now) due.push_back(std::move(c));
      ++i;
    }
  }
  for (auto& c : due) c->Expire();
  due.clear();
  sweepTimer->expires_after(kSweepInterval);
  sweepTimer->async_wait([this](beast::error_code ec) {
    if (!ec && !stopRequested) Sweep();
  });
}

void HttpServer::Impl::Answer(httplib::Request& req, httplib::Response& res) {
  try {
    std::vector<Route>& routes = req.method == "POST" ? posts : gets;
    const Route* route = nullptr;
    if (req.method == "POST" || req.method == "GET" || req.method == "HEAD") {
      for (const Route& r : routes) {
        if (std::regex_match(req.path, req.matches, r.pattern)) {
          route = &r;
          break;
        }
      }
    }
    if (!route) {
      res.status = 404;
    } else if (route->form && req.is_multipart_form_data()) {
      res.status = 415;
      res.set_content(ErrorBody("send the form as application/x-www-form-urlencoded"), "application/json");
    } else {
      if (route->form && req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
        httplib::detail::parse_query_text(req.body, req.params);
      route->handler(req, res);
      if (res.status == -1) res.status = 200;
    }
  } catch (const std::exception& e) {
    log.Error("handler failed for " + Printable(req.method) + " " + Printable(req.path) + ": " + e.what());
    res = httplib::Response();
    res.status = 500;
    res.set_content(ErrorBody("internal error"), "application/json");
  } catch (...) {
    log.Error("handler failed for " + Printable(req.method) + " " + Printable(req.path) + ": unknown error");
    res = httplib::Response();
    res.status = 500;
    res.set_content(ErrorBody("internal error"), "application/json");
  }
  Finish(req, res);
  log.Info(req.remote_addr + " " + Printable(req.method) + " " + Printable(req.path) + " " + std::to_string(res.status) + " " +
           std::to_string(res.body.empty() ? res.content_length_ : res.body.size()) + " B");
}

void HttpServer::Impl::Finish(const httplib::Request& req, httplib::Response& res) {
  if (res.status >= 400 && res.body.empty()) {
    std::string message;
    switch (res.status) {
      case 404: message = "no such address: " + req.path; break;
      case 405: message = "method not allowed"; break;
      case 413: message = "request body too large"; break;
      case 400: message = "bad request"; break;
      default: message = "request failed (HTTP " + std::to_string(res.status) + ")"; break;
    }
    res.set_content(ErrorBody(message), "application/json");
  }
  // Every reply: no type guessing, never inside another site's frame, no address in a Referer.
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("Content-Security-Policy", "frame-ancestors 'none'");
  res.set_header("Referrer-Policy", "no-referrer");
}

HttpLimits HttpLimitsFromEnvironment() {
  HttpLimits limits;
  const char* hook = std::getenv("AERO_HTTP_LIMITS");
  if (!hook) return limits;
  std::string text = hook;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    std::string pair = text.substr(at, end - at);
    at = end + 1;
    size_t eq = pair.find('=');
    if (eq == std::string::npos) continue;
    std::string name = pair.substr(0, eq);
    long long value = std::atoll(pair.c_str() + eq + 1);
    if (value <= 0) continue;
    std::chrono::milliseconds ms(value);
    if (name == "header") limits.headerTime = ms;
    else if (name == "body") limits.bodyTime = ms;
    else if (name == "idle") limits.idleTime = ms;
    else if (name == "write") limits.writeTime = ms;
    else if (name == "connections") limits.maxConnections = static_cast<size_t>(value);
    else if (name == "workers") limits.workers = static_cast<size_t>(value);
    else if (name == "io") limits.ioThreads = static_cast<size_t>(value);
  }
  return limits;
}

HttpServer::HttpServer(ServiceLog& log, HttpLimits limits) : impl_(std::make_unique<Impl>(log, limits)) {}

HttpServer::~HttpServer() {
  Stop();
  if (impl_->pool) impl_->pool->Stop();
}

bool HttpServer::UseTls(const std::string& certFile, const std::string& keyFile, std::string* error) {
  auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
  context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                       ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
  SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
  beast::error_code ec;
  context->use_certificate_chain_file(certFile, ec);
  if (!ec) context->use_private_key_file(keyFile, ssl::context::pem, ec);
  if (ec || SSL_CTX_check_private_key(context->native_handle()) != 1) {
    if (error) *error = "cannot load the certificate " + certFile + " with the key " + keyFile;
    return false;
  }
  impl_->tls = std::move(context);
  return true;
}

void HttpServer::Get(const std::string& pattern, Handler handler) {
  impl_->gets.push_back(Route{std::regex(pattern), std::move(handler), false});
}

void HttpServer::PostForm(const std::string& pattern, Handler handler) {
  impl_->posts.push_back(Route{std::regex(pattern), std::move(handler), true});
}

int HttpServer::Listen(const std::string& host, int port, std::string* error) {
  Impl& m = *impl_;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return -1;
  };
  beast::error_code ec;
  tcp::resolver resolver(m.ioc);
  auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec || found.empty()) return fail("cannot resolve " + host + (ec ? ": " + ec.message() : ""));
  tcp::endpoint endpoint = found.begin()->endpoint();
  m.acceptor = std::make_unique<tcp::acceptor>(m.ioc);
  m.acceptor->open(endpoint.protocol(), ec);
  if (!ec) m.acceptor->set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) m.acceptor->bind(endpoint, ec);
  if (!ec) m.acceptor->listen(net::socket_base::max_listen_connections, ec);
  if (ec) return fail("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
  m.acceptRetry = std::make_unique<net::steady_timer>(m.ioc);
  m.sweepTimer = std::make_unique<net::steady_timer>(m.ioc);
  // Each connection takes a descriptor: the bound stays below what the process may open, with room
  // for the databases, the log and the WebSocket peer.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
    size_t room = files.rlim_cur > 128 ? static_cast<size_t>(files.rlim_cur) - 128 : 16;
    m.limits.maxConnections = std::min(m.limits.maxConnections, std::max<size_t>(room / 2, 16));
  }
  return m.acceptor->local_endpoint().port();
}

bool HttpServer::Run() {
  Impl& m = *impl_;
  if (!m.acceptor) return false;
  size_t workers = m.limits.workers;
  // Two per core, 16 to 32: a handler mostly waits (for its report's group commit above all), and
  // the more reports wait together the more each commit carries.
  if (workers == 0) workers = std::clamp<size_t>(2 * std::thread::hardware_concurrency(), 16, 32);
  m.pool = std::make_unique<WorkerPool>(workers);
  m.guard.emplace(net::make_work_guard(m.ioc));
  net::post(m.ioc, [&m] {
    if (m.stopRequested) return m.ioc.stop();
    m.Accept();
    m.Sweep();
  });
  std::vector<std::thread> threads;
  auto serve = [&m] {
    for (;;) {
      try {
        m.ioc.run();
        return;
      } catch (const std::exception& e) {
        m.log.Error(std::string("the HTTP server's I/O failed: ") + e.what());
      }
    }
  };
  for (size_t i = 1; i < std::max<size_t>(m.limits.ioThreads, 1); ++i) threads.emplace_back(serve);
  serve();
  for (auto& t : threads) t.join();
  // Replies still being made are dropped with their connections.
  m.pool->Stop();
  return m.stopRequested;
}

void HttpServer::Stop() {
  Impl& m = *impl_;
  if (m.stopRequested.exchange(true)) return;
  net::post(m.ioc, [&m] {
    beast::error_code ignored;
    if (m.acceptor) m.acceptor->close(ignored);
    if (m.acceptRetry) m.acceptRetry->cancel();
    if (m.sweepTimer) m.sweepTimer->cancel();
    m.guard.reset();
    m.ioc.stop();
  });
}

}  // namespace server
