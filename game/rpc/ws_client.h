// A two-way JSON RPC endpoint over one WebSocket connection, for titles that talk to a real-time
// game server (nothing in this game makes one).
//
//   game::WsClient* ws = game::WsClient::Create();
//   ws->URL = "wss://play.example.invalid/ws";
//   ws->Router.Register("Room.Message", [](const game::RPCReqPtr& req) { ...; req->RetSuccess(); });
//   ws->Req("Room.Join", params, [](game::RPCResp& r) { if (r.Success()) ... });
//
// Each frame is one JSON object {"T": kind, ...} ("Req", "Push", "Resp", "Ping", "Pong", "Kill"),
// or, with EncryptKey and EncryptIV set, the Base64 text of its AES-CBC encryption (zero padding).
// Calls wait in a queue; at most one queued request awaits its answer at a time, pushes leave back to
// back. Socket events come from the transport's I/O thread through a locked queue and run on the main
// thread at the start of the next frame; everything else runs on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/object.h"
#include "game/rpc/rpc_req.h"
#include "game/rpc/rpc_router.h"

namespace platform {
class WsConnection;
}

namespace game {

class WsClient : public engine::Component {
 public:
  static constexpr double PING_INTERVAL = 1;
  static constexpr double PING_TIMEOUT = 30;
  static constexpr double REQ_TIMEOUT = 30;
  static constexpr double RECON_INTERVAL = 1;
  static constexpr int32_t RECON_TRY = 30;
  static constexpr double RECON_INTERVAL2 = 30;
  static inline const std::string ERR_OFFLINE = "与服务器的连接已断开";
  static inline const std::string ERR_TIMEOUT = "请求超时";

  // A new persistent object "WsClient" carrying the component.
  static WsClient* Create();

  std::string URL;  // "ws://…" or "wss://…"
  std::string EncryptKey, EncryptIV;
  // Extra trusted certificates (PEM file) for "wss://", beside the system's.
  std::string TlsCaFile;
  bool AutoReconnect = true;
  bool AutoPing = true;
  bool WriteLog = true;
  RPCRouter Router;
  std::function<void()> OnConnected, OnClosed;
  std::function<void(const std::string& reason)> OnServerKill;
  // Last measured round trip of a ping, in milliseconds.
  int32_t Ping = 0;
  int32_t connTry = 0;
  double lastPing = 0, lastRecv = 0;

  void Connect();
  void Close();
  bool IsConnected() const;

  // Queued calls; each takes the next ID. ReqNow and PushNow send at once, bypassing the queue.
  void Req(const std::string& action, JObjectPtr param, OnRPCResp cb);
  void Push(const std::string& action, JObjectPtr param);
  void ReqNow(const std::string& action, JObjectPtr param, OnRPCResp cb);
  void PushNow(const std::string& action, JObjectPtr param);

  size_t queuedCount() const { return reqQueue.size(); }
  size_t awaitingCount() const { return sendingReq.size(); }
  int32_t lastID() const { return nowReqID; }
  bool reconnectScheduled() const { return reconnectAt_.has_value(); }
  bool encrypted() const { return !EncryptKey.empty() && !EncryptIV.empty(); }

  std::string TypeName() const override { return "WsClient"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The hand-over from the I/O thread; shared with the transport's handlers, which may outlive us.
  struct ActionQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
    std::atomic<bool> pending{false};  // lets an empty queue be seen without taking the lock
  };

  RPCReqPtr MakeCall(const std::string& action, JObjectPtr param, OnRPCResp cb);
  void CheckToSend();
  void Send(const RPCReqPtr& req);
  void SendFrame(const JObjectPtr& frame);
  void FailLocally(RPCReqPtr req, const std::string& error);
  void Deliver(RPCReqPtr req, RPCResp& resp);
  void RunActions();
  void OnOpened(uint64_t generation);
  void OnMessage(uint64_t generation, const std::string& text);
  void OnSocketClosed(uint64_t generation);
  void HandleFrame(const JObjectPtr& frame);
  void HandleResp(const JObjectPtr& frame);
  void HandleCall(const JObjectPtr& frame, bool isReq);
  void HandleClose(bool netErr);
  void CancelReconnect() { reconnectAt_.reset(); }
  template <class F>
  void Guarded(const char* what, F&& f);

  std::shared_ptr<ActionQueue> actionQueue = std::make_shared<ActionQueue>();
  std::deque<RPCReqPtr> reqQueue;
  std::map<int32_t, RPCReqPtr> sendingReq;
  int32_t nowReqID = 0;

  std::shared_ptr<platform::WsConnection> socket_;
  uint64_t generation_ = 0;  // the current socket's; events of earlier sockets are dropped
  bool open_ = false;        // the open event of the current socket has run
  bool opened_ = false;      // this connection opened (for the close log line)
  std::optional<double> reconnectAt_;  // real time since start-up
  bool inCheck_ = false;
  bool inClose_ = false;
};

}  // namespace game
