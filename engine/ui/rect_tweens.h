// Tweens of a RectTransform's anchored position and size.
#pragma once

#include "engine/math.h"
#include "engine/tween/tween.h"

namespace engine {

class RectTransform;

Tween DOAnchorPos(RectTransform* rt, Vec2 to, float duration);
Tween DOAnchorPosX(RectTransform* rt, float to, float duration);
Tween DOAnchorPosY(RectTransform* rt, float to, float duration);
Tween DOSizeDelta(RectTransform* rt, Vec2 to, float duration);

}  // namespace engine
