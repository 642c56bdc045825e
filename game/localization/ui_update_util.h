// Tooling helpers for asset paths.
#pragma once

#include <optional>
#include <string>

namespace game {

class UIUpdateUtil {
 public:
  // The resource path of an asset file: the part below the nearest enclosing directory whose name ends
  // with "Resources" (looking at most 100 levels up), '\\' turned into '/', without the extension
  // unless `withExt`. "Assets/Res/Resources/UI/Shop.prefab" -> "UI/Shop". None when no such directory
  // exists.
  static std::optional<std::string> GetResourcePath(const std::string& path, bool withExt);
};

}  // namespace game
