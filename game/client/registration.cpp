/*
 * Passes one registry on to the registration functions of the client's interface parts; a new part
 * needs a declaration and a call here.
 */
#include "game/client/registration.h"

#include "engine/registry.h"

namespace game {

// Defined beside what they register.
void RegisterPatchProgress(engine::Registry& r);
void RegisterQrCodeDialog(engine::Registry& r);
void RegisterZephraUi(engine::Registry& r);

void RegisterClient(engine::Registry& r) {
  RegisterPatchProgress(r);
  RegisterQrCodeDialog(r);
  RegisterZephraUi(r);
}

}  // namespace game
