/*
 * Each tween reads and writes its target through lambdas holding the raw pointer; DOColor writes
 * the whole colour including alpha, so running it alongside a graphic's DOFade makes both write
 * color.a.
 */
#include "engine/ui/graphic_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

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
