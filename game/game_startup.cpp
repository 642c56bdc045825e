#include "game/game_startup.h"

#include "game/client/desktop_services.h"
#include "game/client/res_manager.h"
#include "game/ui/atlas.h"

namespace game {

void StartGameServices() {
  // Atlases the renderer binds late are answered from the language-aware loader.
  AtlasLoader::Init();
  // Every loader looks at the downloaded patches first.
  ResManager::InstallLookup();
  // The desktop's native plug-in, its overlays and the analytics file.
  DesktopServices::Install();
}

}  // namespace game
