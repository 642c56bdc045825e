/*
 * Builds service addresses from one base, where a non-empty override wins over the start-up
 * option.
 */
#include "game/client/service_urls.h"

#include "engine/app.h"

namespace game {

namespace {
std::string& Override() {
  // Never freed, so it stays valid while other statics are destroyed.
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
  // The base has no trailing slash, so "api" and "/api" both end in "/api"; an empty path gives
  // the bare base.
  return base + (path.empty() || path[0] == '/' ? path : "/" + path);
}

std::string ServiceUrls::WebSocket(const std::string& path) {
  std::string url = Http(path);
  if (url.rfind("https://", 0) == 0) return "wss://" + url.substr(8);
  if (url.rfind("http://", 0) == 0) return "ws://" + url.substr(7);
  return url;
}

}  // namespace game
