/*
 * Makes quitting the yes action once the base dialog has started.
 */
#include "game/widgets/quit_game_dialog.h"

#include "engine/app.h"

namespace game {

void QuitGameDialog::Start() {
  YesNoDialog::Start();
  onYesClick = [] { engine::App::Quit(); };
}

}  // namespace game
