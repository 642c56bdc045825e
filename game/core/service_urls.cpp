/*
 * Builds service addresses from one base, which is the value given to SetBase or, when that is
 * empty, the app's option. Http appends to the whole base; WebSocket keeps only its host and uses
 * the next port.
 */
#include "game/core/service_urls.h"

#include <cstdlib>

#include "engine/app.h"

namespace game {

namespace {
std::string& Override() {
  static std::string* s = new std::string();
  return *s;
}
}  // namespace

std::string ServiceUrls::Base() {
  std::string base = Override().empty() ? engine::App::options().services : Override();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

void ServiceUrls::SetBase(const std::string& base) { Override() = base; }

std::string ServiceUrls::Http(const std::string& path) {
  std::string base = Base();
  if (base.empty()) return {};
  return base + (path.empty() || path[0] == '/' ? path : "/" + path);
}

std::string ServiceUrls::WebSocket(const std::string& path) {
  std::string base = Base();
  bool tls = base.rfind("https://", 0) == 0;
  // An empty base or another scheme gives an empty result.
  if (!tls && base.rfind("http://", 0) != 0) return {};
  std::string authority = base.substr(tls ? 8 : 7);
  authority = authority.substr(0, authority.find('/'));
  // host[:port], the host possibly a bracketed IPv6 address.
  size_t colon = authority.rfind(':');
  // A colon with a ']' after it lies inside the bracketed host and starts no port.
  bool hasPort = colon != std::string::npos && authority.find(']', colon) == std::string::npos;
  int port = tls ? 443 : 80;
  std::string host = authority;
  if (hasPort) {
    port = std::atoi(authority.c_str() + colon + 1);
    host = authority.substr(0, colon);
  }
  // Port 8080 becomes 8081; without a port, https gives 444 and http 81.
  return std::string(tls ? "wss://" : "ws://") + host + ":" + std::to_string(port + 1) +
         (path.empty() || path[0] == '/' ? path : "/" + path);
}

}  // namespace game
