// The game's dialog root: every dialog of the game is shown through ModMenu::Ins. It lives on a
// screen-space canvas object named "Canvas" that survives scene loads.
//
// It is also the boot menu: when it starts it installs the font request of the language, starts
// the client host, and once the host is ready checks for hot updates (at most every three hours,
// and again on resume). A patch found is downloaded at once with a progress card on screen; when
// the repeated check passes, the game restarts into the patched files.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "game/client/update_manager.h"
#include "game/widgets/ui_mod.h"

namespace engine {
class Text;
}

namespace game {

class ModMenu : public UIMod<ModMenu>, public UpdateListener {
 public:
  // A check that found nothing to install holds the next one off for this long.
  static constexpr int64_t kPassUpdateSeconds = 10800;

  // When the last update check ended with nothing to install (Unix seconds); 0 at process start and
  // kept across restarts of the game.
  static inline int64_t passUpdateTime = 0;
  // 0: no patch pending; 1: a patch is being downloaded; 2: installed, the game must restart.
  int32_t hasPatch = 0;
  // Shows the version, when the root has one.
  engine::Text* versionLabel = nullptr;
  engine::Ref<engine::GameObject> versionRoot;  // its canvas (the label lives while this does)

  // Makes the root: a persistent canvas object "Canvas" holding the root.
  static ModMenu* Create();

  // The gated update check: nothing offline, nothing within three hours of a passed check.
  void CheckUpdateIfNeed();

  void OnPassUpdate() override;
  void OnFindMainUpdate(const std::string& info) override;
  void OnFindPatchUpdate(const std::string& info, float size) override;
  void OnPatchDownloadProgress(const std::string& patchName, float currentProgress, int32_t currentPatch,
                               int32_t totalPatch) override;
  void OnPatchDownloadFail(const std::string& error) override;
  void OnPatchDownloadFinish() override;
  void OnVerifyStart() override {}
  void OnVerifyFail() override {}
  void OnVerifySuccess() override {}
  void OnError(const std::string& error) override;

  std::string TypeName() const override { return "ModMenu"; }

 protected:
  void Awake() override;
  void Start() override;
  // The root's own tear-down, then the loaded text tables are let go.
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  // The version shows with the game's screens, not in the arcade mode (which has no dialog stack).
  void LateUpdate() override;

 private:
  int32_t loggedPatch_ = 0;  // the file "Updating..." was last logged for
  bool downloadFailed_ = false;  // a patch download failed: the next resume checks again
};

}  // namespace game
