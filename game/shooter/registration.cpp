#include "game/shooter/registration.h"

#include "engine/registry.h"

namespace game {

// Defined beside what they register.
void RegisterArcadeTab(engine::Registry& r);
void RegisterShooterScene(engine::Registry& r);

void RegisterShooter(engine::Registry& r) {
  RegisterArcadeTab(r);
  RegisterShooterScene(r);
}

}  // namespace game
