// Fades and colour tweens of sprites, UI graphics (images, texts) and canvas groups.
#pragma once

#include "engine/math.h"
#include "engine/tween/tween.h"

namespace engine {

class SpriteRenderer;
class Graphic;
class CanvasGroup;

Tween DOFade(SpriteRenderer* s, float alpha, float duration);
Tween DOColor(SpriteRenderer* s, Color to, float duration);
// Images, texts and raw images.
Tween DOFade(Graphic* g, float alpha, float duration);
Tween DOColor(Graphic* g, Color to, float duration);
Tween DOFade(CanvasGroup* group, float alpha, float duration);

}  // namespace engine
