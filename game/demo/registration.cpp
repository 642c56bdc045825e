/*
 * Gathers the demo scenes' registration functions behind one call.
 */
#include "game/demo/registration.h"

#include "engine/registry.h"

namespace game {

// Defined beside what they register.
void RegisterDialogDemoScene(engine::Registry& r);
void RegisterFeatureDemoScene(engine::Registry& r);
void RegisterGalleryScene(engine::Registry& r);
void RegisterShooterDemoScene(engine::Registry& r);
void RegisterShopDemoScene(engine::Registry& r);

// A new demo needs both a declaration above and a call here, or its scenes stay out of the
// registry.
void RegisterDemos(engine::Registry& r) {
  RegisterDialogDemoScene(r);
  RegisterFeatureDemoScene(r);
  RegisterGalleryScene(r);
  RegisterShooterDemoScene(r);
  RegisterShopDemoScene(r);
}

}  // namespace game
