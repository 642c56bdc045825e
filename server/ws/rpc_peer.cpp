// The only translation unit of the services that includes Beast (each costs many seconds to
// compile). Compiled with <utility> included first: Boost 1.74's Asio needs it under C++20.
#include "server/ws/rpc_peer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <type_traits>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "platform/base64.h"
#include "platform/crypto.h"
#include "platform/json/json_number_text.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_tree.h"

namespace server::ws {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using platform::Json;

// Covers the TLS handshake and the reading of the HTTP request together, then the WebSocket
// handshake anew.
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);
// How long a client dropped for not reading has to take its kill notice before the socket closes.
constexpr auto kSlowReaderGrace = std::chrono::seconds(5);
constexpr int kLongestDelayMs = 60000;
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);
constexpr auto kAcceptLogInterval = std::chrono::seconds(10);
const char* const kNotSupported = "RPC请求不支持";

int64_t UnixMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Json Frame(const char* kind) {
  Json f = Json::Object();
  f.Set("T", Json::String(kind));
  return f;
}

// A frame's fields read as the game's client reads them. Text: a string, or the text of a number
// or a boolean ("12", "1.5", "True"); anything else is empty.
std::string Text(const Json* v) {
  if (!v) return {};
  switch (v->kind()) {
    case Json::Kind::String: return v->AsString();
    case Json::Kind::Bool: return v->AsBool() ? "True" : "False";
    case Json::Kind::Number:
      switch (v->form()) {
        case Json::Form::Integer: return std::to_string(v->AsInteger());
        case Json::Form::Float: return platform::json_text::FloatText(v->AsFloat());
        case Json::Form::Double: return platform::json_text::DoubleText(v->AsDouble());
      }
      return {};
    default: return {};
  }
}

// A 32-bit number: an integer keeps its low 32 bits, a fraction is dropped (saturating at the
// range), text holding a number is read; anything else gives `def`.
int32_t Int(const Json* v, int32_t def) {
  // Examples: 4294967297 gives 1 (its low 32 bits), 2.9 gives 2, 1e12 gives INT32_MAX, and text
  // that is no number gives `def`.
  if (!v) return def;
  if (v->IsString()) return platform::json_text::ParseInt(v->AsString()).value_or(def);
  if (!v->IsNumber()) return def;
  if (v->form() == Json::Form::Integer) return static_cast<int32_t>(v->AsInteger());
  double d = v->form() == Json::Form::Float ? v->AsFloat() : v->AsDouble();
  // NaN compares false with both limits and would reach the cast, which is undefined for it.
  if (std::isnan(d)) return 0;
  double t = std::trunc(d);
  // Saturates before the cast, since converting a double outside the range of int32_t is
  // undefined.
  if (t >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (t <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<int32_t>(t);
}

// How a dropped frame is logged: its size, never its text (it may carry what a player typed).
std::string Size(const std::string& text) { return "(" + std::to_string(text.size()) + " bytes)"; }

// How a handler answers: an error text (none on success) and a result (none: the answer has no
// "P"; a null value is sent as null).
using Answer = std::function<void(std::optional<std::string> error, std::optional<Json> ret)>;

}  // namespace

struct Session;

// State and frame logic shared by the connections. One thread runs `ioc`, and sessions, rooms and
// the handlers are touched only there, so they need no lock. What other threads read (running,
// port and the counters) is atomic. Public calls that act on sessions post their work to `ioc`.
struct Core {
  explicit Core(RpcPeerOptions o) : options(std::move(o)) {}

  RpcPeerOptions options;
  // Declared ahead of the timer, the acceptor and the sessions: members are destroyed in reverse
  // order, and these objects must not outlive their context.
  net::io_context ioc{1};
  // Keeps run() from returning at a moment when nothing is pending.
  std::optional<net::executor_work_guard<net::io_context::executor_type>> guard;
  net::steady_timer acceptRetry{ioc};  // a failed accept (no descriptors left) waits on it
  std::chrono::steady_clock::time_point lastAcceptLog{};
  uint64_t acceptFailures = 0;  // since the last logged one
  std::thread thread;
  std::unique_ptr<ssl::context> tls;
  std::unique_ptr<tcp::acceptor> acceptor;
  // `used` is never reset, so a peer starts at most once; `running` is true from a successful
  // Start until Stop.
  std::atomic<bool> running{false}, used{false};
  std::atomic<uint16_t> port{0};
  std::atomic<size_t> clients{0};
  std::atomic<uint64_t> calls{0};
  std::atomic<uint64_t> slowReaderDrops{0};
  std::atomic<size_t> peakQueued{0};
  // The zero point of the times sent in pings.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

  // I/O thread only.
  std::map<uint64_t, std::shared_ptr<Session>> sessions;
  // Room name to the ids of its members. Join and Leave change it together with Session::rooms,
  // and a room without members is removed.
  std::map<std::string, std::set<uint64_t>> rooms;
  uint64_t nextSession = 1;

  // Called on the I/O thread, so a slow options.log holds up every client.
  void Log(const std::string& line) {
    if (options.log) {
      options.log(line);
    } else {
      std::cerr << "[ws] " << line << '\n';
    }
  }
  void NoteQueued(size_t bytes) {
    if (bytes > peakQueued) peakQueued = bytes;  // the I/O thread is the only writer
  }
  bool encrypted() const { return !options.encryptKey.empty() && !options.encryptIV.empty(); }
  std::string Encode(const Json& frame) const;
  std::optional<std::string> Decode(const std::string& text) const;
  void Accept();
  void OnText(Session& s, const std::string& text);
  void Handle(Session& s, const std::string& action, const Json& param, Answer answer);
  void Join(Session& s, const std::string& room);
  void Leave(Session& s, const std::string& room);
  void PushToRoom(const std::string& room, const std::string& action, const Json& param);
  void Closed(Session& s);
};

// One client connection; the transport half is WsSession below.
struct Session : std::enable_shared_from_this<Session> {
  Session(Core& p, uint64_t i) : peer(p), id(i) {}
  virtual ~Session() = default;
  virtual void Run() = 0;
  virtual void SendText(std::string text) = 0;
  // Closes once what is queued has been written.
  virtual void CloseAfterQueue() = 0;
  // Drops the connection at once.
  virtual void Drop() = 0;
  // Sends the kill notice and closes; a connection still in its handshake gets it once open.
  virtual void Kill(const std::string& reason) = 0;

  void Send(const Json& frame) { SendText(peer.Encode(frame)); }
  // An absent `error` or `ret` leaves its field out of the frame, while a null `ret` is sent as a
  // null "P".
  void AnswerCall(int32_t callId, const std::optional<std::string>& error, const std::optional<Json>& ret) {
    Json f = Frame("Resp");
    f.Set("ID", Json::Integer(callId));
    if (error) f.Set("E", Json::String(*error));
    if (ret) f.Set("P", *ret);
    Send(f);
  }
  // `param` may be none: the frame then has no "P".
  void Call(const std::string& action, const Json* param, std::function<void(const Json&)> onResp) {
    // The callback decides the kind: with one the frame is a "Req" whose answer OnText routes back
    // through `pending`, without one it is a "Push". Both take a fresh ID.
    Json f = Frame(onResp ? "Req" : "Push");
    int32_t callId = ++nextCall;
    f.Set("ID", Json::Integer(callId));
    f.Set("A", Json::String(action));
    if (param) f.Set("P", *param);
    if (onResp) pending[callId] = std::move(onResp);
    Send(f);
  }

  // Must outlive the session, which uses it for options, logging and its own removal.
  Core& peer;
  uint64_t id;
  std::set<std::string> rooms;
  int32_t nextCall = 0;
  std::map<int32_t, std::function<void(const Json&)>> pending;  // our calls awaiting answers
};

namespace {

// The transport of one connection, over TLS or plain TCP. Run leads through the optional TLS
// handshake, the HTTP request and the WebSocket accept into a read loop that hands each message to
// Core::OnText. Output goes through outbox_, one write at a time. Each pending operation holds
// Self(), so the object lives until its last handler has run, and connections end in Finish.
template <bool Tls>
class WsSession final : public Session {
  using Next = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

 public:
  // The extra arguments go through the WebSocket stream to the layer below: the socket, and for
  // TLS also the context.
  template <class... Args>
  WsSession(Core& p, uint64_t i, Args&&... args)
      : Session(p, i), ws_(std::forward<Args>(args)...), pingTimer_(p.ioc), dropTimer_(p.ioc), closeTimer_(p.ioc) {}

  void Run() override {
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);
    // One deadline for all that follows until OnRequest lifts it, so a client that connects and
    // stays silent is cut off.
    beast::get_lowest_layer(ws_).expires_after(kHandshakeTimeout);
    if constexpr (Tls) {
      ws_.next_layer().async_handshake(ssl::stream_base::server, [self = Self()](beast::error_code ec) {
        if (ec) return self->Finish();
        self->ReadRequest();
      });
    } else {
      ReadRequest();
    }
  }

  void SendText(std::string text) override {
    // Frames sent before the connection is open, or once closing has been asked for, are discarded
    // without notice.
    if (!open_ || closing_ || closeAfterQueue_) return;
    // The frame being written still counts. With a limit of 1000 and 900 bytes queued, 100 more
    // are taken and 200 more drop the client; one frame above the limit does so even with an empty
    // queue.
    if (queuedBytes_ + text.size() > peer.options.maxQueuedBytes) return DropSlowReader(text.size());
    queuedBytes_ += text.size();
    peer.NoteQueued(queuedBytes_);
    outbox_.push_back(std::move(text));
    // Beast allows one write at a time on a stream; when one is running, its handler picks up this
    // frame.
    if (!writing_) WriteNext();
  }

  void CloseAfterQueue() override {
    if (!open_ || closeAfterQueue_) return;
    closeAfterQueue_ = true;
    // With a write under way, WriteNext's handler starts the close once the queue is empty.
    if (!writing_) StartClose();
  }

  void Kill(const std::string& reason) override {
    if (closed_) return;
    if (!open_) {
      // Kept until the accept handler in OnRequest delivers it; a second call before that replaces
      // the reason.
      pendingKill_ = reason;
      return;
    }
    Json kill = Frame("Kill");
    kill.Set("R", Json::String(reason));
    // Must come before CloseAfterQueue, after which SendText refuses everything.
    Send(kill);
    CloseAfterQueue();
  }

  void Drop() override {
    beast::error_code ignored;
    // Closing the socket makes the pending operations end with an error. Their handlers call
    // Finish again, which by then does nothing.
    beast::get_lowest_layer(ws_).socket().close(ignored);
    Finish();
  }

 private:
  // The client lets frames pile up faster than it reads them: forget what waits (but the frame being
  // written), queue the kill notice that says why, and close; a client that does not take even that
  // within kSlowReaderGrace loses its socket.
  void DropSlowReader(size_t adding) {
    ++peer.slowReaderDrops;
    peer.Log("client " + std::to_string(id) + " dropped: it does not read (" + std::to_string(queuedBytes_ + adding) +
             " bytes would wait for it, at most " + std::to_string(peer.options.maxQueuedBytes) + ")");
    // Drops from the back, because the front frame's bytes are in use by async_write while
    // writing_ is set.
    while (outbox_.size() > (writing_ ? 1u : 0u)) {
      queuedBytes_ -= outbox_.back().size();
      outbox_.pop_back();
    }
    Json kill = Frame("Kill");
    kill.Set("R", Json::String("too slow: more than " + std::to_string(peer.options.maxQueuedBytes) +
                               " bytes waited to be sent"));
    // Queued directly: SendText would test the limit again and could come straight back here. The
    // notice may thus lift the queue, and the reported peak, above maxQueuedBytes.
    std::string text = peer.Encode(kill);
    queuedBytes_ += text.size();
    peer.NoteQueued(queuedBytes_);
    outbox_.push_back(std::move(text));
    // From here SendText discards new frames, and the end of the last write leads to StartClose.
    closeAfterQueue_ = true;
    if (!writing_) WriteNext();
    dropTimer_.expires_after(kSlowReaderGrace);
    // Finish cancels this timer, so it fires without an error only when the client is still
    // connected after the grace period.
    dropTimer_.async_wait([self = Self()](beast::error_code ec) {
      if (!ec) self->Drop();
    });
  }

  // Typed shared pointer for the handlers to hold. It needs a session already owned by a
  // shared_ptr, so it cannot be used in the constructor.
  std::shared_ptr<WsSession> Self() { return std::static_pointer_cast<WsSession>(shared_from_this()); }

  void ReadRequest() {
    parser_.emplace();
    // The limit is for the request's body; a longer one makes the read fail and ends the
    // connection.
    parser_->body_limit(8 * 1024);
    http::async_read(ws_.next_layer(), buffer_, *parser_,
                     [self = Self()](beast::error_code ec, size_t) { self->OnRequest(ec); });
  }

  void OnRequest(beast::error_code ec) {
    if (ec) return Finish();
    const auto& req = parser_->get();
    std::string_view target(req.target().data(), req.target().size());
    // The query does not count: "/ws?a=1" matches the path "/ws". Without a "?" find gives npos
    // and the whole target is compared.
    std::string_view path = target.substr(0, target.find('?'));
    // A wrong path is answered with 404, the right path without an upgrade with 426; both then
    // lose the connection.
    if (path != peer.options.path || !websocket::is_upgrade(req)) {
      res_.emplace(path == peer.options.path ? http::status::upgrade_required : http::status::not_found,
                   req.version());
      res_->set(http::field::server, "aerodrome-services");
      res_->set(http::field::content_type, "text/plain");
      res_->body() = path == peer.options.path ? "WebSocket upgrade required\n" : "Not found\n";
      res_->keep_alive(false);
      res_->prepare_payload();
      // The response is a member because it must live until the write ends. The deadline from Run
      // still applies, so a client that does not read it cannot hold the socket open.
      http::async_write(ws_.next_layer(), *res_, [self = Self()](beast::error_code, size_t) { self->Drop(); });
      return;
    }
    // The WebSocket stream has timeouts of its own. Left on, the deadline from Run would cut off
    // an open connection ten seconds after its start.
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout limits{};
    limits.handshake_timeout = kHandshakeTimeout;
    // Fractions of a second count: 2.5 becomes 2500 ms. Zero or less turns the limit off.
    limits.idle_timeout = peer.options.silenceTimeout > 0
                              ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(peer.options.silenceTimeout))
                              : websocket::stream_base::none();
    // Keeping the connection busy is left to SchedulePing, which sends "Ping" frames of this
    // protocol, not WebSocket control frames.
    limits.keep_alive_pings = false;
    ws_.set_option(limits);
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& r) { r.set(http::field::server, "aerodrome-services"); }));
    // A longer message fails the read, and with it the connection.
    ws_.read_message_max(peer.options.maxMessageBytes);
    ws_.text(true);
    ws_.async_accept(req, [self = Self()](beast::error_code e) {
      if (e) return self->Finish();
      // Set before the calls below: Send and Kill do nothing useful on a session that is not open,
      // and Kill would only store its reason again.
      self->open_ = true;
      self->parser_.reset();
      self->SchedulePing();
      self->ReadNext();
      if (self->pendingKill_) self->Kill(*self->pendingKill_);
    });
  }

  void ReadNext() {
    ws_.async_read(buffer_, [self = Self()](beast::error_code ec, size_t) {
      if (ec) return self->Finish();
      std::string text = beast::buffers_to_string(self->buffer_.data());
      // The buffer must be emptied, since the next read appends to what it holds.
      self->buffer_.consume(self->buffer_.size());
      // The next read starts only when this returns, so the frames of one client are handled in
      // the order they came.
      self->peer.OnText(*self, text);
      // A close started while the frame was handled ends the loop; the closing handshake does its
      // own reading.
      if (!self->closing_ && !self->closed_) self->ReadNext();
    });
  }

  void WriteNext() {
    writing_ = true;
    // net::buffer only points at the bytes, so the frame stays at the front of the queue until the
    // write is done.
    ws_.async_write(net::buffer(outbox_.front()), [self = Self()](beast::error_code ec, size_t) {
      self->writing_ = false;
      // After Finish the queue is empty and front() must not be touched.
      if (ec || self->closed_) return self->Finish();
      // Counted off only now, so queuedBytes_ includes the frame in flight.
      self->queuedBytes_ -= self->outbox_.front().size();
      self->outbox_.pop_front();
      if (!self->outbox_.empty() && !self->closing_) {
        self->WriteNext();
      } else if (self->closeAfterQueue_) {
        self->StartClose();
      }
    });
  }

  // The closing handshake runs under our own timer, not the stream's: when the stream's timer ends a
  // close that the client answered but whose connection it keeps open, the read that waits behind the
  // close is handed the timeout meant for the close (a debug build stops on Beast's assertion there).
  // Closing the socket ourselves ends both with "aborted".
  void StartClose() {
    // Reached from both CloseAfterQueue and WriteNext; a second closing handshake on the same
    // stream is not allowed.
    if (closing_ || closed_) return;
    closing_ = true;
    websocket::stream_base::timeout none{};
    none.handshake_timeout = websocket::stream_base::none();
    none.idle_timeout = websocket::stream_base::none();
    none.keep_alive_pings = false;
    ws_.set_option(none);
    closeTimer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(peer.options.closeTimeout)));
    closeTimer_.async_wait([self = Self()](beast::error_code ec) {
      if (!ec) self->Drop();
    });
    // Finish runs whatever the outcome and cancels closeTimer_.
    ws_.async_close(websocket::close_code::going_away, [self = Self()](beast::error_code) { self->Finish(); });
  }

  void SchedulePing() {
    // Zero or less: no pings.
    if (peer.options.pingInterval <= 0) return;
    pingTimer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(peer.options.pingInterval)));
    // The timer fires once, so each ping arms the next. Finish cancels it, and that ends the
    // chain.
    pingTimer_.async_wait([self = Self()](beast::error_code ec) {
      if (ec || self->closed_ || self->closing_) return;
      Json ping = Frame("Ping");
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       self->peer.started);
      // Milliseconds since the peer was constructed, not the time of day.
      ping.Set("P", Json::Integer(static_cast<int64_t>(ms.count())));
      self->Send(ping);
      self->SchedulePing();
    });
  }

  // The one place where a connection ends. It may be reached several times, from a failed read, a
  // failed write, a timer or Drop, and only the first call acts.
  void Finish() {
    if (closed_) return;
    // Set first: Closed sends frames to other clients, and nothing more may be queued for this
    // one.
    closed_ = true;
    open_ = false;
    pingTimer_.cancel();
    dropTimer_.cancel();
    closeTimer_.cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    outbox_.clear();
    queuedBytes_ = 0;
    // The callbacks are let go without being called, so a call still waiting for this client gets
    // no answer.
    pending.clear();
    peer.Closed(*this);
  }

  websocket::stream<Next> ws_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<http::response<http::string_body>> res_;
  // The front is the frame being written while writing_ is set. A deque keeps references to its
  // other elements valid when frames are added or removed at its ends, which that write relies on.
  std::deque<std::string> outbox_;
  size_t queuedBytes_ = 0;  // the bytes of outbox_
  net::steady_timer pingTimer_, dropTimer_, closeTimer_;
  std::optional<std::string> pendingKill_;
  // open_ holds from the WebSocket accept to Finish; writing_ while a write is pending;
  // closeAfterQueue_ once no new frames are taken; closing_ once the closing handshake has begun;
  // closed_ is final.
  bool open_ = false, writing_ = false, closing_ = false, closeAfterQueue_ = false, closed_ = false;
};

}  // namespace

// --- frames ---------------------------------------------------------------------------------------

std::string Core::Encode(const Json& frame) const {
  // With encryption on, the JSON text is encrypted first and then Base64-encoded, so that it can
  // travel in a text message.
  std::string text = frame.Write();
  if (!encrypted()) return text;
  auto cipher = platform::AesCbcZeroEncrypt(text, options.encryptKey, options.encryptIV);
  return cipher ? platform::Base64Encode(*cipher) : std::string();
}

// The reverse of Encode; none when the Base64 or the decryption fails.
std::optional<std::string> Core::Decode(const std::string& text) const {
  if (!encrypted()) return text;
  auto raw = platform::Base64Decode(text);
  if (!raw) return std::nullopt;
  auto plain = platform::AesCbcZeroDecrypt(*raw, options.encryptKey, options.encryptIV);
  if (!plain) return std::nullopt;
  // Takes off the zero padding. A JSON object ends in "}", so none of its own text can go with it.
  return std::string(platform::StripTrailingZeros(*plain));
}

// Takes one message from decoding through parsing to its kind. A frame that cannot be understood
// is logged and dropped, and the connection stays open. "Req" and "Push" go to Handle, "Resp" to
// the callback that Session::Call stored under its ID.
void Core::OnText(Session& s, const std::string& text) {
  auto plain = Decode(text);
  if (!plain) {
    Log("client " + std::to_string(s.id) + ": dropped a frame that is not Base64 of an AES-encrypted frame " +
        Size(text));
    return;
  }
  // Read as the client's document model reads it: comments and single quotes pass, what follows
  // the first document is not read, text without a document is no object, and a decimal keeps the
  // float it reads as (so an echo gives back the client's own text).
  Json frame;
  try {
    platform::JsonReader reader{std::string_view(*plain)};
    // Text without a document leaves `frame` as it was built, which the object test below turns
    // away.
    if (reader.Read()) frame = Json::Read(reader, /*floats=*/true);
  } catch (const std::exception& e) {
    Log("client " + std::to_string(s.id) + ": dropped a frame that is not JSON " + Size(*plain) + ": " + e.what());
    return;
  }
  if (!frame.IsObject()) {
    Log("client " + std::to_string(s.id) + ": dropped a frame that is not a JSON object " + Size(*plain));
    return;
  }
  std::string kind = Text(frame.Find("T"));
  if (kind == "Ping") {
    Json pong = Frame("Pong");
    const Json* p = frame.Find("P");
    // The pong gives back the ping's "P", or null when there was none.
    pong.Set("P", p ? *p : Json());
    s.Send(pong);
  } else if (kind == "Pong") {
    // Our pings only keep the connection busy; nothing to measure here.
  } else if (kind == "Req" || kind == "Push") {
    // An ID outside 32 bits would be answered under another number: such a request is refused.
    if (const Json* id = frame.Find("ID"); id && id->IsNumber() && id->form() == Json::Form::Integer &&
                                           (id->AsInteger() < INT32_MIN || id->AsInteger() > INT32_MAX)) {
      Log("client " + std::to_string(s.id) + ": dropped a request whose ID is not a 32-bit number");
      return;
    }
    // Counts requests and pushes alike, before it is known whether the action exists.
    ++calls;
    int32_t callId = Int(frame.Find("ID"), 0);
    std::string action = Text(frame.Find("A"));
    const Json* p = frame.Find("P");
    // Handlers can rely on an object: a "P" that is missing or of another type becomes an empty
    // one.
    Json param = p && p->IsObject() ? *p : Json::Object();
    Answer answer;
    if (kind == "Req") {
      // An answer may come much later, as for Clock.After. A weak pointer does not keep a closed
      // session alive until then, and the late answer is dropped.
      std::weak_ptr<Session> weak = s.shared_from_this();
      answer = [weak, callId](std::optional<std::string> error, std::optional<Json> ret) {
        if (auto session = weak.lock()) session->AnswerCall(callId, error, ret);
      };
    } else {
      // A push expects no reply, so its answers go nowhere and the handlers need not tell the two
      // kinds apart.
      answer = [](std::optional<std::string>, std::optional<Json>) {};
    }
    try {
      Handle(s, action, param, answer);
    } catch (const std::exception& e) {
      Log("client " + std::to_string(s.id) + ": " + action + " failed: " + e.what());
      answer(std::string("RPC处理发生异常"), std::nullopt);
    }
  } else if (kind == "Resp") {
    int32_t callId = Int(frame.Find("ID"), 0);
    auto it = s.pending.find(callId);
    if (it == s.pending.end()) {
      Log("client " + std::to_string(s.id) + ": answer for unknown call " + std::to_string(callId));
      return;
    }
    // Moved out and erased before the call, because the callback may itself change `pending`. A
    // second answer with the same ID is then logged as unknown.
    auto onResp = std::move(it->second);
    s.pending.erase(it);
    onResp(frame);
  } else {
    Log("client " + std::to_string(s.id) + ": dropped a frame of unknown kind " + Size(*plain));
  }
}

// --- the demonstration handlers ---------------------------------------------------------------------

void Core::Handle(Session& s, const std::string& action, const Json& p, Answer answer) {
  // Both helpers read lazily from the parameters: `text` gives "" for a missing field, `object`
  // gives null for anything but an object.
  auto text = [&](const char* key) { return Text(p.Find(key)); };
  auto object = [&](const char* key) -> const Json* {
    const Json* v = p.Find(key);
    return v && v->IsObject() ? v : nullptr;
  };
  if (action == "Echo.Say") {
    answer(std::nullopt, p);
  } else if (action == "Clock.Now") {
    Json r = Json::Object();
    r.Set("ms", Json::Integer(UnixMillis()));
    answer(std::nullopt, std::move(r));
  } else if (action == "Clock.After") {
    // -5 becomes 0 and 90000 becomes 60000; the answer reports the value after clamping.
    int ms = std::clamp(Int(p.Find("ms"), 0), 0, kLongestDelayMs);
    auto timer = std::make_shared<net::steady_timer>(ioc, std::chrono::milliseconds(ms));
    // The handler holds its own timer. Without that the timer would be destroyed on leaving this
    // branch, which cancels the wait.
    timer->async_wait([timer, ms, answer](beast::error_code ec) {
      if (ec) return;
      Json r = Json::Object();
      r.Set("ms", Json::Integer(ms));
      answer(std::nullopt, std::move(r));
    });
  } else if (action == "Room.Join" || action == "Room.Leave" || action == "Room.Say") {
    std::string room = text("room");
    // The limit is in bytes: 40 characters of three UTF-8 bytes each make 120 and are refused.
    if (room.empty() || room.size() > 100)
      return answer(std::string("a room name of 1 to 100 bytes is required"), std::nullopt);
    if (action == "Room.Join") {
      // Join does nothing for a client already in the room, and the request still succeeds.
      Join(s, room);
    } else if (!s.rooms.count(room)) {
      return answer(std::string("not in the room"), std::nullopt);
    } else if (action == "Room.Leave") {
      Leave(s, room);
    } else {
      Json m = Json::Object();
      m.Set("room", Json::String(room));
      m.Set("client", Json::Integer(static_cast<int64_t>(s.id)));
      m.Set("text", Json::String(text("text")));
      // The sender is a member too, so it gets its own message, queued ahead of the answer to its
      // request.
      PushToRoom(room, "Room.Message", m);
    }
    Json r = Json::Object();
    r.Set("room", Json::String(room));
    r.Set("client", Json::Integer(static_cast<int64_t>(s.id)));
    // Looks before indexing: after the last member has left, rooms[room] would create the room
    // again, empty.
    r.Set("members", Json::Integer(static_cast<int64_t>(rooms.count(room) ? rooms[room].size() : 0)));
    answer(std::nullopt, std::move(r));
  } else if (action == "Peer.Call") {
    // Calls the client back with its own request and answers with the client's answer.
    std::string inner = text("A");
    if (inner.empty()) return answer(std::string("the action \"A\" is required"), std::nullopt);
    // Runs when the client's "Resp" arrives. The client's error and result become the answer to
    // its first request; a missing or null "E" counts as success.
    s.Call(inner, object("P"), [answer](const Json& resp) {
      const Json* e = resp.Find("E");
      std::optional<std::string> error;
      if (e && !e->IsNull()) error = Text(e);
      const Json* ret = resp.Find("P");
      answer(error, ret ? std::optional<Json>(*ret) : std::nullopt);
    });
  } else if (action == "Peer.Push") {
    std::string inner = text("A");
    if (inner.empty()) return answer(std::string("the action \"A\" is required"), std::nullopt);
    s.Call(inner, object("P"), nullptr);
    answer(std::nullopt, std::nullopt);
  } else if (action == "Peer.Raw") {
    // A frame sent exactly as given (not encrypted): for trying a client on bad input.
    answer(std::nullopt, std::nullopt);
    // Goes past Encode, and after the answer, so the client has its reply before the raw text.
    s.SendText(text("text"));
  } else if (action == "Peer.Kill") {
    // The answer has to be queued before the kill, since Kill stops further frames.
    answer(std::nullopt, std::nullopt);
    s.Kill(text("R"));
  } else {
    answer(std::string(kNotSupported), std::nullopt);
  }
}

void Core::Join(Session& s, const std::string& room) {
  if (!s.rooms.insert(room).second) return;
  // Added before the count and the push, so the newcomer is counted and hears of its own joining.
  rooms[room].insert(s.id);
  Json m = Json::Object();
  m.Set("room", Json::String(room));
  m.Set("client", Json::Integer(static_cast<int64_t>(s.id)));
  m.Set("members", Json::Integer(static_cast<int64_t>(rooms[room].size())));
  PushToRoom(room, "Room.Joined", m);
}

void Core::Leave(Session& s, const std::string& room) {
  if (!s.rooms.erase(room)) return;
  auto it = rooms.find(room);
  if (it == rooms.end()) return;
  // Removed before the push, so the one who leaves is not told. Sessions that are closing come
  // through here as well.
  it->second.erase(s.id);
  size_t left = it->second.size();
  // Nobody is left to tell, so the room just goes.
  if (left == 0) {
    rooms.erase(it);
    return;
  }
  Json m = Json::Object();
  m.Set("room", Json::String(room));
  m.Set("client", Json::Integer(static_cast<int64_t>(s.id)));
  m.Set("members", Json::Integer(static_cast<int64_t>(left)));
  PushToRoom(room, "Room.Left", m);
}

void Core::PushToRoom(const std::string& room, const std::string& action, const Json& param) {
  auto it = rooms.find(room);
  if (it == rooms.end()) return;
  // Call only queues frames. Even DropSlowReader leaves the removal of a session to a later
  // handler, so the set does not change during this loop. Dropping a session directly from here
  // would break that.
  for (uint64_t member : it->second) {
    auto s = sessions.find(member);
    if (s != sessions.end()) s->second->Call(action, &param, nullptr);
  }
}

struct RpcPeer::Impl : Core {
  using Core::Core;
};

// --- connections ----------------------------------------------------------------------------------

void Core::Closed(Session& s) {
  // The map may hold one of the last references; this one keeps the session valid until the end of
  // the function.
  auto keep = s.shared_from_this();
  // A copy, because Leave erases from s.rooms.
  std::set<std::string> joined = s.rooms;
  for (const auto& room : joined) Leave(s, room);
  // Counts down only if the session was still listed.
  if (sessions.erase(s.id)) --clients;
}

// Takes one connection, then arms itself again. Only a closed acceptor, as after Stop, ends the
// chain.
void Core::Accept() {
  acceptor->async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (!acceptor->is_open()) return;
    if (ec) {
      // Out of descriptors, say: the failure repeats until one is free, so wait a little before the
      // next try and log it once in a while rather than at every turn.
      ++acceptFailures;
      auto now = std::chrono::steady_clock::now();
      if (now - lastAcceptLog >= kAcceptLogInterval) {
        Log("accept failed: " + ec.message() + " (" + std::to_string(acceptFailures) + " times since the last report)");
        lastAcceptLog = now;
        acceptFailures = 0;
      }
      acceptRetry.expires_after(kAcceptRetry);
      acceptRetry.async_wait([this](beast::error_code e) {
        if (!e && acceptor->is_open()) Accept();
      });
      return;
    } else if (sessions.size() >= options.maxClients) {
      beast::error_code ignored;
      socket.close(ignored);
    } else {
      uint64_t id = nextSession++;
      std::shared_ptr<Session> s;
      if (tls) {
        s = std::make_shared<WsSession<true>>(*this, id, std::move(socket), *tls);
      } else {
        s = std::make_shared<WsSession<false>>(*this, id, std::move(socket));
      }
      // Listed and counted before Run, so that Closed finds the session however early it ends.
      sessions[id] = s;
      ++clients;
      s->Run();
    }
    Accept();
  });
}

RpcPeer::RpcPeer(RpcPeerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// The I/O thread uses the members of impl_, so it must be joined before they are destroyed.
RpcPeer::~RpcPeer() { Stop(); }

bool RpcPeer::Start(std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  Impl& m = *impl_;
  // Marked as used before anything can fail: after a failed Start a new peer is needed.
  if (m.used.exchange(true)) return fail("the peer was started before");
  const auto& o = m.options;
  if (m.encrypted()) {
    size_t k = o.encryptKey.size();
    // The key lengths of AES-128, AES-192 and AES-256; the IV is one 16-byte block.
    if ((k != 16 && k != 24 && k != 32) || o.encryptIV.size() != 16)
      return fail("the AES key must be 16, 24 or 32 bytes and the IV 16 bytes");
  }
  beast::error_code ec;
  if (!o.certFile.empty() || !o.keyFile.empty()) {
    if (o.certFile.empty() || o.keyFile.empty()) return fail("TLS needs both a certificate and a key");
    m.tls = std::make_unique<ssl::context>(ssl::context::tls_server);
    // With these switched off, TLS 1.2 is the oldest version a client can use.
    m.tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                       ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    m.tls->use_certificate_chain_file(o.certFile, ec);
    if (ec) return fail("cannot read the certificate " + o.certFile + ": " + ec.message());
    m.tls->use_private_key_file(o.keyFile, ssl::context::pem, ec);
    if (ec) return fail("cannot read the key " + o.keyFile + ": " + ec.message());
  }
  auto address = net::ip::make_address(o.host, ec);
  if (ec) return fail("not an IP address: " + o.host);
  tcp::endpoint endpoint(address, o.port);
  m.acceptor = std::make_unique<tcp::acceptor>(m.ioc);
  m.acceptor->open(endpoint.protocol(), ec);
  // Takes effect only if set before bind. Each step runs only when the ones before it succeeded,
  // so `ec` keeps the first error.
  if (!ec) m.acceptor->set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) m.acceptor->bind(endpoint, ec);
  if (!ec) m.acceptor->listen(net::socket_base::max_listen_connections, ec);
  if (ec) return fail("cannot listen on " + o.host + ":" + std::to_string(o.port) + ": " + ec.message());
  // With port 0 the system picks one; port() and url() then report the real number.
  m.port = m.acceptor->local_endpoint().port();
  m.guard.emplace(net::make_work_guard(m.ioc));
  // Called on the starting thread, but no handler can run before the thread below enters run().
  m.Accept();
  m.running = true;
  m.thread = std::thread([&m] {
    // An exception from a handler leaves run(), which may simply be entered again; a normal return
    // means that the context was stopped.
    for (;;) {
      try {
        m.ioc.run();
        return;
      } catch (const std::exception& e) {
        m.Log(std::string("handler failed: ") + e.what());
      }
    }
  });
  return true;
}

// Does nothing unless the peer is running, and only the first of several callers gets past the
// exchange. Must not be called on the I/O thread, for instance from options.log, because that
// thread cannot join itself.
void RpcPeer::Stop() {
  Impl& m = *impl_;
  if (!m.running.exchange(false)) return;
  net::post(m.ioc, [&m] {
    beast::error_code ignored;
    m.acceptor->close(ignored);
    m.acceptRetry.cancel();
    // A copy, since each Drop erases its session from the map. The clients get no kill notice
    // here, just a closed connection.
    auto all = m.sessions;
    for (auto& [id, s] : all) s->Drop();
    // Comes last: handlers still waiting at this point are not run any more.
    m.ioc.stop();
  });
  m.thread.join();
  m.guard.reset();
}

bool RpcPeer::running() const { return impl_->running; }

uint16_t RpcPeer::port() const { return impl_->port; }

// Complete only after a successful Start, which sets both the port and the TLS context that
// decides the scheme.
std::string RpcPeer::url() const {
  const auto& host = impl_->options.host;
  std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return std::string(impl_->tls ? "wss://" : "ws://") + h + ":" + std::to_string(port()) + impl_->options.path;
}

void RpcPeer::Kill(const std::string& reason) {
  Impl& m = *impl_;
  if (!m.running) return;
  // Returns before any notice is sent. Sessions are used on the I/O thread only, hence the post
  // and the copied reason.
  net::post(m.ioc, [&m, reason] {
    auto all = m.sessions;
    for (auto& [id, s] : all) s->Kill(reason);
  });
}

// Includes connections that have not finished their handshake.
size_t RpcPeer::clientCount() const { return impl_->clients; }

uint64_t RpcPeer::callCount() const { return impl_->calls; }

uint64_t RpcPeer::slowReaderDrops() const { return impl_->slowReaderDrops; }

// The most that was ever queued for a single client, not the sum over all of them.
size_t RpcPeer::peakQueuedBytes() const { return impl_->peakQueued; }

}  // namespace server::ws
