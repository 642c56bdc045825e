/*
 * Keeps one process-wide set of template builders, asset roots and an override hook, and answers
 * lookups by path from it. A file lookup checks the path, asks the hook, then tries the roots in
 * order, and the reading methods build on those lookups. The roots are settled at the first lookup
 * that needs them, unless SetAssetRoots came earlier. The shared state has no lock, so threads
 * must not change it while others use it.
 */
#include "engine/resources.h"

#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "engine/log.h"
#include "engine/object.h"
#include "platform/read_file.h"

namespace engine {
namespace {

struct ResourceState {
  std::unordered_map<std::string, Resources::TemplateBuilder> templates;
  Resources::OverrideHook hook;
  std::vector<std::string> roots;
  bool rootsSet = false;
};

ResourceState& State() {
  // Allocated once and never deleted, so static objects can register templates before main and
  // still use the table during exit, whatever order they are destroyed in.
  static ResourceState* s = new ResourceState();
  return *s;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      // Empty pieces are dropped: "a::b:" gives {"a", "b"}, and an empty string gives an empty
      // list.
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool IsFile(const std::string& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
  State().templates[path] = std::move(builder);
}

bool Resources::HasTemplate(const std::string& path) { return State().templates.count(path) > 0; }

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  auto& t = State().templates;
  auto it = t.find(path);
  if (it == t.end()) {
    Log::Error("Resources: no template \"" + path + "\"");
    return nullptr;
  }
  // Registering the same path again from inside the builder assigns over the stored function, so
  // the one that runs has to be a copy.
  TemplateBuilder builder = it->second;  // a builder may register more templates
  BuildScope scope;
  return builder(parent);
}

bool Resources::IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  // Whole segments are compared, so "a..b/c" passes, while "a/../b" is refused even though it
  // would stay inside the root.
  for (const auto& part : Split(path, '/'))
    if (part == "..") return false;
  return true;
}

const std::vector<std::string>& Resources::AssetRoots() {
  ResourceState& s = State();
  if (!s.rootsSet) {
    s.rootsSet = true;
    const char* env = std::getenv("AERO_ASSETS_DIR");
#ifdef AERO_ASSET_DIRS
    s.roots = Split(env && *env ? env : AERO_ASSET_DIRS, ':');
#else
    s.roots = Split(env ? env : "assets", ':');
#endif
  }
  return s.roots;
}

void Resources::SetAssetRoots(std::vector<std::string> roots) {
  State().roots = std::move(roots);
  State().rootsSet = true;
}

void Resources::SetOverrideHook(OverrideHook hook) { State().hook = std::move(hook); }

std::optional<std::string> Resources::FindFile(const std::string& path,
                                               std::initializer_list<const char*> extensions) {
  if (!IsSafeRelativePath(path)) {
    Log::Error("Resources: refusing the path \"" + path + "\"");
    return std::nullopt;
  }
  ResourceState& s = State();
  std::vector<std::string> names;
  for (const char* ext : extensions) names.push_back(path + ext);
  if (extensions.size() == 0) names.push_back(path);
  // A hook's answer counts when it names an existing file; otherwise the search falls through to
  // the asset roots.
  if (s.hook)
    for (const auto& n : names)
      if (auto p = s.hook(n, false); p && IsFile(*p)) return p;
  // Root order outranks extension order: with {".json", ".txt"}, a Config.txt in the first root
  // wins over a Config.json in the second.
  for (const auto& root : AssetRoots())
    for (const auto& n : names) {
      std::string full = root + "/Resources/" + n;
      if (IsFile(full)) return full;
    }
  return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const std::string& filesystemPath) {
  return platform::ReadFile(filesystemPath);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  // The bare path comes last, so "Config.json" is tried as "Config.json.json" and with the other
  // endings before its own name.
  auto file = FindFile(path, {".json", ".txt", ".bytes", ""});
  if (!file) return std::nullopt;
  auto text = ReadFile(*file);
  if (!text) Log::Error("Resources: cannot read " + *file);
  return text;
}

std::optional<std::string> Resources::FindStreamingAsset(const std::string& relativePath) {
  if (!IsSafeRelativePath(relativePath)) {
    Log::Error("StreamingAssets: refusing the path \"" + relativePath + "\"");
    return std::nullopt;
  }
  ResourceState& s = State();
  if (s.hook)
    if (auto p = s.hook(relativePath, true); p && IsFile(*p)) return p;
  for (const auto& root : AssetRoots()) {
    std::string full = root + "/StreamingAssets/" + relativePath;
    if (IsFile(full)) return full;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::ReadStreamingAsset(const std::string& relativePath) {
  auto file = FindStreamingAsset(relativePath);
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

}  // namespace engine
