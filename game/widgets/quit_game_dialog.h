// "Quit the game?": yes quits the application.
#pragma once

#include <string>

#include "game/widgets/yes_no_dialog.h"

namespace game {

class QuitGameDialog : public YesNoDialog {
 public:
  std::string TypeName() const override { return "QuitGameDialog"; }

 protected:
  void Start() override;
};

}  // namespace game
