#include "game/widgets/menu_back_btn.h"

#include "engine/input/input.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "game/widgets/ui_mod.h"

namespace game {

void MenuBackBtn::Start() {
  if (auto* button = GetComponent<engine::Button>()) {
    engine::Ref<MenuBackBtn> self(this);
    listener_ = button->onClick.AddListener([self] {
      if (self) self->Close();
    });
  }
}

// One release of the back key closes one dialog: only the button of the newest group answers, and
// only once a frame, however many dialogs with a back button are open.
void MenuBackBtn::Update() {
  if (dontRespondToEscapeKey || !engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  if (!UIMod<>::Main() || !OnTopOfStack()) return;
  if (escapeRoot_.get() == UIMod<>::Main() && escapeFrame_ == engine::Time::frameCount()) return;
  escapeRoot_ = engine::Ref(UIMod<>::Main());
  escapeFrame_ = engine::Time::frameCount();
  Close();
}

bool MenuBackBtn::OnTopOfStack() const {
  if (!UIMod<>::Main()) return false;
  UIGroupPtr owner = UIMod<>::Main()->GroupOf(gameObject());
  return !owner || owner == UIMod<>::Main()->TopGroup();
}

void MenuBackBtn::Close() {
  if (UIMod<>::Main()) UIMod<>::Main()->Back(destroy);
}

}  // namespace game
