/*
 * Maps a path requested from the engine's resource layer to the patch file that serves in its
 * place. InstallLookup hooks in the static Resolve functions, which share one process-wide
 * listing, built on first use and rebuilt by RefreshFiles. Resource paths lead to bundles,
 * unpacked on demand, and streaming paths to plain files; an empty result means that no patch file
 * serves. The component itself holds the text cache and clears it after scene loads.
 */
#include "game/core/res_manager.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "game/core/patch_index.h"
#include "game/core/u_resources.h"
#include "platform/bundle.h"

namespace game {

namespace fs = std::filesystem;

namespace {

struct PatchFiles {
  bool listed = false;
  std::string dir;                                         // the download directory listed
  std::map<std::string, std::string> files;                // name -> full path
  std::map<std::string, std::optional<std::string>> unpacked;  // bundle name -> unpack folder (none: bad)
};

PatchFiles& Files() {
  // Never deleted, so a lookup made while the process exits still finds it.
  static PatchFiles* f = new PatchFiles();
  return *f;
}

std::string CacheRoot() {
  if (!engine::Device::IsInitialized()) return {};
  return engine::Device::DataDir() + "/PatchCache";
}

void List(PatchFiles& f) {
  // Set before the early returns, so a directory without a readable index also counts as listed
  // and is not read again on each lookup.
  f.listed = true;
  f.files.clear();
  f.unpacked.clear();
  f.dir = UResources::PatchDirectory();
  std::error_code ec;
  // Unpacked folders are made again on demand; removing them here drops those of patches no longer
  // installed. A path that ResolveResource returned earlier may stop existing at this point.
  if (std::string cache = CacheRoot(); !cache.empty()) fs::remove_all(cache, ec);
  if (f.dir.empty()) return;
  // Only the whole files of the installed set serve: not a file the index does not list (left over,
  // or of a set whose installation was cut off), nor a damaged one.
  PatchIndex index;
  if (InstalledPatches::ReadIndex(f.dir, index) != InstalledPatches::IndexState::Read) return;
  for (const std::string& name : InstalledPatches::WholeFiles(f.dir, index)) f.files[name] = f.dir + "/" + name;
}

PatchFiles& Listed() {
  PatchFiles& f = Files();
  // A data directory chosen after the first listing (tests) is listed afresh.
  if (!f.listed || f.dir != UResources::PatchDirectory()) List(f);
  return f;
}

// The folder holding the bundle's entries, unpacked on first use.
std::optional<std::string> Unpacked(PatchFiles& f, const std::string& name, const std::string& file) {
  if (auto it = f.unpacked.find(name); it != f.unpacked.end()) return it->second;
  // The slot starts as nothing and is filled only at the very end, so each failure below is
  // remembered and the file is not tried again until the next listing.
  std::optional<std::string>& slot = f.unpacked[name];
  auto bytes = engine::Resources::ReadFile(file);
  if (!bytes || !platform::Bundle::LooksLikeBundle(*bytes)) return slot;  // a plain file: not a resource
  std::string error;
  auto bundle = platform::Bundle::Read(*bytes, &error);
  if (!bundle) {
    engine::Log::Error("ResManager: the patch file " + name + " is not a valid bundle (" + error + ")");
    return slot;
  }
  std::string dir = CacheRoot() + "/" + name;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) {
    engine::Log::Error("ResManager: cannot unpack " + name + ": " + ec.message());
    return slot;
  }
  for (const auto& [entry, data] : bundle->entries) {
    std::ofstream out(dir + "/" + entry, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) {
      engine::Log::Error("ResManager: cannot unpack " + name + "/" + entry);
      return slot;
    }
  }
  slot = dir;
  return slot;
}

}  // namespace

ResManager* ResManager::Ins() {
  // A component that is dead or being destroyed is replaced; Awake puts the new one in ins_.
  if (ins_ && ins_->IsAlive() && !ins_->IsDestroying()) return ins_;
  engine::GameObject* go = engine::GameObject::Create("ResManager(AUTO)");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<ResManager>();
}

void ResManager::Awake() {
  ins_ = this;
  RefreshFiles();
  lastLoad_ = engine::SceneManager::LoadCount();
}

void ResManager::OnDestroy() {
  // A newer instance may already hold ins_, and the end of the older one must not clear it.
  if (ins_ == this) ins_ = nullptr;
}

// A load seen in frame N sets clearInFrames_ to 1 and returns; frame N+1 counts it down to 0,
// clears the cache and sets -1, which means idle. Another load seen in frame N+1 starts the count
// again.
void ResManager::Update() {
  uint64_t loads = engine::SceneManager::LoadCount();
  if (loads != lastLoad_) {
    lastLoad_ = loads;
    clearInFrames_ = 1;  // the frame after the load
    return;
  }
  if (clearInFrames_ > 0) --clearInFrames_;
  if (clearInFrames_ == 0) {
    ClearCaches();
    clearInFrames_ = -1;
  }
}

void ResManager::InstallLookup() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::Resources::SetOverrideHook([](const std::string& path, bool streaming) {
      return streaming ? ResolveStreaming(path) : ResolveResource(path);
    });
  });
}

void ResManager::RefreshFiles() { List(Files()); }

std::optional<std::string> ResManager::DownloadedFile(const std::string& name) {
  PatchFiles& f = Listed();
  auto it = f.files.find(name);
  if (it == f.files.end()) return std::nullopt;
  return it->second;
}

std::string ResManager::PatchName(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '/') out += kSeparator;
    else out += c;
  }
  return out;
}

std::pair<std::string, std::string> ResManager::SplitExtension(const std::string& fileName) {
  size_t slash = fileName.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  // The search starts after the last slash, so a dot in a folder name does not count:
  // "v1.2/UI.json" gives {"v1.2/UI", ".json"}. A leading dot, as in ".index", starts no extension.
  size_t dot = fileName.find('.', start);
  if (dot == std::string::npos || dot == start) return {fileName, ""};
  return {fileName.substr(0, dot), fileName.substr(dot)};
}

std::optional<std::string> ResManager::ResolveResource(const std::string& fileName) {
  auto [path, ext] = SplitExtension(fileName);
  // The key resources stay the package's: a replaced key would make the stored encrypted
  // preferences and the patch index unreadable.
  if (path == "AESKey" || path == "DESKey") return std::nullopt;
  // For "en/UIPrefabText.json", `name` is "en_!_UIPrefabText" and `entry` ends in
  // "en_!_UIPrefabText/UIPrefabText.json".
  std::string name = PatchName(path);
  PatchFiles& f = Listed();
  auto it = f.files.find(name);
  if (it == f.files.end()) return std::nullopt;
  auto dir = Unpacked(f, name, it->second);
  if (!dir) return std::nullopt;
  size_t slash = fileName.rfind('/');
  std::string entry = dir.value() + "/" + (slash == std::string::npos ? fileName : fileName.substr(slash + 1));
  std::error_code ec;
  // A bundle need not hold the extension asked for; nothing is returned then.
  if (!fs::is_regular_file(entry, ec)) return std::nullopt;
  return entry;
}

std::optional<std::string> ResManager::ResolveStreaming(const std::string& relativePath) {
  std::string name = PatchName(SplitExtension(relativePath).first);
  auto file = DownloadedFile(name);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  char head[8] = {};
  in.read(head, sizeof head);
  // gcount limits the test to the bytes really read, so a file shorter than 8 bytes is not judged
  // by the zeros that fill up `head`.
  if (platform::Bundle::LooksLikeBundle(std::string_view(head, static_cast<size_t>(in.gcount())))) return std::nullopt;
  return file;
}

std::optional<std::string> ResManager::LoadText(const std::string& path) {
  if (auto it = textCache_.find(path); it != textCache_.end()) return it->second;
  auto text = engine::Resources::LoadText(path);
  // A text that was not found is cached too, so asking again does not search again until the cache
  // is cleared.
  textCache_[path] = text;
  return text;
}

}  // namespace game
