/*
 * Passes one registry through a list of registration functions for the screens, dialogs and
 * templates. They are declared here by hand rather than through headers, so a signature that no
 * longer matches shows up only when linking. A new one needs both a declaration and a call in
 * RegisterScreens.
 */
#include "game/screens/registration.h"

#include "engine/registry.h"

namespace game {

// Defined beside what they register.
void RegisterBaseUi(engine::Registry& r);
void RegisterCareerDialog(engine::Registry& r);
void RegisterFieldTemplates(engine::Registry& r);
void RegisterFirstSceneController(engine::Registry& r);
void RegisterFreeUpgrade(engine::Registry& r);
void RegisterGiftBoxDialog(engine::Registry& r);
void RegisterLevelUpBonusView(engine::Registry& r);
void RegisterMergePlane(engine::Registry& r);
void RegisterOfflineEarning(engine::Registry& r);
void RegisterSettingsPage(engine::Registry& r);
void RegisterShopDialog(engine::Registry& r);
void RegisterShopRuby(engine::Registry& r);
void RegisterSpeedX2Dialog(engine::Registry& r);

void RegisterScreens(engine::Registry& r) {
  RegisterBaseUi(r);
  RegisterCareerDialog(r);
  RegisterFieldTemplates(r);
  RegisterFirstSceneController(r);
  RegisterFreeUpgrade(r);
  RegisterGiftBoxDialog(r);
  RegisterLevelUpBonusView(r);
  RegisterMergePlane(r);
  RegisterOfflineEarning(r);
  // Leaves `r` untouched: its page is added through RegisterCareerTab.
  RegisterSettingsPage(r);
  RegisterShopDialog(r);
  RegisterShopRuby(r);
  RegisterSpeedX2Dialog(r);
}

}  // namespace game
