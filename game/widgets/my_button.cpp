/*
 * Plays the default click sound whenever the button on the same object is clicked.
 */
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
  // The listener checks this reference, so a click after the component's destruction does nothing.
  engine::Ref<MyButton> self(this);
  button->onClick.AddListener([self] {
    if (self) self->OnButtonClick();
  });
}

void MyButton::OnButtonClick() { PlayButtonClick(); }

}  // namespace game
