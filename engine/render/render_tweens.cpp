/*
 * Builds tweens that read and write a sprite's colour through lambdas holding a raw pointer, which
 * doesn't keep the sprite alive.
 */
#include "engine/render/render_tweens.h"

#include "engine/render/sprite_renderer.h"

namespace engine {

// Writes alpha alone, so changes made to the other channels meanwhile survive.
Tween DOFade(SpriteRenderer* s, float alpha, float duration) {
  return Tweens::To<float>(s, [s] { return s->color.a; }, [s](float a) { s->color.a = a; }, alpha, duration);
}

Tween DOColor(SpriteRenderer* s, Color to, float duration) {
  return Tweens::To<Color>(s, [s] { return s->color; }, [s](Color c) { s->color = c; }, to, duration);
}

}  // namespace engine
