#include "game/localization/l_resources.h"

#include "engine/log.h"
#include "game/localization/localization.h"

namespace game {

std::optional<std::string> LResources::ResolveTemplate(const std::string& path) {
  std::string first = Localization::ConvertAssetPath(path);
  if (UResources::HasTemplate(first)) return first;
  if (UResources::HasTemplate(path)) return path;
  return std::nullopt;
}

engine::GameObject* LResources::Instantiate(const std::string& path, engine::Transform* parent) {
  auto resolved = ResolveTemplate(path);
  if (!resolved) {
    engine::Log::Error("LResources: no template \"" + path + "\"");
    return nullptr;
  }
  return UResources::Instantiate(*resolved, parent);
}

std::optional<std::string> LResources::LoadText(const std::string& path) {
  if (auto t = UResources::LoadText(Localization::ConvertAssetPath(path))) return t;
  return UResources::LoadText(path);
}

StreamingRequest LResources::LoadStreamingAsset(const std::string& path) {
  StreamingRequest r = UResources::LoadStreamingAsset(Localization::ConvertAssetPath(path));
  if (r.error.empty()) return r;
  return UResources::LoadStreamingAsset(path);
}

std::optional<std::string> LResources::ReqFile(const std::string& path) {
  if (auto f = UResources::ReqFile(Localization::ConvertAssetPath(path))) return f;
  return UResources::ReqFile(path);
}

}  // namespace game
