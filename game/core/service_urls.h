// Every address of the publisher services derives from one base, the --services option
// ("http://127.0.0.1:8600"). Without it the game is offline: every address is empty and nothing
// waits on the network.
//
//   if (ServiceUrls::Online()) HttpManager::Ins()->SimplePost(ServiceUrls::UpdateCheck(), ...);
#pragma once

#include <string>

namespace game {

class ServiceUrls {
 public:
  static constexpr const char* kUpdateCheckPath = "/api/update/check";

  // The base without a trailing '/', from the running game's options (or SetBase); empty offline.
  static std::string Base();
  static bool Online() { return !Base().empty(); }
  // Base + path ("/api/..."), or empty offline.
  static std::string Http(const std::string& path);
  // The WebSocket RPC peer that runs beside the services: ws (or wss for https) on the next port,
  // "http://127.0.0.1:8600" -> "ws://127.0.0.1:8601/ws"; empty offline.
  static std::string WebSocket(const std::string& path = "/ws");

  static std::string UpdateCheck() { return Http(kUpdateCheckPath); }

  // Replaces the base taken from the options (tests); an empty text goes back to the options.
  static void SetBase(const std::string& base);
};

}  // namespace game
