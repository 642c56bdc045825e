/*
 * Holds the table of incoming RPC handlers as a map of modules, each a map of methods, so one
 * method or a whole module can be dropped. Register and Get split an action by the same rule, but
 * Register throws on a malformed one while Get returns an empty function, since Get is given text
 * from the other side. Registering a name again replaces its handler.
 */
#include "game/rpc/rpc_router.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace game {

namespace {

// "Module.Method" split at its only dot; both parts non-empty.
std::optional<std::pair<std::string_view, std::string_view>> SplitAction(std::string_view action) {
  size_t dot = action.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == action.size()) return std::nullopt;
  // "Room.Join" gives "Room" and "Join"; "Room.", ".Join" and "A.B.C" give nothing.
  if (action.find('.', dot + 1) != std::string_view::npos) return std::nullopt;
  return std::make_pair(action.substr(0, dot), action.substr(dot + 1));
}

}  // namespace

void RPCRouter::Register(const std::string& action, OnRPCReq cb) {
  auto parts = SplitAction(action);
  if (!parts) throw std::invalid_argument("RPC action should be Module.Method");
  Register(std::string(parts->first), std::string(parts->second), std::move(cb));
}

void RPCRouter::Register(const std::string& module, const std::string& method, OnRPCReq cb) {
  rpcMap[module][method] = std::move(cb);
}

void RPCRouter::Remove(const std::string& module) { rpcMap.erase(module); }

void RPCRouter::Remove(const std::string& module, const std::string& method) {
  auto it = rpcMap.find(module);
  if (it == rpcMap.end()) return;
  it->second.erase(method);
  // A module leaves the map with its last method.
  if (it->second.empty()) rpcMap.erase(it);
}

void RPCRouter::RemoveAll() { rpcMap.clear(); }

OnRPCReq RPCRouter::Get(std::string_view action) const {
  auto parts = SplitAction(action);
  if (!parts) return {};
  auto m = rpcMap.find(parts->first);
  if (m == rpcMap.end()) return {};
  auto h = m->second.find(parts->second);
  if (h == m->second.end()) return {};
  // Returned as a copy, so a handler may remove its own entry while it runs.
  return h->second;
}

}  // namespace game
