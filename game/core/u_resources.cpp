/*
 * Forwards resource requests to the engine or to ResManager, which knows the downloaded files.
 * Failure is reported in the result: an empty optional, or a StreamingRequest whose error is set.
 */
#include "game/core/u_resources.h"

#include <filesystem>

#include "engine/device.h"
#include "engine/resources.h"
#include "game/core/res_manager.h"

namespace game {

bool UResources::HasTemplate(const std::string& path) { return engine::Resources::HasTemplate(path); }

engine::GameObject* UResources::Instantiate(const std::string& path, engine::Transform* parent) {
  return engine::Resources::Instantiate(path, parent);
}

std::optional<std::string> UResources::LoadText(const std::string& path) {
  // Uses the manager only while it is alive and not being destroyed; before and after that, text
  // comes straight from the engine.
  if (ResManager* m = ResManager::Current(); m && m->IsAlive() && !m->IsDestroying()) return m->LoadText(path);
  return engine::Resources::LoadText(path);
}

StreamingRequest UResources::LoadStreamingAsset(const std::string& path) {
  StreamingRequest r;
  if (auto text = engine::Resources::ReadStreamingAsset(path)) r.text = std::move(*text);
  else r.error = "streaming asset not found: " + path;
  return r;
}

StreamingRequest UResources::LoadPackagedStreamingAsset(const std::string& path) {
  StreamingRequest r;
  // Roots are tried in order and the first readable file wins. A rejected path ends in the same
  // "not found" error as a missing file.
  if (engine::Resources::IsSafeRelativePath(path))
    for (const auto& root : engine::Resources::AssetRoots())
      if (auto text = engine::Resources::ReadFile(root + "/StreamingAssets/" + path)) {
        r.text = std::move(*text);
        return r;
      }
  r.error = "streaming asset not found: " + path;
  return r;
}

std::string UResources::PatchDirectory() {
  if (!engine::Device::IsInitialized()) return {};
  return engine::Device::DataDir() + "/Update";
}

std::optional<std::string> UResources::ReqFile(const std::string& name) {
  // Checked first, so a rejected name never reaches the lookup.
  if (!engine::Resources::IsSafeRelativePath(name)) return std::nullopt;
  return ResManager::DownloadedFile(name);
}

}  // namespace game
