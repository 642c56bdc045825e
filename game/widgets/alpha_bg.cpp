/*
 * Registers the builder of the dialog backdrop, a filled image whose opacity is animated on show.
 * The builder stores the image and its target opacity on the component, and the show handler fades
 * from zero up to that value.
 */
#include "game/widgets/alpha_bg.h"

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/widgets/dialog_skin.h"

namespace game {
namespace {

engine::GameObject* BuildAlphaBG(engine::Transform* parent) {
  engine::RectTransform* root = skin::Fill("AlphaBG", parent);
  auto* bg = root->gameObject()->AddComponent<AlphaBG>();
  bg->image = root->gameObject()->AddComponent<engine::Image>();
  bg->image->color = skin::kBackdrop;
  bg->alpha = skin::kBackdrop.a;
  return root->gameObject();
}


}  // namespace

void AlphaBG::OnUIShow(const UIArgs& args) {
  if (!image) return;
  engine::Image* img = image;
  // A fade still running from an earlier show would go on writing the same alpha, so it is stopped
  // before the restart from 0.
  engine::Tweens::Kill(img);
  img->color.a = 0;
  engine::Tweens::To<float>(img, [img] { return img->color.a; }, [img](float a) { img->color.a = a; }, alpha, kFadeIn)
      .SetUpdate(true);
}

// What this file adds to the engine: see game/widgets/registration.h.
void RegisterAlphaBg(engine::Registry& r) {
  r.Template("UI/AlphaBG", BuildAlphaBG);
}

}  // namespace game
