/*
 * Connects the two answer buttons, looked up by path under the dialog, to overridable click
 * handlers; a button that is not found is skipped.
 */
#include "game/widgets/yes_no_dialog.h"

#include "engine/ui/button.h"
#include "game/widgets/my_button.h"

namespace game {

void YesNoDialog::Start() {
  Dialog::Start();
  // The listeners test this reference, so a click arriving after the dialog is gone does nothing.
  engine::Ref<YesNoDialog> self(this);
  if (engine::Transform* yes = transform()->Find("Panel/YesButton"))
    if (auto* b = yes->gameObject()->GetComponent<engine::Button>()) b->onClick.AddListener([self] {
        if (self) self->OnYesClick();
      });
  if (engine::Transform* no = transform()->Find("Panel/NoButton"))
    if (auto* b = no->gameObject()->GetComponent<engine::Button>()) b->onClick.AddListener([self] {
        if (self) self->OnNoClick();
      });
}

void YesNoDialog::OnYesClick() {
  // Runs while the dialog is still open.
  if (onYesClick) onYesClick();
  PlayButtonClick();
  Close();
}

void YesNoDialog::OnNoClick() {
  if (onNoClick) onNoClick();
  PlayButtonClick();
  Close();
}

}  // namespace game
