#include "game/ui/menu_back_btn.h"

#include "engine/input/input.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "game/ui/mod_menu.h"

namespace game {

void MenuBackBtn::Start() {
  if (auto* button = GetComponent<engine::Button>()) Keep(button->onClick.Connect([this] { Close(); }));
}

// One release of the back key closes one dialog: only the button of the newest group answers, and
// only once a frame, however many dialogs with a back button are open.
void MenuBackBtn::Update() {
  if (dontRespondToEscapeKey || !engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  if (!ModMenu::Ins || !OnTopOfStack()) return;
  if (escapeRoot_.get() == ModMenu::Ins && escapeFrame_ == engine::Time::frameCount()) return;
  escapeRoot_ = engine::Ref(ModMenu::Ins);
  escapeFrame_ = engine::Time::frameCount();
  Close();
}

bool MenuBackBtn::OnTopOfStack() const {
  if (!ModMenu::Ins) return false;
  UIGroupPtr owner = ModMenu::Ins->GroupOf(gameObject());
  return !owner || owner == ModMenu::Ins->TopGroup();
}

void MenuBackBtn::Close() {
  if (ModMenu::Ins) ModMenu::Ins->Back(destroy);
}

}  // namespace game
