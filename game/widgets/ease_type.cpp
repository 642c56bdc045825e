/*
 * Turns a stored ease number into the engine's curve and tells which end of the curve it shapes.
 * Ease looks the type up in a table, while EaseSide sorts it by name.
 */
#include "game/widgets/ease_type.h"

#include "engine/tween/ease.h"

namespace game {
namespace {

using E = engine::Ease;
// Indexed by the integer of EaseType, so the order must match the enum: linear is 21 and finds
// E::Linear at index 21.
constexpr E kMap[kEaseTypeCount] = {
    E::InQuad,   E::OutQuad,   E::InOutQuad,   E::InCubic,   E::OutCubic,   E::InOutCubic,   E::InQuart,
    E::OutQuart, E::InOutQuart, E::InQuint,    E::OutQuint,  E::InOutQuint, E::InSine,       E::OutSine,
    E::InOutSine, E::InExpo,   E::OutExpo,     E::InOutExpo, E::InCirc,     E::OutCirc,      E::InOutCirc,
    E::Linear,   E::Spring,    E::InBounce,    E::OutBounce, E::InOutBounce, E::InBack,      E::OutBack,
    E::InOutBack, E::InElastic, E::OutElastic, E::InOutElastic, E::Punch,
};

}  // namespace

float Ease(EaseType type, float t) {
  int i = static_cast<int>(type);
  // A number outside the table, such as 33 or -1 from a layout, eases linearly instead of reading
  // past the array.
  if (i < 0 || i >= kEaseTypeCount) return t;
  return engine::EaseValue(kMap[i], t);
}

int EaseSide(EaseType type) {
  switch (type) {
    case EaseType::easeInQuad: case EaseType::easeInCubic: case EaseType::easeInQuart: case EaseType::easeInQuint:
    case EaseType::easeInSine: case EaseType::easeInExpo: case EaseType::easeInCirc: case EaseType::easeInBounce:
    case EaseType::easeInBack: case EaseType::easeInElastic:
      return -1;
    case EaseType::easeOutQuad: case EaseType::easeOutCubic: case EaseType::easeOutQuart: case EaseType::easeOutQuint:
    case EaseType::easeOutSine: case EaseType::easeOutExpo: case EaseType::easeOutCirc: case EaseType::easeOutBounce:
    case EaseType::easeOutBack: case EaseType::easeOutElastic:
      return 1;
    // In-out curves, linear, spring, punch and unknown numbers end here.
    default:
      return 0;
  }
}

}  // namespace game
