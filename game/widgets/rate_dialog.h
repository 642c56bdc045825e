// "Enjoying the game? Rate it": yes opens the game's store page and remembers that the player rated.
#pragma once

#include <string>

#include "game/widgets/yes_no_dialog.h"

namespace game {

class RateDialog : public YesNoDialog {
 public:
  // The preference entry (int 1) set once the player went to rate the game.
  static constexpr const char* kRatedKey = "rated_game";

  void OnYesClick() override;
  std::string TypeName() const override { return "RateDialog"; }

  // Opens the store page for rating and records it (the rate button does the same).
  static void OpenStorePage();
};

}  // namespace game
