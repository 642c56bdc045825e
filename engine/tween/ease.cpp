/*
 * Turns a tween's linear progress into eased progress by evaluating one formula per ease.
 * EaseValue clamps the progress, settles the back default and then picks the formula; the elastic
 * and bounce eases lean on two small helpers. Nothing is stored between calls, so the result
 * depends on the arguments alone. The in-out formulas join two halves that meet at 0.5.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;

// Four parabolas of equal curvature, each shift centring t on the low point of its arc. Neighbours
// meet at 1: as t nears 2 / d, the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Amplitude a >= 1 and period p; s is the phase that makes the curve start at the right place.
float ElasticPhase(float& a, float p) {
  // 1 / a would leave asin's range below 1, so the amplitude is raised in the caller's variable
  // too. A quarter period is what the general formula gives for a = 1.
  if (a < 1) {
    a = 1;
    return p / 4;
  }
  return p / (2 * kPi) * std::asin(1 / a);
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
  if (t <= 0) t = 0;
  // Landing on exactly 0 or 1 lets the cases below compare with ==, and keeps the square roots of
  // the circular eases from getting a negative argument.
  if (t >= 1) t = 1;
  const float back = overshoot < 0 ? 1.70158f : overshoot;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::Unset:
    case Ease::Custom:
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.f) / 2;
    // The formula gives 2^-10, about 0.001, at t = 0, so the end is returned exactly to avoid a
    // small jump.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
    case Ease::InElastic: {
      if (t == 0 || t == 1) return t;
      float a = overshoot < 0 ? 1 : overshoot, p = period > 0 ? period : 0.3f;
      float s = ElasticPhase(a, p);
      float u = t - 1;
      return -(a * std::pow(2.f, 10 * u) * std::sin((u - s) * 2 * kPi / p));
    }
    case Ease::OutElastic: {
      if (t == 0 || t == 1) return t;
      float a = overshoot < 0 ? 1 : overshoot, p = period > 0 ? period : 0.3f;
      float s = ElasticPhase(a, p);
      return a * std::pow(2.f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
    }
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      float a = overshoot < 0 ? 1 : overshoot, p = period > 0 ? period : 0.45f;
      float s = ElasticPhase(a, p);
      float u = 2 * t - 1;
      if (u < 0) return -0.5f * a * std::pow(2.f, 10 * u) * std::sin((u - s) * 2 * kPi / p);
      return 0.5f * a * std::pow(2.f, -10 * u) * std::sin((u - s) * 2 * kPi / p) + 1;
    }
    case Ease::InBack: return t * t * ((back + 1) * t - back);
    case Ease::OutBack: { float u = t - 1; return u * u * ((back + 1) * u + back) + 1; }
    case Ease::InOutBack: {
      // u runs from 0 to 2; at u = 1 both halves give 0.5 whatever s is, so the curve has no step.
      float s = back * 1.525f, u = 2 * t;
      if (u < 1) return 0.5f * u * u * ((s + 1) * u - s);
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Spring:
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    case Ease::Punch:
      if (t == 0 || t == 1) return 0;
      return std::pow(2.f, -10 * t) * std::sin(t * 2 * kPi / 0.3f);
  }
  // Reached only by a value outside the enum, which then plays linearly.
  return t;
}

}  // namespace engine
