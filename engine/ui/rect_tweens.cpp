/*
 * Animates a RectTransform by handing Tweens::To a getter and a setter. Values go through the
 * RectTransform's own setters, so local position and size notifications keep up on each step.
 */
#include "engine/ui/rect_tweens.h"

#include "engine/ui/rect_transform.h"

namespace engine {

Tween DOAnchorPos(RectTransform* rt, Vec2 to, float duration) {
  return Tweens::To<Vec2>(rt, [rt] { return rt->anchoredPosition(); }, [rt](Vec2 v) { rt->SetAnchoredPosition(v); },
                          to, duration);
}

Tween DOAnchorPosX(RectTransform* rt, float to, float duration) {
  // The setter reads the current y at each step, so an X and a Y tween can run together without
  // undoing each other.
  return Tweens::To<float>(
      rt, [rt] { return rt->anchoredPosition().x; },
      [rt](float x) { rt->SetAnchoredPosition({x, rt->anchoredPosition().y}); }, to, duration);
}

Tween DOAnchorPosY(RectTransform* rt, float to, float duration) {
  return Tweens::To<float>(
      rt, [rt] { return rt->anchoredPosition().y; },
      [rt](float y) { rt->SetAnchoredPosition({rt->anchoredPosition().x, y}); }, to, duration);
}

Tween DOSizeDelta(RectTransform* rt, Vec2 to, float duration) {
  return Tweens::To<Vec2>(rt, [rt] { return rt->sizeDelta(); }, [rt](Vec2 v) { rt->SetSizeDelta(v); }, to, duration);
}

}  // namespace engine
