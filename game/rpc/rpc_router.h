// Maps incoming action names "Module.Method" to handlers.
//
// A handler object marks its methods by declaring the list of them:
//
//   class RoomHandler {
//    public:
//     void Join(const game::RPCReqPtr& req) { req->RetSuccess(...); }
//     static game::RPCInvokeList<RoomHandler> RPCInvoke() { return {RPC_INVOKE(RoomHandler, Join)}; }
//   };
//   router.Register("Room", &roomHandler);  // "Room.Join"; the object must outlive its registration
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/rpc/rpc_req.h"

namespace game {

using OnRPCReq = std::function<void(const RPCReqPtr& req)>;

// One marked method of a handler type T.
template <class T>
struct RPCInvokeAttribute {
  std::string name;
  void (T::*method)(const RPCReqPtr& req);
};
template <class T>
using RPCInvokeList = std::vector<RPCInvokeAttribute<T>>;
#define RPC_INVOKE(Type, Method) ::game::RPCInvokeAttribute<Type>{#Method, &Type::Method}

class RPCRouter {
 public:
  // Registers every method T::RPCInvoke() lists under `module` and the method's own name.
  template <class T>
  void Register(const std::string& module, T* obj) {
    for (const auto& m : T::RPCInvoke()) {
      auto method = m.method;
      Register(module, m.name, [obj, method](const RPCReqPtr& req) { (obj->*method)(req); });
    }
  }
  template <class T>
  void Register(const std::string& module, const std::shared_ptr<T>& obj) {
    for (const auto& m : T::RPCInvoke()) {
      auto method = m.method;
      Register(module, m.name, [obj, method](const RPCReqPtr& req) { (obj.get()->*method)(req); });
    }
  }
  // `action` must be "Module.Method", else std::invalid_argument("RPC action should be Module.Method").
  void Register(const std::string& action, OnRPCReq cb);
  void Register(const std::string& module, const std::string& method, OnRPCReq cb);
  void Remove(const std::string& module);
  void Remove(const std::string& module, const std::string& method);
  void RemoveAll();
  // The handler, or an empty function (also for an action that is not "Module.Method").
  OnRPCReq Get(std::string_view action) const;

  std::map<std::string, std::map<std::string, OnRPCReq, std::less<>>, std::less<>> rpcMap;
};

}  // namespace game
