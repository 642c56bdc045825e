/*
 * Runs the base click handling, then opens the pause dialog if a DialogController is alive.
 */
#include "game/widgets/button_pause.h"

#include "game/widgets/dialog_controller.h"

namespace game {

void ButtonPause::OnButtonClick() {
  MyButton::OnButtonClick();
  if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

}  // namespace game
