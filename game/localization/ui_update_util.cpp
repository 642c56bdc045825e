/*
 * Splits a path at its slashes and walks from the file's own directory upwards until a name ends
 * with "Resources"; what lies below that directory is joined again as the result. A path without
 * any directory gives nothing.
 */
#include "game/localization/ui_update_util.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace game {

std::optional<std::string> UIUpdateUtil::GetResourcePath(const std::string& path, bool withExt) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = p.find('/', start);
    parts.push_back(p.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (parts.size() < 2) return std::nullopt;
  constexpr std::string_view kSuffix = "Resources";
  // parts.back() is the file; its directories are parts[0 … n-2], nearest first.
  int lowest = std::max(0, static_cast<int>(parts.size()) - 1 - 100);
  for (int i = static_cast<int>(parts.size()) - 2; i >= lowest; --i) {
    const std::string& dir = parts[static_cast<size_t>(i)];
    // Only the ending has to match, so in "A/Resources/B/MyResources/x.png" the nearer MyResources
    // wins and the result is "x".
    if (dir.size() < kSuffix.size() || dir.compare(dir.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) continue;
    std::string rel;
    for (size_t j = static_cast<size_t>(i) + 1; j < parts.size(); ++j) {
      if (!rel.empty() || j > static_cast<size_t>(i) + 1) rel += '/';
      rel += parts[j];
    }
    if (!withExt) {
      size_t fileStart = rel.rfind('/');
      fileStart = fileStart == std::string::npos ? 0 : fileStart + 1;
      size_t dot = rel.rfind('.');
      // Only a dot in the file name counts: "v1.2/shop" stays whole, and "Shop.ui.prefab" loses
      // just ".prefab".
      if (dot != std::string::npos && dot >= fileStart) rel.erase(dot);
    }
    return rel;
  }
  return std::nullopt;
}

}  // namespace game
