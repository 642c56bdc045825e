/*
 * Hands one registry to each widget group's register function in turn; a new group needs a
 * declaration here and a call in RegisterWidgets.
 */
#include "game/widgets/registration.h"

#include "engine/registry.h"

namespace game {

// Defined beside what they register.
void RegisterAlphaBg(engine::Registry& r);
void RegisterCommonTip(engine::Registry& r);
void RegisterFocusRing(engine::Registry& r);
void RegisterSceneDialogTemplates(engine::Registry& r);
void RegisterWaitTip(engine::Registry& r);

void RegisterWidgets(engine::Registry& r) {
  RegisterAlphaBg(r);
  RegisterCommonTip(r);
  RegisterFocusRing(r);
  RegisterSceneDialogTemplates(r);
  RegisterWaitTip(r);
}

}  // namespace game
