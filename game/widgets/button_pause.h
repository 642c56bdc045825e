// The pause button: click sound, then a new pause dialog in place of the current one.
#pragma once

#include <string>

#include "game/widgets/my_button.h"

namespace game {

class ButtonPause : public MyButton {
 public:
  void OnButtonClick() override;
  std::string TypeName() const override { return "ButtonPause"; }
};

}  // namespace game
