/*
 * Connects the panel's button to the virtual click handler when the dialog starts, or leaves it
 * unconnected when either the object or its Button is absent.
 */
#include "game/widgets/ok_dialog.h"

#include "engine/ui/button.h"
#include "game/widgets/my_button.h"

namespace game {

void OkDialog::Start() {
  Dialog::Start();
  engine::Ref<OkDialog> self(this);
  if (engine::Transform* ok = transform()->Find("Panel/OkButton"))
    if (auto* b = ok->gameObject()->GetComponent<engine::Button>()) b->onClick.AddListener([self] {
        // Testing the Ref at click time turns a click into nothing once the Ref is empty.
        if (self) self->OnOkClick();
      });
}

void OkDialog::OnOkClick() {
  PlayButtonClick();
  if (onOkClick) onOkClick();
  PlayButtonClick();
  Close();
}

}  // namespace game
