// The only translation unit of the client side that includes Beast (each costs many seconds to
// compile). Compiled with <utility> included first: Boost 1.74's Asio needs it under C++20.
#include "platform/ws/ws_transport.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace platform {

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

// The process's WebSocket I/O thread: started with the first connection, stopped at exit.
class IoThread {
 public:
  static IoThread& Get() {
    static IoThread instance;
    return instance;
  }
  // Starts the thread on first use. The mutex keeps two first callers from both starting one.
  net::io_context& Context() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { ioc_.run(); });
    return ioc_;
  }
  // The guard and the stop let run() return; the join must come last, or it would wait for a loop
  // that never ends.
  ~IoThread() {
    guard_.reset();
    ioc_.stop();
    if (thread_.joinable()) thread_.join();
  }

 private:
  // The work guard keeps run() going while no connection has anything pending.
  IoThread() : guard_(net::make_work_guard(ioc_)) {}
  net::io_context ioc_{1};
  std::optional<net::executor_work_guard<net::io_context::executor_type>> guard_;
  std::mutex mutex_;
  std::thread thread_;
};

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// One client connection, with or without TLS. Public calls only set atomics and post to the I/O
// thread, where the steps run in turn: resolve, connect, TLS handshake if any, WebSocket
// handshake, then a read loop. That single thread is why the other state needs no lock. Each
// pending operation holds a shared_ptr, so the object outlives it. Failures and closes end in
// Finish.
template <bool Tls>
class Connection final : public WsConnection, public std::enable_shared_from_this<Connection<Tls>> {
  using Next = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;
  using Stream = websocket::stream<Next>;

 public:
  Connection(net::io_context& ioc, WsAddress address, const WsConnectOptions& options, Handlers handlers)
      : ioc_(ioc), address_(std::move(address)), options_(options), handlers_(std::move(handlers)), resolver_(ioc) {
    if constexpr (Tls) {
      tls_ = std::make_unique<ssl::context>(ssl::context::tls_client);
      beast::error_code ec;
      tls_->set_default_verify_paths(ec);
      if (!options_.caFile.empty()) {
        tls_->load_verify_file(options_.caFile, ec);
        // Kept rather than thrown; Start reports it through onClosed once the connection is
        // opened.
        if (ec) setupError_ = "cannot read the trusted certificates " + options_.caFile + ": " + ec.message();
      }
      tls_->set_verify_mode(ssl::verify_peer);
      stream_ = std::make_unique<Stream>(ioc_, *tls_);
    } else {
      stream_ = std::make_unique<Stream>(ioc_);
    }
  }

  void Open() override {
    // The exchange lets only the first Open start the connection, even when two threads call it.
    if (started_.exchange(true)) return;
    net::post(ioc_, [self = this->shared_from_this()] { self->Start(); });
  }

  void Send(std::string text) override {
    // Text sent before the connection is open or after Close is dropped, not queued.
    if (!open_) return;
    net::post(ioc_, [self = this->shared_from_this(), t = std::move(text)]() mutable {
      // Checked again because the connection may have closed between the post and this moment.
      if (!self->open_ || self->finished_) return;
      self->outbox_.push_back(std::move(t));
      // The stream allows one write at a time; when one is running, its handler picks up the new
      // text.
      if (!self->writing_) self->WriteNext();
    });
  }

  // Clearing open_ at once makes later Send calls drop their text before DoClose has run. Closing
  // before Open posts nothing, but the request is remembered and a later Open ends in "closed".
  void Close() override {
    closeRequested_ = true;
    open_ = false;
    if (!started_) return;
    net::post(ioc_, [self = this->shared_from_this()] { self->DoClose(); });
  }

  bool IsOpen() const override { return open_; }

 private:
  auto Self() { return this->shared_from_this(); }

  // Sets one deadline that covers both the TCP connect and the TLS handshake, as it is not renewed
  // between them. The name lookup comes earlier and is not covered. A setting of 10 gives 10000
  // ms.
  void Arm() {
    beast::get_lowest_layer(*stream_).expires_after(
        std::chrono::milliseconds(static_cast<int64_t>(options_.handshakeTimeoutSeconds * 1000)));
  }

  void Start() {
    if (closeRequested_) return Finish("closed");
    if (!setupError_.empty()) return Finish(setupError_);
    resolver_.async_resolve(address_.host, address_.port,
                            [self = Self()](beast::error_code ec, tcp::resolver::results_type results) {
                              self->OnResolved(ec, results);
                            });
  }

  void OnResolved(beast::error_code ec, const tcp::resolver::results_type& results) {
    // On a requested close ec may hold success; Fail turns both cases into the right reason.
    if (ec || closeRequested_) return Fail(ec);
    Arm();
    beast::get_lowest_layer(*stream_).async_connect(
        results, [self = Self()](beast::error_code e, const tcp::endpoint&) { self->OnConnected(e); });
  }

  void OnConnected(beast::error_code ec) {
    if (ec || closeRequested_) return Fail(ec);
    // Calls are small frames that should leave at once, not wait to be coalesced.
    beast::error_code ignored;
    beast::get_lowest_layer(*stream_).socket().set_option(tcp::no_delay(true), ignored);
    if constexpr (Tls) {
      auto& tls = stream_->next_layer();
      beast::error_code notIp;
      // Used only for its error: "::1" parses and leaves notIp clear, while a host name sets it.
      net::ip::make_address(address_.host, notIp);
      // Server name indication for host names (not for address literals).
      if (notIp && !SSL_set_tlsext_host_name(tls.native_handle(), address_.host.c_str()))
        return Finish("cannot set the TLS server name");
      // verify_peer alone checks the certificate chain; this also requires the certificate to
      // match the host.
      tls.set_verify_callback(ssl::host_name_verification(address_.host));
      tls.async_handshake(ssl::stream_base::client, [self = Self()](beast::error_code e) { self->OnSecured(e); });
    } else {
      OnSecured({});
    }
  }

  void OnSecured(beast::error_code ec) {
    if (ec || closeRequested_) return Fail(ec);
    // From here on the WebSocket layer keeps its own time limits.
    beast::get_lowest_layer(*stream_).expires_never();
    // The handshake limit also bounds the closing handshake. With no idle limit and no pings, a
    // quiet connection stays open.
    websocket::stream_base::timeout limits{};
    limits.handshake_timeout = std::chrono::milliseconds(static_cast<int64_t>(options_.handshakeTimeoutSeconds * 1000));
    limits.idle_timeout = websocket::stream_base::none();
    limits.keep_alive_pings = false;
    stream_->set_option(limits);
    stream_->set_option(websocket::stream_base::decorator(
        [](websocket::request_type& req) { req.set(beast::http::field::user_agent, "Aerodrome"); }));
    stream_->read_message_max(options_.maxMessageBytes);
    stream_->text(true);
    // The parser strips the brackets of an IPv6 literal, and the Host header needs them back:
    // "::1" with port "8080" becomes "[::1]:8080".
    std::string host = address_.host.find(':') != std::string::npos ? "[" + address_.host + "]" : address_.host;
    // The scheme's own port is left out of the Host header: 443 with TLS, 80 without.
    bool defaultPort = address_.port == (Tls ? "443" : "80");
    if (!defaultPort) host += ":" + address_.port;
    stream_->async_handshake(host, address_.target, [self = Self()](beast::error_code e) { self->OnHandshake(e); });
  }

  void OnHandshake(beast::error_code ec) {
    if (ec) return Fail(ec);
    // The handshake succeeded after Close was called, so the peer gets a proper close frame and
    // onOpen is not called.
    if (closeRequested_) {
      closing_ = true;
      stream_->async_close(websocket::close_code::normal, [self = Self()](beast::error_code) { self->Finish("closed"); });
      return;
    }
    // Set before onOpen so that the handler can already call Send.
    open_ = true;
    Call([&] {
      if (handlers_.onOpen) handlers_.onOpen();
    });
    ReadNext();
  }

  void ReadNext() {
    stream_->async_read(inbox_, [self = Self()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec) return Fail(ec);
    std::string text = beast::buffers_to_string(inbox_.data());
    // Emptied before the handler runs, because async_read appends to the buffer and the next
    // message would otherwise follow this one.
    inbox_.consume(inbox_.size());
    if (!finished_)
      Call([&] {
        if (handlers_.onMessage) handlers_.onMessage(std::move(text));
      });
    // The next read starts only after the handler returns, so messages are delivered one at a time
    // and in order.
    if (!closing_ && !finished_) ReadNext();
  }

  void WriteNext() {
    writing_ = true;
    // net::buffer only points at the front string, so it is popped in the completion handler and
    // not before. Appending to a deque leaves references to its elements valid.
    stream_->async_write(net::buffer(outbox_.front()), [self = Self()](beast::error_code ec, size_t) {
      self->writing_ = false;
      if (ec) return self->Fail(ec);
      self->outbox_.pop_front();
      if (!self->outbox_.empty() && !self->closing_ && !self->finished_) self->WriteNext();
    });
  }

  void DoClose() {
    // Close may be called repeatedly, each call posting a DoClose; a second closing handshake must
    // not start.
    if (finished_ || closing_) return;
    // True only once the WebSocket handshake is done, when a close frame can be sent.
    if (stream_->is_open()) {
      closing_ = true;
      // The pending read ends once the close handshake is over (or with operation_aborted).
      stream_->async_close(websocket::close_code::normal, [self = Self()](beast::error_code) { self->Finish("closed"); });
    } else {
      // Still connecting: abandon the attempt; the pending step ends with operation_aborted.
      resolver_.cancel();
      beast::get_lowest_layer(*stream_).cancel();
    }
  }

  // Chooses the reason for onClosed: "closed" for a close asked for by either side, otherwise the
  // error's own text.
  void Fail(beast::error_code ec) {
    if (closeRequested_ || closing_ || !ec || ec == websocket::error::closed) return Finish("closed");
    Finish(ec.message());
  }

  void Finish(const std::string& reason) {
    // Several pending operations can fail after one close; this guard makes onClosed run at most
    // once.
    if (finished_) return;
    finished_ = true;
    open_ = false;
    beast::error_code ignored;
    // Closing the socket makes operations still pending complete with an error, which releases
    // their references to this object.
    beast::get_lowest_layer(*stream_).socket().close(ignored);
    outbox_.clear();
    Call([&] {
      if (handlers_.onClosed) handlers_.onClosed(reason);
    });
  }

  // A handler that throws must not take the I/O thread down.
  template <class F>
  void Call(F&& f) {
    try {
      f();
    } catch (...) {
    }
  }

  net::io_context& ioc_;
  WsAddress address_;
  WsConnectOptions options_;
  Handlers handlers_;
  tcp::resolver resolver_;
  // Null without TLS. Declared before stream_, which is built from it, so it is destroyed after
  // the stream.
  std::unique_ptr<ssl::context> tls_;
  std::unique_ptr<Stream> stream_;
  std::string setupError_;
  beast::flat_buffer inbox_;
  std::deque<std::string> outbox_;
  // Shared between the callers' threads and the I/O thread, hence atomic. closeRequested_ is never
  // cleared, so a closed connection cannot be reused.
  std::atomic<bool> started_{false}, open_{false}, closeRequested_{false};
  // I/O thread only.
  bool writing_ = false, closing_ = false, finished_ = false;
};

}  // namespace

std::optional<WsAddress> ParseWsUrl(std::string_view url) {
  WsAddress a;
  auto lower = [](std::string_view s) {
    std::string out(s);
    // tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  size_t sep = url.find("://");
  if (sep == std::string_view::npos) return std::nullopt;
  std::string scheme = lower(url.substr(0, sep));
  if (scheme == "ws") {
    a.secure = false;
  } else if (scheme == "wss") {
    a.secure = true;
  } else {
    return std::nullopt;
  }
  // The target goes into the HTTP request line, where a space or line break would end it early.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return std::nullopt;
  std::string_view rest = url.substr(sep + 3);
  // WebSocket URLs may not carry a fragment.
  if (rest.find('#') != std::string_view::npos) return std::nullopt;
  size_t end = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, end);
  std::string_view target = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view host, port;
  if (authority.front() == '[') {
    size_t close = authority.find(']');
    // A closing bracket at index 1 means "[]", an empty address.
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
      if (port.empty()) return std::nullopt;
    }
    for (unsigned char c : host)
      if (!std::isxdigit(c) && c != ':' && c != '.') return std::nullopt;
  } else {
    size_t colon = authority.find(':');
    // Splits at the first colon, so in "a:80:90" the port becomes "80:90" and fails the digit
    // check below.
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = authority.substr(colon + 1);
      if (port.empty()) return std::nullopt;
    }
    if (host.empty()) return std::nullopt;
    for (unsigned char c : host)
      if (!IsUnreserved(c) && c != '%') return std::nullopt;
  }
  if (!port.empty()) {
    // Five digits keep value at or below 99999, so the sum cannot overflow before the range check.
    if (port.size() > 5) return std::nullopt;
    int value = 0;
    for (unsigned char c : port) {
      if (!std::isdigit(c)) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return std::nullopt;
  }
  a.host = lower(host);
  a.port = port.empty() ? (a.secure ? "443" : "80") : std::string(port);
  a.target = target.empty() ? "/" : std::string(target);
  // A query without a path still needs a leading slash to be a valid request target.
  if (a.target.front() == '?') a.target.insert(a.target.begin(), '/');
  return a;
}

// Returns nullptr for a URL that does not parse. The I/O thread is running after this call, but
// nothing connects until Open.
std::shared_ptr<WsConnection> WsConnection::Create(const std::string& url, const WsConnectOptions& options,
                                                   Handlers handlers) {
  auto address = ParseWsUrl(url);
  if (!address) return nullptr;
  net::io_context& ioc = IoThread::Get().Context();
  if (address->secure) return std::make_shared<Connection<true>>(ioc, std::move(*address), options, std::move(handlers));
  return std::make_shared<Connection<false>>(ioc, std::move(*address), options, std::move(handlers));
}

}  // namespace platform
