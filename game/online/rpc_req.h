// One call of the WebSocket RPC protocol and its answer.
//
// An outgoing request carries OnResp, which gets the answer (or the local failure); a push has none.
// An incoming request carries the callback that sends the answer frame: the handler answers through
// RetSuccess or RetError, at once or later; an incoming push ignores both.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/core/json.h"

namespace game {

class RPCReq;
struct RPCResp;
using RPCReqPtr = std::shared_ptr<RPCReq>;
using OnRPCResp = std::function<void(RPCResp& resp)>;

class RPCReq {
 public:
  int32_t ID = 0;
  std::string Action;  // "Module.Method"
  JObjectPtr Param;
  OnRPCResp OnResp;
  // Seconds of real time since start-up when it was sent.
  double StartTime = 0;

  bool NeedResp() const { return static_cast<bool>(OnResp); }

  // Answers an incoming request (once: later answers are ignored). Nothing for a push.
  void RetSuccess(JTokenPtr ret = nullptr);
  void RetError(const std::string& error, JTokenPtr ret = nullptr);
};

struct RPCResp {
  RPCReqPtr Req;
  std::optional<std::string> Error;  // none on success
  JTokenPtr Ret;
  JObjectPtr Extra;
  // Made here because of the connection or a time-out, not sent by the other side.
  bool IsNetErr = false;

  bool Success() const { return !Error.has_value(); }
};

}  // namespace game
