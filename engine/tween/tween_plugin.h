// What a tween moves: a plugin reads the start value from its target and writes values into it.
// Tweens::To covers plain values; paths, rotations and shakes have their own plugins.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

#include "engine/math.h"

namespace engine {

// The generator shakes draw their jitter from (Tweens::SetRandomSeed).
std::minstd_rand& TweenRandom();

class TweenPlugin {
 public:
  virtual ~TweenPlugin() = default;
  // Reads the start value when the tween starts; relative: the end counts from the start.
  virtual void Setup(bool relative) = 0;
  // From(): the current value becomes the end, the given one (relative: current + given) the
  // start, and the target jumps to it.
  virtual void MakeFrom(bool relative) = 0;
  // Writes the value at eased progress `e` (may leave 0..1 for overshooting eases); `loops` whole
  // loops are added for incremental loops.
  virtual void Apply(float e, int64_t loops) = 0;
  // Start-to-end distance, for speed-based durations (after Setup).
  virtual float Distance() const = 0;
};

namespace tween_math {
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float Add(float a, float b) { return a + b; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Dist(float a, float b) { return std::fabs(b - a); }
inline float Dist(Vec2 a, Vec2 b) { return Vec2::Distance(a, b); }
inline float Dist(Vec3 a, Vec3 b) { return Vec3::Distance(a, b); }
inline float Dist(Color a, Color b) {
  float r = b.r - a.r, g = b.g - a.g, bl = b.b - a.b, al = b.a - a.a;
  return std::sqrt(r * r + g * g + bl * bl + al * al);
}
}  // namespace tween_math

// A value read through a getter and written through a setter.
template <class T>
class ValuePlugin : public TweenPlugin {
 public:
  ValuePlugin(std::function<T()> getter, std::function<void(T)> setter, T given)
      : get_(std::move(getter)), set_(std::move(setter)), given_(given) {}

  void Setup(bool relative) override {
    start_ = get_();
    end_ = relative ? tween_math::Add(start_, given_) : given_;
    Adjust();
  }
  void MakeFrom(bool relative) override {
    end_ = get_();
    start_ = relative ? tween_math::Add(end_, given_) : given_;
    Adjust();
    set_(start_);
  }
  void Apply(float e, int64_t loops) override {
    set_(tween_math::Mix(start_, end_, loops ? e + static_cast<float>(loops) : e));
  }
  float Distance() const override { return tween_math::Dist(start_, end_); }

  // A finished tween's plugin waits in the pool for the next tween of its kind: Release lets go of
  // what the getter and setter hold, Reuse makes it the plugin of a new tween.
  void Release() {
    get_ = nullptr;
    set_ = nullptr;
  }
  void Reuse(std::function<T()> getter, std::function<void(T)> setter, T given) {
    get_ = std::move(getter);
    set_ = std::move(setter);
    given_ = given;
    start_ = end_ = T{};
  }

 protected:
  // Lets subclasses change the end once start and end are known (rotations take the short way).
  virtual void Adjust() {}
  std::function<T()> get_;
  std::function<void(T)> set_;
  T given_{};
  T start_{};
  T end_{};
};

}  // namespace engine
