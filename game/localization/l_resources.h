// Language-aware resource loading: the current language's folder first, then the common folder.
#pragma once

#include <optional>
#include <string>

#include "game/client/u_resources.h"

namespace game {

class LResources {
 public:
  // The template path that exists for `path` ("en/UI/BaseUI", else "UI/BaseUI"), or nothing.
  static std::optional<std::string> ResolveTemplate(const std::string& path);
  static engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent = nullptr);
  static std::optional<std::string> LoadText(const std::string& path);
  static StreamingRequest LoadStreamingAsset(const std::string& path);
  static std::optional<std::string> ReqFile(const std::string& path);
};

}  // namespace game
