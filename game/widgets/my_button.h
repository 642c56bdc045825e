// The base of the scene's buttons: a click plays the button sound, then whatever a derived button adds.
#pragma once

#include <string>

#include "engine/object.h"

namespace engine {
class Button;
}

namespace game {

// Plays the button click (the first clip of the button sound group, volume 1).
void PlayButtonClick();

class MyButton : public engine::Component {
 public:
  engine::Button* button = nullptr;  // the button on the same object

  virtual void OnButtonClick();
  std::string TypeName() const override { return "MyButton"; }

 protected:
  void Start() override;
};

}  // namespace game
