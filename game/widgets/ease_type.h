// The ease types of the widget tweens, in their stored order (layouts keep the integer).
#pragma once

#include <cstdint>

namespace game {

enum class EaseType : int32_t {
  easeInQuad, easeOutQuad, easeInOutQuad,
  easeInCubic, easeOutCubic, easeInOutCubic,
  easeInQuart, easeOutQuart, easeInOutQuart,
  easeInQuint, easeOutQuint, easeInOutQuint,
  easeInSine, easeOutSine, easeInOutSine,
  easeInExpo, easeOutExpo, easeInOutExpo,
  easeInCirc, easeOutCirc, easeInOutCirc,
  linear,  // 21
  spring,
  easeInBounce, easeOutBounce, easeInOutBounce,
  easeInBack, easeOutBack, easeInOutBack,
  easeInElastic, easeOutElastic, easeInOutElastic,
  punch,
};

constexpr int kEaseTypeCount = 33;

// The eased share of the way at `t` (0..1): 0 at the start and 1 at the end (punch returns to 0).
float Ease(EaseType type, float t);

// Which end of the curve the ease shapes: -1 in, 1 out, 0 in-out or neither.
int EaseSide(EaseType type);

}  // namespace game
