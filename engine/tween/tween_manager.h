// The tween pool behind the Tween and Sequence handles: records, the manager and its bookkeeping.
// Internal to engine/tween (tween_pool.cpp, tween_timeline.cpp, tween_handles.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_plugin.h"

namespace engine {

inline constexpr uint32_t kNoTween = 0xffffffffu;

struct TweenChild {
  uint32_t index = kNoTween;  // a nested tween, or kNoTween for a callback
  float start = 0;
  TweenCallback callback;
};

struct TweenRecord {
  uint32_t gen = 1;
  uint32_t parent = kNoTween;
  bool used = false;
  bool killed = false;
  bool isSequence = false;
  bool nested = false;
  bool muted = false;      // nested and killed by target: writes nothing more
  bool started = false;    // start values read
  bool playing = true;
  bool complete = false;
  bool autoKill = true;
  bool speedBased = false;
  bool ignoreTimeScale = false;
  bool relative = false;
  bool fromApplied = false;
  bool delayDone = false;
  bool entered = false;    // sequence: the callbacks at time 0 of this loop have run
  Ease ease = Ease::Unset;
  LoopType loopType = LoopType::Restart;
  float overshoot = -1, period = 0;
  int loops = 1;
  float duration = 0;      // one loop
  float delay = 0, delayElapsed = 0;
  int64_t loop = 0;        // current loop
  float time = 0;          // time into the current loop
  float lastStart = 0;     // sequence: where Join places the next tween
  const Object* target = nullptr;
  std::shared_ptr<LifeToken> life;
  std::unique_ptr<TweenPlugin> plugin;
  std::function<float(float)> customEase;
  std::vector<TweenChild> children;
  TweenCallback onStart, onUpdate, onStep, onComplete, onKill;

  bool TargetAlive() const { return !life || life->alive; }
  float Length() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : loops); }
};

class TweenManager {
 public:
  static TweenManager& Get() {
    static TweenManager m;
    return m;
  }

  // ---- pool (tween_pool.cpp) ----

  TweenRecord* Find(uint32_t index, uint32_t gen) {
    if (gen == 0 || index >= pool_.size()) return nullptr;
    TweenRecord& r = pool_[index];
    return r.used && !r.killed && r.gen == gen ? &r : nullptr;
  }
  static TweenRecord* Find(const Tween& t) { return Get().Find(t.index_, t.gen_); }
  Tween Create(Object* target, std::unique_ptr<TweenPlugin> plugin, float duration, bool sequence);
  // Stops a top-level tween (complete: first to its end), calls its kill callback, frees it.
  void Kill(uint32_t index, bool complete, bool callbacks = true);
  // Marks a record and its children killed; Collect frees them.
  void KillIndex(uint32_t index);
  // Frees killed records once nothing is running through them.
  void Collect();
  void Update(float dt, float udt);
  // Live records whose target is `target` (a record leaves the list when it is killed).
  const std::vector<uint32_t>* TweensOf(const Object* target) const;
  void SetTarget(uint32_t index, Object* target);

  // Holds off recycling while records are being walked: on leaving, also through an exception,
  // the count drops again and killed records are freed once nothing else is walking them.
  class Busy {
   public:
    explicit Busy(TweenManager& m) : m_(m) { ++m_.busy_; }
    ~Busy() {
      --m_.busy_;
      m_.Collect();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    TweenManager& m_;
  };

  // ---- timeline (tween_timeline.cpp) ----

  float EaseOf(const TweenRecord& r, float p) const;
  float Internal(const TweenRecord& r, int64_t loop, float t) const {
    return r.loopType == LoopType::Yoyo && (loop & 1) ? r.duration - t : t;
  }
  void Fire(TweenCallback& cb);
  static void Call(const TweenCallback& cb);
  void Startup(TweenRecord& r, bool callbacks);
  void ApplyLeaf(TweenRecord& r, float internal, bool forward);
  void Render(TweenRecord& r, float from, float to, bool callbacks, bool forward);
  // Moves a sequence's children from internal time `from` to `to` (either direction).
  void SeqRender(TweenRecord& s, float from, float to, bool callbacks);
  void GotoChild(TweenRecord& k, float local, bool callbacks, bool forward);
  // Splits a time (delay excluded) into a loop and the time into it.
  static void ToLoopTime(const TweenRecord& r, float t, int64_t& loop, float& time);
  void MoveTo(TweenRecord& r, int64_t tl, float tt, bool callbacks, bool dirHint);
  // Advances a top-level tween by dt seconds of its own clock.
  void Step(TweenRecord& r, float dt);
  void Rewind(TweenRecord& r);
  void GoToEnd(TweenRecord& r);

  // ---- sequence building (tween_timeline.cpp) ----

  bool Contains(uint32_t outer, uint32_t inner);
  // Checks that `child` can join sequence `seq`; returns the child's record or null.
  TweenRecord* Adoptable(TweenRecord* s, uint32_t seqIndex, const Tween& t);
  void InsertChild(TweenRecord& s, TweenChild child, bool front);
  void Shift(TweenRecord& s, float by);

  std::deque<TweenRecord> pool_;
  std::vector<uint32_t> active_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> dead_;
  // Records by target, so that kills and queries by target touch only that target's tweens.
  std::unordered_map<const Object*, std::vector<uint32_t>> byTarget_;
  // Table nodes of targets whose tweens all ended, kept (with their lists) for the next targets.
  std::vector<std::unordered_map<const Object*, std::vector<uint32_t>>::node_type> spareTargets_;
  std::vector<uint32_t> spareKillList_;  // Tweens::Kill's copy, kept for its capacity
  // Plain-value plugins of freed records (float, Vec2, Vec3, Color), for the next Tweens::To.
  std::vector<std::unique_ptr<TweenPlugin>> sparePlugins_[4];
  int busy_ = 0;
  Connection hook_;
  std::minstd_rand rng_{12345};

 private:
  void Unindex(uint32_t index);
  void CompactActive();
  void FreeDead();
  void KeepPlugin(std::unique_ptr<TweenPlugin> plugin);
};

}  // namespace engine
