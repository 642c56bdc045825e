// Fades and colour tweens of UI graphics (images, texts, raw images) and canvas groups.
#pragma once

#include "engine/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Graphic;
class CanvasGroup;

Tween DOFade(Graphic* g, float alpha, float duration);
Tween DOColor(Graphic* g, Color to, float duration);
Tween DOFade(CanvasGroup* group, float alpha, float duration);

}  // namespace engine
