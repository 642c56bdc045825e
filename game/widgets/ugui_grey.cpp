/*
 * Switches graphics between their normal and grey look. Images use a render flag, which leaves
 * their colour alone, while other graphics have their colour overwritten.
 */
#include "game/widgets/ugui_grey.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

engine::Color UGUIGrey::GreyOf(engine::Color c) {
  // The weights add up to 1, so white stays white, while pure red becomes a grey of 0.299.
  float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {y, y, y, c.a};
}

void UGUIGrey::SetGreyMaterail(engine::Graphic* graphic, bool grey, engine::Color originColor) {
  if (!graphic) return;
  if (auto* image = dynamic_cast<engine::Image*>(graphic)) {
    image->SetGrey(grey);
  } else {
    // Computed from `originColor` and not from the current colour, so repeated calls give the same
    // result.
    graphic->color = grey ? GreyOf(originColor) : originColor;
  }
}

bool UGUIGrey::IsGrey(const engine::Graphic* graphic) {
  auto* image = dynamic_cast<const engine::Image*>(graphic);
  return image && image->grey;
}

void UGUIGrey::SetBtnDisableGrey(engine::Button* button, bool enable, engine::Color labelColor) {
  if (!button) return;
  button->SetInteractable(enable);
  for (engine::Graphic* g : button->gameObject()->GetComponentsInChildren<engine::Graphic>(true)) {
    if (dynamic_cast<engine::Text*>(g)) g->color = enable ? labelColor : GreyOf(labelColor);
    else SetGreyMaterail(g, !enable);
  }
}

}  // namespace game
