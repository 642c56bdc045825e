// Fades and colour tweens of sprites.
#pragma once

#include "engine/math.h"
#include "engine/tween/tween.h"

namespace engine {

class SpriteRenderer;

Tween DOFade(SpriteRenderer* s, float alpha, float duration);
Tween DOColor(SpriteRenderer* s, Color to, float duration);

}  // namespace engine
