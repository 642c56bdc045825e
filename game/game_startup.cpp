#include "game/game_startup.h"

#include "engine/registry.h"
#include "game/client/desktop_services.h"
#include "game/client/registration.h"
#include "game/client/update_manager.h"
#include "game/core/client_config.h"
#include "game/core/res_manager.h"
#include "game/screens/registration.h"
#include "game/shooter/registration.h"
#include "game/widgets/atlas.h"
#include "game/widgets/registration.h"

namespace game {

void RegisterGame(engine::Registry& r) {
  RegisterWidgets(r);
  RegisterClient(r);
  RegisterScreens(r);
  RegisterShooter(r);
}

void StartGameServices() {
  // Atlases the renderer binds late are answered from the language-aware loader.
  AtlasLoader::Init();
  // Every loader looks at the downloaded patches first.
  ResManager::InstallLookup();
  // Patches of an earlier package go before any text or picture is read from them.
  UpdateManager::DropPatchesOfAnotherPackage(ClientConfig::PackagedVersionCode());
  // The desktop's native plug-in, its overlays and the analytics file.
  DesktopServices::Install();
}

}  // namespace game
