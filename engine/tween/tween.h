// Tweens: values that move from where they are to an end value over time, and sequences of them.
//
//   engine::DOMove(transform, {1, 2, 0}, 0.5f).SetEase(engine::Ease::Linear).OnComplete([] { ... });
//   engine::Sequence s = engine::Tweens::Sequence();
//   s.Append(DOLocalMove(finger, end, 0.8f)).AppendInterval(0.1f);
//   s.SetLoops(-1, engine::LoopType::Restart);
//
// A tween reads its start value when it starts playing (after its delay), not when it is created.
// Tweens run in the frame loop after LateUpdate (Tweens::Install adds that step) on game time, or
// on unscaled time with SetUpdate(true). A finished tween is killed unless SetAutoKill(false).
//
// Handles (Tween, Sequence) are small values that stay safe to use after the tween has ended: every
// call on an ended tween does nothing and the queries answer false/0.
//
// A tween with a target Object (the helpers set it; Tweens::To takes it) dies with that object: once
// the object is destroyed the tween stops and never calls its setter or its callbacks again. Link a
// sequence whose callbacks touch an object to it with SetTarget(object).
//
// Adding a helper for another kind of target is a few lines over Tweens::To, for example:
//   inline Tween DOFade(SpriteRenderer* s, float alpha, float duration) {
//     return Tweens::To(s, [s] { return s->color.a; }, [s](float a) { s->color.a = a; }, alpha, duration);
//   }
// To() accepts float, Vec2, Vec3 and Color values; the lambdas may capture the target freely because
// they are never called once it is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/math.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

namespace engine {

class Object;
class TweenPlugin;

enum class LoopType : uint8_t {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every second loop plays backwards
  Incremental,  // each loop continues from where the last one ended (plain values only)
};

using TweenCallback = std::function<void()>;

class Tween {
 public:
  Tween() = default;

  // True while the tween exists (playing, paused, waiting for its delay, or finished without
  // auto-kill). False once it has been killed or has ended and been killed automatically.
  bool IsActive() const;
  // Active, not paused and not complete.
  bool IsPlaying() const;
  bool IsComplete() const;
  // Inside a sequence the tween is played by its sequence.
  bool IsNested() const;
  // One loop's duration (for speed-based tweens: known once started) or all loops (-1: endless).
  float Duration(bool includeLoops = true) const;
  // Time played in the current loop, or in all loops.
  float Elapsed(bool includeLoops = true) const;
  int64_t CompletedLoops() const;

  // Setters return the handle so that they chain; they do nothing on an ended tween. Settings that
  // shape the timeline (loops, delay, speed base) take effect only before the tween starts.
  Tween& SetEase(Ease ease, float overshootOrAmplitude = -1, float period = 0);
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetEase(std::function<float(float)> ease);
  // loops: 1 plays once, -1 endlessly.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // The duration given at creation is a speed (units, or degrees, per second); the real duration
  // follows from the distance when the tween starts. Ignored inside sequences.
  Tween& SetSpeedBased(bool speedBased = true);
  // true: unscaled time (plays on while the time scale is 0); false: game time.
  Tween& SetUpdate(bool ignoreTimeScale);
  // The end value counts from the start value (end = start + given).
  Tween& SetRelative(bool relative = true);
  Tween& SetAutoKill(bool autoKill);
  // Kill-by-target key and lifetime link: the tween dies with `target`.
  Tween& SetTarget(Object* target);
  // Plays from the given value to the current one: the target jumps to the given value at once.
  // relative: the given value counts from the current one. Call before the tween starts.
  Tween& From(bool relative = false);

  Tween& OnStart(TweenCallback cb);         // when it starts playing (after the delay), once
  Tween& OnUpdate(TweenCallback cb);        // after every step that moved it
  Tween& OnStepComplete(TweenCallback cb);  // at the end of every loop
  Tween& OnComplete(TweenCallback cb);      // at the end of the last loop (also on Kill(true))
  Tween& OnKill(TweenCallback cb);          // when it is killed, however that happens

  // Kill: stops it for good; complete = first jump to the end and call OnComplete (endless loops
  // end at the end of the current loop). Nested tweens cannot be killed alone: kill the sequence.
  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  // Back to the start (start values applied) and playing again; includeDelay waits the delay again.
  void Restart(bool includeDelay = true);
  // Back to the start, start values applied, paused.
  void Rewind();
  // Jumps to `seconds` into the timeline (loops included), optionally playing on.
  void Goto(float seconds, bool andPlay = false);

  bool operator==(const Tween& o) const { return index_ == o.index_ && gen_ == o.gen_; }
  explicit operator bool() const { return IsActive(); }

 protected:
  friend class TweenManager;
  friend class Sequence;
  Tween(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}
  uint32_t index_ = 0;
  uint32_t gen_ = 0;  // 0: never a live tween
};

// A timeline of tweens, intervals and callbacks. Build it before it starts (the frame after it was
// made); a tween added to a sequence is played by it and must not be in another one.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(const Tween& t);  // an empty handle when `t` is not a sequence

  Sequence& Append(Tween t);
  Sequence& Prepend(Tween t);
  // Starts together with the last appended, prepended, joined or inserted tween.
  Sequence& Join(Tween t);
  Sequence& Insert(float at, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback cb);
  Sequence& PrependCallback(TweenCallback cb);
  Sequence& InsertCallback(float at, TweenCallback cb);

 private:
  friend class TweenManager;
  using Tween::Tween;
};

class Tweens {
 public:
  // The ease of tweens that set none.
  static inline Ease defaultEase = Ease::OutQuad;

  // Adds the per-frame update to the frame loop (after LateUpdate). Safe to call again: the step is
  // there exactly once.
  static void Install();
  // Advances every playing tween (the frame loop calls this; tests may too).
  static void Update(float deltaTime, float unscaledDeltaTime);

  // A tween of a float, Vec2, Vec3 or Color from getter() to `end`. `target` (may be null) is the
  // kill key and lifetime link.
  template <class T>
  static Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                      std::is_same_v<T, Color>,
                  "Tweens::To takes float, Vec2, Vec3 or Color");
    return ToValue(target, std::move(getter), std::move(setter), end, duration);
  }
  static engine::Sequence Sequence();
  // A tween made from a plugin (the helpers use this).
  static Tween Make(Object* target, std::unique_ptr<TweenPlugin> plugin, float duration);

  // Kills the tweens whose target is `target`; inside sequences they stop writing. Returns how many.
  static int Kill(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  static void PauseAll();
  static void PlayAll();
  static bool IsTweening(const Object* target);
  // Tweens alive at the top level (nested ones not counted).
  static int ActiveCount();
  // Records in the pool, live and free: finished tweens are recycled, so this stays near the
  // largest number of tweens alive at once.
  static size_t PoolSize();
  // Shakes draw their jitter from this generator.
  static void SetRandomSeed(uint32_t seed);

 private:
  static Tween ToValue(Object* target, std::function<float()> g, std::function<void(float)> s, float end, float d);
  static Tween ToValue(Object* target, std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float d);
  static Tween ToValue(Object* target, std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float d);
  static Tween ToValue(Object* target, std::function<Color()> g, std::function<void(Color)> s, Color end, float d);
};

}  // namespace engine
