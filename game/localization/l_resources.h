// Language-aware resource loading: the current language's folder first, then the common folder.
#pragma once

#include <optional>
#include <string>

#include "engine/render/font.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_atlas.h"
#include "game/core/u_resources.h"

namespace game {

class LResources {
 public:
  // The template path that exists for `path` ("en/UI/BaseUI", else "UI/BaseUI"), or nothing.
  static std::optional<std::string> ResolveTemplate(const std::string& path);
  static engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent = nullptr);
  static std::optional<std::string> LoadText(const std::string& path);
  static StreamingRequest LoadStreamingAsset(const std::string& path);
  static std::optional<std::string> ReqFile(const std::string& path);
  // A font by its registry name ("Latin", "Chinese"), the language's variant ("zht/Latin") first.
  static engine::FontPtr LoadFont(const std::string& path);
  // The atlas of a resource path ("UI/Common"), or null when neither folder has one.
  static engine::SpriteAtlas::Ptr LoadAtlas(const std::string& path);
  // A sprite over a whole image resource ("UI/Title" -> Resources/UI/Title.png), or null.
  static engine::SpritePtr LoadSprite(const std::string& path);
};

}  // namespace game
