#include "game/rpc/rpc_req.h"

namespace game {

namespace {

void Answer(RPCReq& req, std::optional<std::string> error, JTokenPtr ret) {
  if (!req.OnResp) return;
  // The answer goes out once; a second RetSuccess/RetError would send a second "Resp".
  OnRPCResp answer = std::move(req.OnResp);
  req.OnResp = nullptr;
  RPCResp resp;
  resp.Req = nullptr;
  resp.Error = std::move(error);
  resp.Ret = std::move(ret);
  answer(resp);
}

}  // namespace

void RPCReq::RetSuccess(JTokenPtr ret) { Answer(*this, std::nullopt, std::move(ret)); }

void RPCReq::RetError(const std::string& error, JTokenPtr ret) { Answer(*this, error, std::move(ret)); }

}  // namespace game
