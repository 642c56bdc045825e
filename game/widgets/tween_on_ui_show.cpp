/*
 * Resets each tween before playing it, because PlayForward alone keeps the factor already reached.
 */
#include "game/widgets/tween_on_ui_show.h"

#include "game/widgets/tweener_base.h"

namespace game {

void TweenOnUIShow::OnUIShow(const UIArgs& args) {
  for (TweenerBase* tween : gameObject()->GetComponents<TweenerBase>()) {
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

}  // namespace game
