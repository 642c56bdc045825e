#include "game/widgets/my_button.h"

#include "engine/ui/button.h"
#include "game/widgets/sound.h"

namespace game {

void PlayButtonClick() {
  if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}

void MyButton::Start() {
  button = GetComponent<engine::Button>();
  if (!button) return;
  Keep(button->onClick.Connect([this] { OnButtonClick(); }));
}

void MyButton::OnButtonClick() { PlayButtonClick(); }

}  // namespace game
