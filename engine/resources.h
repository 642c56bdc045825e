// Resources by path: code-built templates registered under their resource path ("UI/ShopDialog"),
// files under the asset roots' Resources/ folders (text, atlases, audio), and streaming assets under
// StreamingAssets/. Downloaded patch files override both through a hook the update manager installs.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Resources {
 public:
  // A template builds its object tree under `parent` (or as a root) and returns the tree's root.
  using TemplateBuilder = std::function<GameObject*(Transform* parent)>;
  // Maps a resource path (streaming = false) or a streaming-asset path (streaming = true) to the
  // filesystem path of a downloaded replacement, or nothing.
  using OverrideHook = std::function<std::optional<std::string>(const std::string& path, bool streaming)>;

  static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
  static bool HasTemplate(const std::string& path);
  // Builds an instance of the template inside a build scope (Awake runs when the tree is complete).
  // Unknown paths are logged and give nullptr.
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

  // The file for a resource path without extension, trying each extension in order ("Config" with
  // {".json", ".txt"}): a patch override first, then each asset root's Resources/ folder.
  static std::optional<std::string> FindFile(const std::string& path, std::initializer_list<const char*> extensions);
  // The contents of a text resource (".json", ".txt", ".bytes", or the path as given).
  static std::optional<std::string> LoadText(const std::string& path);
  static bool Exists(const std::string& path) { return LoadText(path).has_value(); }

  // Streaming assets: a relative path under StreamingAssets/ ("Config.json", "language.txt").
  static std::optional<std::string> FindStreamingAsset(const std::string& relativePath);
  static std::optional<std::string> ReadStreamingAsset(const std::string& relativePath);

  static void SetOverrideHook(OverrideHook hook);
  // Asset roots, each holding Resources/ and StreamingAssets/. Default: $AERO_ASSETS_DIR
  // (colon-separated) when set, else the build's generated assets and then the source assets.
  static const std::vector<std::string>& AssetRoots();
  static void SetAssetRoots(std::vector<std::string> roots);

  // False for paths that could leave the asset roots (absolute, "..", backslashes, NUL).
  static bool IsSafeRelativePath(const std::string& path);
  static std::optional<std::string> ReadFile(const std::string& filesystemPath);
};


// A template held by a component ("the plane template"): instantiating it builds a new tree.
struct Prefab {
  std::string path;
  GameObject* Instantiate(Transform* parent = nullptr) const { return Resources::Instantiate(path, parent); }
  explicit operator bool() const { return !path.empty() && Resources::HasTemplate(path); }
};

}  // namespace engine
