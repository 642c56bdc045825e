/*
 * Adds opening the store page to the base dialog's yes handling; a page that fails to open is
 * logged, and the rated entry is written either way.
 */
#include "game/widgets/rate_dialog.h"

#include "engine/device.h"
#include "engine/log.h"
#include "game/core/game_config.h"
#include "game/core/pref_store.h"

namespace game {

void RateDialog::OnYesClick() {
  YesNoDialog::OnYesClick();
  OpenStorePage();
}

void RateDialog::OpenStorePage() {
  const std::string& id = ConfigController::Config().androidPackageID;
  if (!engine::Device::OpenURL("market://details?id=" + id)) engine::Log::Warning("RateDialog: the store page did not open");
  PrefStore::SetInt(kRatedKey, 1);
}

}  // namespace game
