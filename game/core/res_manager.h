// The patched-resource lookup behind UResources: downloaded patch files in <data dir>/Update/ replace
// packaged resources and streaming assets of the same name, for every loader of the game (the engine's
// resource layer asks this lookup first).
//
// - A resource path "zht/UIPrefabText" is looked up as the downloaded file "zht_!_UIPrefabText"; that
//   file is a bundle (platform/bundle.h) and the entry named like the path's last component with the
//   extension the loader asks for ("UIPrefabText.json") replaces the packaged file. A bundle is
//   unpacked once into <data dir>/PatchCache/<name>/ so that files that belong together (an atlas's
//   index and image) lie side by side for the loaders.
// - A streaming asset "Config.json" is looked up as the downloaded plain file "Config" (the path
//   without its extension, "/" written as "_!_"); a file that is a bundle never serves as one.
//
// Only the files the installed index lists, and only while they match its digests, serve
// (patch_index.h). The directory is listed when the lookup starts and again after every patch
// installation (RefreshFiles). Loaded texts are cached by path; after every scene load the cache is emptied one
// frame later.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/object.h"

namespace engine {
class Scene;
}

namespace game {

class ResManager : public engine::Component {
 public:
  static constexpr const char* kSeparator = "_!_";

  // The lookup, made on first use on a persistent object "ResManager(AUTO)".
  static ResManager* Ins();
  static ResManager* Current() { return ins_; }

  // Connects the engine's resource layer to the download directory (once per process).
  static void InstallLookup();
  // Lists the download directory again and forgets unpacked bundles.
  static void RefreshFiles();
  // The downloaded file of that name (a full path), or nothing.
  static std::optional<std::string> DownloadedFile(const std::string& name);
  // "a/b/c" -> "a_!_b_!_c".
  static std::string PatchName(const std::string& path);
  // Splits a file name at the first dot of its last component: "UI.atlas.json" -> {"UI", ".atlas.json"}.
  static std::pair<std::string, std::string> SplitExtension(const std::string& fileName);

  // The filesystem file that serves a resource file name ("en/UIPrefabText.json") or a streaming
  // asset ("Config.json") from the downloads, or nothing.
  static std::optional<std::string> ResolveResource(const std::string& fileName);
  static std::optional<std::string> ResolveStreaming(const std::string& relativePath);

  // A text resource through the cache: a downloaded bundle first, then the packaged file.
  std::optional<std::string> LoadText(const std::string& path);
  void ClearCaches() { textCache_.clear(); }
  size_t cachedCount() const { return textCache_.size(); }

  std::string TypeName() const override { return "ResManager"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline ResManager* ins_ = nullptr;
  std::unordered_map<std::string, std::optional<std::string>> textCache_;
  uint64_t lastLoad_ = 0;  // SceneManager::LoadCount() when last seen
  int clearInFrames_ = -1;
};

}  // namespace game
