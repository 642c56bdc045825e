// The base of the tween components placed in layouts: a factor runs from 0 to 1 (or back) over
// `duration` after `delay`, shaped by `easeType`, `steeperCurves` and an optional `animationCurve`,
// and each subclass writes from × (1 − value) + to × value into its target. Styles: Once (finishes,
// runs the finished callbacks and disables itself), Loop and PingPong. A component that is enabled
// plays; Play/PlayForward/PlayReverse/ResetToBeginning/Toggle drive it from code.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/tween/animation_curve.h"
#include "game/widgets/ease_type.h"

namespace game {

class TweenerBase : public engine::Component {
 public:
  enum class Style { Once = 0, Loop = 1, PingPong = 2 };
  using Callback = std::function<void()>;

  EaseType easeType = EaseType::linear;
  Style style = Style::Once;
  std::optional<engine::AnimationCurve> animationCurve;  // applied after easing when set
  bool ignoreTimeScale = true;
  float delay = 0;
  float duration = 1;
  bool steeperCurves = false;
  int32_t tweenGroup = 0;

  // Run state.
  bool mStarted = false;
  double mStartTime = 0;
  float mDuration = 0;
  float mAmountPerDelta = 1000;
  float mFactor = 0;

  float tweenFactor() const { return mFactor; }
  void SetTweenFactor(float f) { mFactor = f < 0 ? 0 : (f > 1 ? 1 : f); }
  // 1 forward, -1 reverse.
  int direction() const { return mAmountPerDelta < 0 ? -1 : 1; }
  // The signed change of the factor per second.
  float amountPerDelta();

  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void ResetToBeginning();
  void Toggle();
  void Sample(float factor, bool isFinished);

  // Finished callbacks: SetOnFinished replaces them all; Add returns a handle for Remove.
  void SetOnFinished(Callback cb);
  int AddOnFinished(Callback cb);
  void RemoveOnFinished(int handle);

  virtual void OnUpdate(float factor, bool isFinished) = 0;
  virtual void SetStartToCurrentValue() = 0;
  virtual void SetEndToCurrentValue() = 0;

 protected:
  void Update() override;
  // Restarts the component from the start for `Begin`: once, linear, no curve, enabled.
  void PrepareBegin(float newDuration);
  template <class T, class V>
  static T* BeginOn(engine::GameObject* go, float newDuration, const V& target) {
    if (!go) return nullptr;
    T* comp = go->GetComponent<T>();
    if (!comp) comp = go->AddComponent<T>();
    comp->PrepareBegin(newDuration);
    comp->from = comp->value();
    comp->to = target;
    if (newDuration <= 0) {
      comp->Sample(1, true);
      comp->SetEnabled(false);
    }
    return comp;
  }

 private:
  void Finish();
  std::vector<std::pair<int, Callback>> onFinished_;
  int nextHandle_ = 1;
};

}  // namespace game
