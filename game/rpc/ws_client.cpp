/*
 * Runs the connection, the calls and the frames of one WebSocket RPC client. Transport events are
 * queued under a lock and replayed by RunActions, tagged with the generation of their socket so
 * that events of a replaced socket are ignored. Outgoing calls pass from reqQueue through Send
 * into sendingReq, and an answer, a time-out or a lost connection ends them in Deliver, which also
 * starts the next queued call. Update drives reconnection, pings and time-outs, while incoming
 * frames go from OnMessage to HandleFrame, which answers pings, matches responses or calls the
 * Router's handler.
 */
#include "game/rpc/ws_client.h"

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/time.h"
#include "platform/base64.h"
#include "platform/crypto.h"
#include "platform/ws/ws_transport.h"

namespace game {

namespace {

using engine::Log;

double Now() { return engine::Time::realtimeSinceStartup(); }
int64_t NowMillis() { return static_cast<int64_t>(std::llround(Now() * 1000.0)); }

std::string Text(const JTokenPtr& node) { return node && !node->IsNone() ? node->ToString() : std::string(); }

// A bad frame is quoted in the log, but not without bound.
std::string Clip(const std::string& text) {
  constexpr size_t kMax = 2000;
  if (text.size() <= kMax) return text;
  return text.substr(0, kMax) + "… (" + std::to_string(text.size()) + " bytes)";
}

// AES takes keys of 16, 24 or 32 bytes, and CBC needs an IV as long as its 16-byte block.
bool ValidAesKey(const std::string& key, const std::string& iv) {
  return (key.size() == 16 || key.size() == 24 || key.size() == 32) && iv.size() == 16;
}

JObjectPtr CallFrame(const RPCReq& req) {
  auto frame = std::make_shared<JObject>();
  // The presence of a callback alone decides the kind: with one the other side is asked for a
  // "Resp", without one the frame is a push.
  frame->Set("T", JToken::Create(req.NeedResp() ? "Req" : "Push"));
  frame->Set("ID", JToken::Create(req.ID));
  frame->Set("A", JToken::Create(req.Action));
  if (req.Param) frame->Set("P", req.Param);
  return frame;
}

}  // namespace

WsClient* WsClient::Create() {
  engine::GameObject* go = engine::GameObject::Create("WsClient");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<WsClient>();
}

void WsClient::Awake() {
  Keep(engine::App::OnPhase(engine::Phase::Input).Connect([this] { RunActions(); }));
}

// Disabling the component ends the connection for good: the pending reconnect is dropped, the try
// count starts over, and Close does not schedule another attempt.
void WsClient::OnDisable() {
  CancelReconnect();
  connTry = 0;
  Close();
}

void WsClient::OnDestroy() {
  Close();
}

template <class F>
void WsClient::Guarded(const char* what, F&& f) {
  // Callbacks of the game run through here, so an exception from one is logged and the client's
  // own steps after it still run.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("[WS] ") + what + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("[WS] ") + what + " failed");
  }
}

// --- connection -----------------------------------------------------------------------------------

void WsClient::Connect() {
  // A socket that is still opening counts too, so repeated calls while connecting do nothing.
  if (socket_) return;
  CancelReconnect();
  if (URL.empty() || !platform::ParseWsUrl(URL)) {
    Log::Error("[WS] URL错误:" + URL);
    // A bad URL or key would fail the same way on each retry, so the component is switched off
    // rather than left to reconnect; a later Connect enables it again.
    SetEnabled(false);
    return;
  }
  if (encrypted() && !ValidAesKey(EncryptKey, EncryptIV)) {
    Log::Error("[WS] the AES key must be 16, 24 or 32 bytes and the IV 16 bytes");
    SetEnabled(false);
    return;
  }
  // Counts attempts since the last successful open; HandleClose picks the reconnect delay from it.
  ++connTry;
  SetEnabled(true);
  uint64_t generation = ++generation_;
  // The handlers hold the queue itself, not the client, because the transport may call them on its
  // thread after the client is gone. They only store an action; self is not touched until
  // RunActions runs it.
  std::shared_ptr<ActionQueue> queue = actionQueue;
  WsClient* self = this;  // the actions run only in our own RunActions
  auto post = [queue](std::function<void()> action) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->actions.push_back(std::move(action));
    // Set while the lock is held, as RunActions clears it under the same lock, so an action added
    // during the hand-over cannot be left with the flag down.
    queue->pending.store(true, std::memory_order_release);
  };
  platform::WsConnection::Handlers handlers;
  handlers.onOpen = [post, self, generation] { post([self, generation] { self->OnOpened(generation); }); };
  handlers.onMessage = [post, self, generation](std::string text) {
    post([self, generation, t = std::move(text)] { self->OnMessage(generation, t); });
  };
  handlers.onClosed = [post, self, generation](std::string) {
    post([self, generation] { self->OnSocketClosed(generation); });
  };
  platform::WsConnectOptions options;
  options.caFile = TlsCaFile;
  socket_ = platform::WsConnection::Create(URL, options, std::move(handlers));
  open_ = false;
  opened_ = false;
  socket_->Open();
}

void WsClient::Close() {
  CancelReconnect();
  if (!socket_) return;
  // The socket is taken out of the member and the generation raised before closing, so the closed
  // event that follows is dropped and HandleClose runs once, from here, without reconnecting.
  std::shared_ptr<platform::WsConnection> s = std::move(socket_);
  socket_.reset();
  ++generation_;  // its events are no longer ours
  s->Close();
  HandleClose(false);
}

bool WsClient::IsConnected() const { return socket_ && open_; }

void WsClient::RunActions() {
  if (!actionQueue->pending.load(std::memory_order_acquire)) return;
  std::deque<std::function<void()>> run;
  {
    std::lock_guard<std::mutex> lock(actionQueue->mutex);
    // The whole batch is taken out so that the actions run without the lock: the I/O thread can go
    // on posting, and what it posts meanwhile waits for the next run.
    run.swap(actionQueue->actions);
    actionQueue->pending.store(false, std::memory_order_relaxed);
  }
  for (auto& action : run) Guarded("socket event", action);
}

void WsClient::OnOpened(uint64_t generation) {
  if (generation != generation_ || !socket_) return;
  if (WriteLog) Log::Info("[WS] 已连接到服务器");
  connTry = 0;
  // Set before OnConnected, so a call made in that callback goes straight out.
  open_ = true;
  opened_ = true;
  if (OnConnected) Guarded("OnConnected", OnConnected);
  // Calls that waited in the queue while the connection was down leave now.
  CheckToSend();
}

void WsClient::OnSocketClosed(uint64_t generation) {
  // Also drops a closed event that was still queued when Close or the ping time-out had already
  // ended this socket.
  if (generation != generation_ || !socket_) return;
  socket_.reset();
  ++generation_;
  HandleClose(true);
}

// Common end of a connection, whether closed here, by the other side or by silence; netErr tells a
// lost connection, which may be reconnected, from a deliberate Close.
void WsClient::HandleClose(bool netErr) {
  if (WriteLog) Log::Info(opened_ || lastRecv > 0 ? "[WS] 连接已断开" : "[WS] 连接失败");
  lastPing = 0;
  lastRecv = 0;
  socket_.reset();
  open_ = false;
  opened_ = false;
  // Queued calls stay queued; only the requests on the wire fail.
  inClose_ = true;
  while (!sendingReq.empty()) FailLocally(sendingReq.begin()->second, ERR_OFFLINE);
  // Lowered before OnClosed, so that callback may already send or call Connect; the !socket_ test
  // below then finds the new socket and schedules nothing.
  inClose_ = false;
  if (OnClosed) Guarded("OnClosed", OnClosed);
  // With RECON_TRY at 30, failed attempts 1 to 29 are each followed by a wait of 1 second, and
  // from the 30th on by 30 seconds. A connection that had opened starts again at 1 second, since
  // OnOpened sets connTry to 0.
  if (netErr && enabled() && AutoReconnect && !socket_)
    reconnectAt_ = Now() + (connTry < RECON_TRY ? RECON_INTERVAL : RECON_INTERVAL2);
}

void WsClient::Update() {
  double now = Now();
  if (reconnectAt_ && now >= *reconnectAt_) {
    reconnectAt_.reset();
    Connect();
  }
  if (!IsConnected()) return;
  // Any message counts as a sign of life, not just a Pong. The clock starts with the first one
  // received: with the last message at 100 s, the connection is given up at 130 s.
  if (lastRecv > 0 && now - lastRecv >= PING_TIMEOUT) {
    Log::Error("[WS] 心跳超时，连接断开");
    // A silent connection is lost like any other: automatic reconnection applies.
    std::shared_ptr<platform::WsConnection> s = std::move(socket_);
    socket_.reset();
    ++generation_;
    s->Close();
    HandleClose(true);
    return;
  }
  if (AutoPing && now - lastPing >= PING_INTERVAL) {
    lastPing = now;
    auto ping = std::make_shared<JObject>();
    ping->Set("T", JToken::Create("Ping"));
    ping->Set("P", JToken::Create(NowMillis()));
    SendFrame(ping);
  }
  // Collected first because failing a request erases it from sendingReq, which would invalidate
  // the loop's iterator, and its callback may change the map further.
  std::vector<RPCReqPtr> late;
  for (auto& [id, req] : sendingReq)
    if (now - req->StartTime >= REQ_TIMEOUT) late.push_back(req);
  for (auto& req : late)
    if (sendingReq.count(req->ID)) FailLocally(req, ERR_TIMEOUT);
}

// --- sending --------------------------------------------------------------------------------------

RPCReqPtr WsClient::MakeCall(const std::string& action, JObjectPtr param, OnRPCResp cb) {
  auto req = std::make_shared<RPCReq>();
  // Requests and pushes share one counter, starting at 1, so the IDs of requests may have gaps.
  req->ID = ++nowReqID;
  req->Action = action;
  req->Param = std::move(param);
  req->OnResp = std::move(cb);
  return req;
}

void WsClient::Req(const std::string& action, JObjectPtr param, OnRPCResp cb) {
  reqQueue.push_back(MakeCall(action, std::move(param), std::move(cb)));
  CheckToSend();
}

void WsClient::Push(const std::string& action, JObjectPtr param) {
  reqQueue.push_back(MakeCall(action, std::move(param), nullptr));
  CheckToSend();
}

void WsClient::ReqNow(const std::string& action, JObjectPtr param, OnRPCResp cb) {
  // Skips the queue but is still entered in sendingReq, so queued calls wait until this one is
  // answered too.
  Send(MakeCall(action, std::move(param), std::move(cb)));
}

void WsClient::PushNow(const std::string& action, JObjectPtr param) {
  Send(MakeCall(action, std::move(param), nullptr));
}

void WsClient::CheckToSend() {
  // Not while the connection is being torn down (the queue waits for the next one), and not
  // re-entered from an answer's callback: the loop below picks up whatever that callback queued.
  if (inCheck_ || inClose_) return;
  inCheck_ = true;
  // With push A, request B and push C queued, A and B leave at once; C waits until B is answered,
  // because B then fills sendingReq.
  while (sendingReq.empty() && !reqQueue.empty()) {
    RPCReqPtr next = std::move(reqQueue.front());
    reqQueue.pop_front();
    Send(next);
  }
  inCheck_ = false;
}

void WsClient::Send(const RPCReqPtr& req) {
  if (req->NeedResp()) {
    req->StartTime = Now();
    // Entered before anything is sent, since Deliver accepts only requests found here, including
    // those that fail a few lines below.
    sendingReq[req->ID] = req;
  }
  if (IsConnected()) {
    if (WriteLog && !req->NeedResp()) Log::Info("[WS] >> " + req->Action + " P:" + Text(req->Param));
    SendFrame(CallFrame(*req));
    return;
  }
  // Without an open connection a request gets ERR_OFFLINE at once instead of waiting; the Connect
  // below serves later calls. During HandleClose that Connect is held back, so a failing request's
  // callback cannot open a socket in the middle of the teardown.
  if (req->NeedResp()) FailLocally(req, ERR_OFFLINE);
  if (!inClose_) Connect();
}

void WsClient::SendFrame(const JObjectPtr& frame) {
  if (!socket_) return;
  std::string text = frame->ToString();
  if (encrypted()) {
    auto cipher = platform::AesCbcZeroEncrypt(text, EncryptKey, EncryptIV);
    if (!cipher) return;  // the key was checked when connecting
    text = platform::Base64Encode(*cipher);
  }
  socket_->Send(std::move(text));
}

// Takes the pointer by value: HandleClose passes a reference into sendingReq, and the entry is
// erased in Deliver while the request is still needed.
void WsClient::FailLocally(RPCReqPtr req, const std::string& error) {
  RPCResp resp;
  resp.Error = error;
  resp.IsNetErr = true;
  Deliver(req, resp);
}

void WsClient::Deliver(RPCReqPtr req, RPCResp& resp) {
  // Erasing the entry is what claims the answer, so the callback runs at most once, whichever of
  // answer, time-out or disconnection comes first.
  if (sendingReq.erase(req->ID) == 0) return;  // answered already
  resp.Req = req;
  if (req->OnResp) {
    if (WriteLog) {
      std::string line = "[WS] >> " + req->Action + " P:" + Text(req->Param) + " -> E:" + resp.Error.value_or("") +
                         " R:" + Text(resp.Ret);
      Log::Write(resp.Error ? engine::LogLevel::Error : engine::LogLevel::Info, line);
    }
    try {
      req->OnResp(resp);
    } catch (const std::exception& e) {
      Log::Error("RPC回调发生异常");
      Log::Error(e.what());
    } catch (...) {
      Log::Error("RPC回调发生异常");
    }
  }
  // The answer freed the slot, so the next queued call can leave. It does nothing when reached
  // from inside CheckToSend's own loop or from HandleClose.
  CheckToSend();
}

// --- receiving ------------------------------------------------------------------------------------

void WsClient::OnMessage(uint64_t generation, const std::string& text) {
  if (generation != generation_ || !socket_) return;
  // Noted before decoding, so even an unreadable message keeps the connection from timing out.
  lastRecv = Now();
  std::string plain;
  if (encrypted()) {
    auto raw = platform::Base64Decode(text);
    auto decrypted = raw ? platform::AesCbcZeroDecrypt(*raw, EncryptKey, EncryptIV) : std::nullopt;
    if (!decrypted) {
      Log::Error("[WS] 收到数据格式异常：" + Clip(text));
      Log::Error("not the Base64 text of an AES-encrypted frame");
      return;
    }
    // Zero padding carries no length, but JSON text never ends in a zero byte, so cutting the
    // trailing zeros restores the text.
    plain = std::string(platform::StripTrailingZeros(*decrypted));
  } else {
    plain = text;
  }
  JObjectPtr frame;
  try {
    frame = JObject::Parse(plain);
    if (!frame) throw JsonException("the frame is not a JSON object");
  } catch (const std::exception& e) {
    Log::Error("[WS] 收到数据格式异常：" + Clip(text));
    Log::Error(e.what());
    return;
  }
  HandleFrame(frame);
}

void WsClient::HandleFrame(const JObjectPtr& frame) {
  std::string kind = (*frame)["T"]->OptString();
  if (kind == "Ping") {
    auto pong = std::make_shared<JObject>();
    pong->Set("T", JToken::Create("Pong"));
    // The sender's stamp goes back unchanged, because the sender measures the round trip against
    // its own clock.
    pong->Set("P", (*frame)["P"]->IsNone() ? JToken::Create(nullptr) : (*frame)["P"]);
    SendFrame(pong);
  } else if (kind == "Pong") {
    // The Pong returns the stamp from Update: sent at 5000 and back at 5042 gives a Ping of 42 ms.
    Ping = static_cast<int32_t>(NowMillis() - (*frame)["P"]->OptLong(0));
  } else if (kind == "Req" || kind == "Push") {
    HandleCall(frame, kind == "Req");
  } else if (kind == "Resp") {
    HandleResp(frame);
  } else if (kind == "Kill") {
    std::string reason = (*frame)["R"]->OptString();
    if (WriteLog) Log::Info("服务器要求断开连接：" + reason);
    if (OnServerKill) Guarded("OnServerKill", [&] { OnServerKill(reason); });
    // Its closed event runs the close handling as a lost connection.
    if (socket_) socket_->Close();
  }
}

void WsClient::HandleResp(const JObjectPtr& frame) {
  int32_t id = (*frame)["ID"]->OptInt(0);
  auto it = sendingReq.find(id);
  if (it == sendingReq.end()) {
    // Reached also when an answer arrives after its request has timed out, as the entry is gone by
    // then.
    Log::Error("收到未知请求ID " + std::to_string(id) + " 的回复");
    return;
  }
  RPCReqPtr req = it->second;
  RPCResp resp;
  JToken* e = frame->Find("E");
  // A valid "E" makes the answer a failure even when its text is empty, since Success only asks
  // whether Error is set.
  if (e && e->IsValid()) resp.Error = e->OptString();
  if (frame->Find("P")) resp.Ret = (*frame)["P"];
  if (frame->Find("EX")) resp.Extra = (*frame)["EX"]->GetObject();
  Deliver(req, resp);
}

void WsClient::HandleCall(const JObjectPtr& frame, bool isReq) {
  auto req = std::make_shared<RPCReq>();
  req->ID = (*frame)["ID"]->OptInt(0);
  req->Action = (*frame)["A"]->OptString();
  req->Param = (*frame)["P"]->OptObject();
  req->StartTime = Now();
  if (isReq) {
    // The handler may answer much later, when the client may be gone, so the callback looks the
    // client up again and gives up on null.
    engine::Ref<WsClient> self(this);
    uint64_t generation = generation_;
    // Copied out rather than capturing req: a request whose own OnResp held it would keep itself
    // alive if it were never answered.
    int32_t id = req->ID;
    std::string action = req->Action;
    JObjectPtr param = req->Param;
    req->OnResp = [self, generation, id, action, param](RPCResp& r) {
      WsClient* c = self.get();
      if (!c) return;
      if (c->WriteLog) {
        std::string line =
            "[WS] << " + action + " P:" + Text(param) + " -> E:" + r.Error.value_or("") + " R:" + Text(r.Ret);
        Log::Write(r.Error ? engine::LogLevel::Error : engine::LogLevel::Info, line);
      }
      // An answer to a connection that has ended has nobody to go to.
      if (generation != c->generation_ || !c->IsConnected()) return;
      auto answer = std::make_shared<JObject>();
      answer->Set("T", JToken::Create("Resp"));
      answer->Set("ID", JToken::Create(id));
      if (r.Error) answer->Set("E", JToken::Create(*r.Error));
      if (r.Ret && !r.Ret->IsNone()) answer->Set("P", r.Ret);
      if (r.Extra) answer->Set("EX", r.Extra);
      c->SendFrame(answer);
    };
  } else if (WriteLog) {
    Log::Info("[WS] << " + req->Action + " P:" + Text(req->Param));
  }
  OnRPCReq handler = Router.Get(req->Action);
  if (!handler) {
    // For a push this does nothing, because OnResp was set only for a "Req"; an unknown request
    // gets an error instead of running into the caller's time-out.
    req->RetError("RPC请求不支持");
    return;
  }
  try {
    handler(req);
  } catch (const std::exception& e) {
    Log::Error("RPC处理发生异常");
    Log::Error(e.what());
    req->RetError("RPC处理发生异常");  // the caller is not left waiting (nothing if already answered)
  } catch (...) {
    Log::Error("RPC处理发生异常");
    req->RetError("RPC处理发生异常");
  }
}

}  // namespace game
