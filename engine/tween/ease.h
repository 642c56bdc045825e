// Easing functions: map a tween's progress (0..1) to the share of the way it has moved.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
  Unset,  // the library default (Tweens::defaultEase, OutQuad unless changed)
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Spring,  // overshoots and settles on 1 (the widget tweens' spring)
  Punch,   // a decaying wobble that starts and ends at 0 (the widget tweens' punch)
  Custom,  // a function or AnimationCurve given to SetEase
};

// The eased value of `t` (0..1). `overshoot` is the back ease's overshoot (default 1.70158) or the
// elastic ease's amplitude (default 1); `period` is the elastic period (0: 0.3, in-out 0.45).
// Negative `overshoot` means "default". Unset and Custom read as OutQuad.
float EaseValue(Ease ease, float t, float overshoot = -1, float period = 0);

}  // namespace engine
