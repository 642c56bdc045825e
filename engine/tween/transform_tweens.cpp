/*
 * Builds the tweens of a Transform in three ways. Moves and scales hand a getter and setter to
 * Tweens::To; rotations use a plugin that can choose the shorter turn; shakes and punches compute
 * a list of offsets up front and play it back around the start value. The transform is passed as
 * the target each time, and the lambdas capture the bare pointer without owning it.
 */
#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object.h"
#include "engine/tween/tween_plugin.h"

namespace engine {
namespace {

constexpr float kDeg = 3.14159265358979f / 180.f;

// Adds the rotate modes to the plain Vec3 tween. Add is treated as a relative tween, and Fast
// rewrites the end angles in Adjust; FastBeyond360 leaves them as given.
class RotationPlugin : public ValuePlugin<Vec3> {
 public:
  RotationPlugin(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 to, RotateMode mode)
      : ValuePlugin<Vec3>(std::move(g), std::move(s), to), mode_(mode) {}
  void Setup(bool relative) override {
    // Stored before the base class runs, because Adjust reads it to tell an offset from an
    // absolute end.
    relative_ = relative || mode_ == RotateMode::Add;
    ValuePlugin<Vec3>::Setup(relative_);
  }
  void MakeFrom(bool relative) override {
    relative_ = relative || mode_ == RotateMode::Add;
    ValuePlugin<Vec3>::MakeFrom(relative_);
  }

 protected:
  void Adjust() override {
    // Offsets are kept whole, so a relative turn of 270 stays 270 instead of becoming -90.
    if (relative_ || mode_ != RotateMode::Fast) return;
    // The short way: shift the far end so that no axis turns more than half a turn.
    end_ = {start_.x + DeltaAngle(start_.x, end_.x), start_.y + DeltaAngle(start_.y, end_.y),
            start_.z + DeltaAngle(start_.z, end_.z)};
  }

 private:
  RotateMode mode_;
  bool relative_ = false;
};

// Plays a list of offsets from the start value (first and last are zero) at equal time steps.
class OffsetsPlugin : public TweenPlugin {
 public:
  // Needs at least two offsets, since Apply subtracts 2 from an unsigned size. Both list builders
  // below give four or more.
  OffsetsPlugin(std::function<Vec3()> g, std::function<void(Vec3)> s, std::vector<Vec3> offsets)
      : get_(std::move(g)), set_(std::move(s)), offsets_(std::move(offsets)) {}
  // Only the base value is read here; the offsets are fixed at creation, so replays and loops
  // repeat the same motion. The relative flag has no meaning for a list that is already relative.
  void Setup(bool) override { base_ = get_(); }
  void MakeFrom(bool) override { Setup(false); }
  void Apply(float e, int64_t) override {
    e = std::clamp(e, 0.f, 1.f);
    float f = e * static_cast<float>(offsets_.size() - 1);
    // The cap makes e = 1 use the last pair with a fraction of 1 instead of reading past the end.
    // With 5 offsets, e = 0.6 gives f = 2.4: pair 2 and 3, 0.4 of the way.
    size_t i = std::min(static_cast<size_t>(f), offsets_.size() - 2);
    Vec3 off = Vec3::Lerp(offsets_[i], offsets_[i + 1], f - static_cast<float>(i));
    set_(base_ + off);
  }
  // The length of the whole zigzag, not the distance between its ends, which would be zero.
  float Distance() const override {
    float d = 0;
    for (size_t i = 1; i < offsets_.size(); ++i) d += Vec3::Distance(offsets_[i - 1], offsets_[i]);
    return d;
  }

 private:
  std::function<Vec3()> get_;
  std::function<void(Vec3)> set_;
  std::vector<Vec3> offsets_;
  Vec3 base_{};
};

// Number of jolts for the whole duration: 10 per second over 0.5 s gives 5, while 0.1 s would give
// 1 and is raised to 2. A vibrato below 1 counts as 1.
int Jolts(float duration, int vibrato) {
  return std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(vibrato, 1)) * duration)));
}

// Each jolt points roughly opposite to the last one, with a random stray of up to `randomness`
// degrees. The x and y parts share one angle, and z swings on its own phase. The draws come from
// the shared generator in a fixed order, so adding or moving one changes what a given seed
// produces.
std::vector<Vec3> ShakeOffsets(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  int n = Jolts(duration, vibrato);
  // Also keeps the bounds of the distribution below in order, which a negative value would
  // reverse.
  randomness = std::clamp(randomness, 0.f, 180.f);
  std::uniform_real_distribution<float> turn(-randomness, randomness);
  std::uniform_real_distribution<float> first(0.f, 360.f);
  auto& rng = TweenRandom();
  float a = first(rng);  // direction in the x-y plane
  float b = 0;           // phase of the z jolts
  std::vector<Vec3> out;
  out.reserve(static_cast<size_t>(n) + 2);
  out.push_back({});
  for (int i = 0; i < n; ++i) {
    // With 5 jolts the factors are 1, 0.8, 0.6, 0.4 and 0.2; the closing zero offset completes the
    // fade.
    float k = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(n) : 1.f;
    out.push_back({strength.x * std::cos(a * kDeg) * k, strength.y * std::sin(a * kDeg) * k,
                   strength.z * std::cos(b * kDeg) * k});
    a += 180.f + turn(rng);
    b += 180.f + turn(rng);
  }
  out.push_back({});
  return out;
}

// Even swings go along the punch and odd ones against it, scaled by elasticity. With 5 swings and
// elasticity 0.5 the factors are 1, -0.4, 0.6, -0.2 and 0.2. Elasticity 0 makes the back swings
// stop at the start value.
std::vector<Vec3> PunchOffsets(float duration, Vec3 punch, int vibrato, float elasticity) {
  int n = Jolts(duration, vibrato);
  elasticity = std::clamp(elasticity, 0.f, 1.f);
  std::vector<Vec3> out;
  out.reserve(static_cast<size_t>(n) + 2);
  out.push_back({});
  for (int i = 0; i < n; ++i) {
    float k = 1.f - static_cast<float>(i) / static_cast<float>(n);
    out.push_back(punch * (i % 2 == 0 ? k : -k * elasticity));
  }
  out.push_back({});
  return out;
}

Tween Offsets(Transform* t, std::function<Vec3()> g, std::function<void(Vec3)> s, std::vector<Vec3> offsets,
              float duration) {
  Tween tw = Tweens::Make(t, std::make_unique<OffsetsPlugin>(std::move(g), std::move(s), std::move(offsets)),
                          duration);
  // Without this the library default ease would apply and spread the jolts unevenly over time. A
  // caller can still set another ease on the returned handle.
  tw.SetEase(Ease::Linear);
  return tw;
}

// Getter and setter pairs of the transform's properties.
#define AERO_PROP(getter, setter) [t] { return t->getter(); }, [t](Vec3 v) { t->setter(v); }

// Tweens one coordinate of the position, with axis 0, 1 or 2 for x, y or z.
Tween Axis(Transform* t, bool world, int axis, float to, float duration) {
  auto get = [t, world, axis] {
    Vec3 p = world ? t->position() : t->localPosition();
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
  };
  auto set = [t, world, axis](float v) {
    // The position is read again on each write, so only this axis changes and tweens of the other
    // axes can run alongside.
    Vec3 p = world ? t->position() : t->localPosition();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    if (world)
      t->SetPosition(p);
    else
      t->SetLocalPosition(p);
  };
  return Tweens::To<float>(t, get, set, to, duration);
}

Tween ScaleAxis(Transform* t, int axis, float to, float duration) {
  auto get = [t, axis] {
    Vec3 s = t->localScale();
    return axis == 0 ? s.x : axis == 1 ? s.y : s.z;
  };
  auto set = [t, axis](float v) {
    // Fetched on each write for the same reason as in Axis: the other two scales may be moving
    // too.
    Vec3 s = t->localScale();
    (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v;
    t->SetLocalScale(s);
  };
  return Tweens::To<float>(t, get, set, to, duration);
}

}  // namespace

Tween DOMove(Transform* t, Vec3 to, float duration) {
  // The macro expands to two arguments, getter and setter, and relies on the parameter being
  // called t.
  return Tweens::To<Vec3>(t, AERO_PROP(position, SetPosition), to, duration);
}
Tween DOMoveX(Transform* t, float to, float duration) { return Axis(t, true, 0, to, duration); }
Tween DOMoveY(Transform* t, float to, float duration) { return Axis(t, true, 1, to, duration); }
Tween DOMoveZ(Transform* t, float to, float duration) { return Axis(t, true, 2, to, duration); }
Tween DOLocalMove(Transform* t, Vec3 to, float duration) {
  return Tweens::To<Vec3>(t, AERO_PROP(localPosition, SetLocalPosition), to, duration);
}
Tween DOLocalMoveX(Transform* t, float to, float duration) { return Axis(t, false, 0, to, duration); }
Tween DOLocalMoveY(Transform* t, float to, float duration) { return Axis(t, false, 1, to, duration); }
Tween DOLocalMoveZ(Transform* t, float to, float duration) { return Axis(t, false, 2, to, duration); }

Tween DOScale(Transform* t, Vec3 to, float duration) {
  return Tweens::To<Vec3>(t, AERO_PROP(localScale, SetLocalScale), to, duration);
}
Tween DOScale(Transform* t, float uniform, float duration) {
  // Only the end is uniform; an uneven start scale evens out along the way.
  return DOScale(t, Vec3{uniform, uniform, uniform}, duration);
}
Tween DOScaleX(Transform* t, float to, float duration) { return ScaleAxis(t, 0, to, duration); }
Tween DOScaleY(Transform* t, float to, float duration) { return ScaleAxis(t, 1, to, duration); }
Tween DOScaleZ(Transform* t, float to, float duration) { return ScaleAxis(t, 2, to, duration); }

Tween DORotate(Transform* t, Vec3 to, float duration, RotateMode mode) {
  return Tweens::Make(t, std::make_unique<RotationPlugin>(AERO_PROP(eulerAngles, SetEulerAngles), to, mode), duration);
}
Tween DOLocalRotate(Transform* t, Vec3 to, float duration, RotateMode mode) {
  return Tweens::Make(
      t, std::make_unique<RotationPlugin>(AERO_PROP(localEulerAngles, SetLocalEulerAngles), to, mode), duration);
}

// Works on the local position, so a parent that moves during the shake carries the object with it.
Tween DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return Offsets(t, AERO_PROP(localPosition, SetLocalPosition),
                 ShakeOffsets(duration, strength, vibrato, randomness, fadeOut), duration);
}
// The offsets are added straight to the Euler angles, without the shorter-turn choice of
// RotationPlugin, so strength is in degrees per axis.
Tween DOShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return Offsets(t, AERO_PROP(localEulerAngles, SetLocalEulerAngles),
                 ShakeOffsets(duration, strength, vibrato, randomness, fadeOut), duration);
}
Tween DOShakeScale(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return Offsets(t, AERO_PROP(localScale, SetLocalScale),
                 ShakeOffsets(duration, strength, vibrato, randomness, fadeOut), duration);
}
// The punch is in the parent's space, as the local position is, and the object ends on the
// position it had when the tween started.
Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Offsets(t, AERO_PROP(localPosition, SetLocalPosition), PunchOffsets(duration, punch, vibrato, elasticity),
                 duration);
}
Tween DOPunchRotation(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Offsets(t, AERO_PROP(localEulerAngles, SetLocalEulerAngles),
                 PunchOffsets(duration, punch, vibrato, elasticity), duration);
}
Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Offsets(t, AERO_PROP(localScale, SetLocalScale), PunchOffsets(duration, punch, vibrato, elasticity),
                 duration);
}

#undef AERO_PROP

}  // namespace engine
