/*
 * Builds tweens from a getter, a setter, an end value and a duration. The lambdas keep the raw
 * target pointer, so the target must stay alive for as long as they can be called.
 */
#include "engine/render/render_tweens.h"

#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

// Writes alpha alone and leaves the other channels to other code, whereas DOColor overwrites the
// whole colour, alpha included.
Tween DOFade(SpriteRenderer* s, float alpha, float duration) {
  return Tweens::To<float>(s, [s] { return s->color.a; }, [s](float a) { s->color.a = a; }, alpha, duration);
}

Tween DOColor(SpriteRenderer* s, Color to, float duration) {
  return Tweens::To<Color>(s, [s] { return s->color; }, [s](Color c) { s->color = c; }, to, duration);
}

Tween DOFade(Graphic* g, float alpha, float duration) {
  return Tweens::To<float>(g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration);
}

Tween DOColor(Graphic* g, Color to, float duration) {
  return Tweens::To<Color>(g, [g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration);
}

Tween DOFade(CanvasGroup* group, float alpha, float duration) {
  return Tweens::To<float>(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
                           duration);
}

}  // namespace engine
