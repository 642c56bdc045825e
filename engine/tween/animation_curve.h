// A curve drawn through keyframes (time, value, tangents), evaluated with cubic Hermite segments.
// Used as a custom ease (Tween::SetEase) and by components that carry an editable curve.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: a smooth ease in and out.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // The value at `time`; before the first key the first value, after the last key the last value.
  // An empty curve reads 0.
  float Evaluate(float time) const;

  void AddKey(const Keyframe& key);  // keeps the keys sorted by time
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
