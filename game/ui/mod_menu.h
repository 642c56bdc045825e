// The game's dialog root: every dialog of the game is shown through ModMenu::Ins. It lives on a
// screen-space canvas object named "Canvas" that survives scene loads.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "game/ui/ui_mod.h"

namespace engine {
class Text;
}

namespace game {

class ModMenu : public UIMod<ModMenu> {
 public:
  // When the last update check ended with nothing to install (Unix seconds); 0 at process start and
  // kept across restarts of the game.
  static inline int64_t passUpdateTime = 0;
  // 0: no patch pending; 1: a patch is being downloaded; 2: installed, the game must restart.
  int32_t hasPatch = 0;
  // Shows the version, when the root has one.
  engine::Text* versionLabel = nullptr;

  // Makes the root: a persistent canvas object "Canvas" holding the root.
  static ModMenu* Create();

  std::string TypeName() const override { return "ModMenu"; }

 protected:
  void Awake() override;
  // The root's own tear-down, then the loaded text tables are let go.
  void OnDestroy() override;
};

}  // namespace game
