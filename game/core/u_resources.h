// Resource loading that prefers downloaded patch files: the game's front of the engine's resources
// and of the patched-resource lookup (ResManager, res_manager.h), which the engine's loaders (atlases,
// images, sounds, fonts) consult as well.
#pragma once

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// A finished streaming-asset request: `error` is empty on success.
struct StreamingRequest {
  std::string text;
  std::string error;
};

class UResources {
 public:
  // Templates (dialogs, screens): true when a template is registered under the path.
  static bool HasTemplate(const std::string& path);
  static engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent = nullptr);
  // Text resources (catalogue, text tables): a downloaded patch first, then the packaged file; cached
  // by path while the lookup runs.
  static std::optional<std::string> LoadText(const std::string& path);
  // Streaming assets ("Config.json"): a downloaded plain file named like the path without its
  // extension ("Config") first, then the packaged one; the read is synchronous.
  static StreamingRequest LoadStreamingAsset(const std::string& path);
  // The packaged streaming asset alone, whatever was downloaded.
  static StreamingRequest LoadPackagedStreamingAsset(const std::string& path);
  // The downloaded patch file of that name, or nothing.
  static std::optional<std::string> ReqFile(const std::string& name);
  // The directory downloaded patches live in (<data dir>/Update); empty before the device is ready.
  static std::string PatchDirectory();
};

}  // namespace game
