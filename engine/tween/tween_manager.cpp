// The tween pool and the timeline logic behind the Tween and Sequence handles.
#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_plugin.h"

namespace engine {

// Stands for "no record". Contains climbs the parent links until it meets this value.
constexpr uint32_t kNone = 0xffffffffu;

// One entry on a sequence's timeline, start seconds into the loop. The list stays sorted by start,
// which SeqRender relies on to run entries in order.
struct TweenChild {
  uint32_t index = kNone;  // a nested tween, or kNone for a callback
  float start = 0;
  TweenCallback callback;
};

// The state of one tween or sequence. Slots are reused after a kill: Collect resets every field
// but gen, which goes up by one so that handles to the old tween stop matching.
struct TweenRecord {
  // Starts at 1 because Find treats generation 0 as no tween.
  uint32_t gen = 1;
  uint32_t parent = kNone;
  bool used = false;
  // Set at once by a kill, while the slot is cleared later by Collect.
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
  // For a speed-based tween this holds the speed until Startup turns it into seconds.
  float duration = 0;      // one loop
  float delay = 0, delayElapsed = 0;
  int64_t loop = 0;        // current loop
  float time = 0;          // time into the current loop
  float lastStart = 0;     // sequence: where Join places the next tween
  // Used later only to compare addresses; life tells whether the object still exists.
  const Object* target = nullptr;
  std::shared_ptr<LifeToken> life;
  std::unique_ptr<TweenPlugin> plugin;
  std::function<float(float)> customEase;
  std::vector<TweenChild> children;
  TweenCallback onStart, onUpdate, onStep, onComplete, onKill;

  // A record without a target has no life token and counts as alive.
  bool TargetAlive() const { return !life || life->alive; }
  // The room a tween takes up in a sequence: delay 0.5, duration 2 and 3 loops give 6.5. The delay
  // counts once, and an endless tween counts as one loop.
  float Length() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : loops); }
};

// Owns the records and drives them. Update steps the playing top-level tweens; Step turns elapsed
// time into a loop and a time, MoveTo walks there, and Render either writes a value through the
// plugin or moves a sequence's children, which go through MoveTo again. A kill only marks records
// and lists them in dead_; Collect frees them once busy_ is back to 0, so a callback may kill the
// tween that is running it. Code that runs callbacks must raise busy_ first and test killed
// afterwards.
class TweenManager {
 public:
  static TweenManager& Get() {
    static TweenManager m;
    return m;
  }

  TweenRecord* Find(uint32_t index, uint32_t gen) {
    // The bounds test comes before the pool access, and a killed record counts as gone even before
    // its slot is freed.
    if (gen == 0 || index >= pool_.size()) return nullptr;
    TweenRecord& r = pool_[index];
    return r.used && !r.killed && r.gen == gen ? &r : nullptr;
  }
  static TweenRecord* Find(const Tween& t) { return Get().Find(t.index_, t.gen_); }

  // Reuses a free slot if there is one, otherwise grows the pool. The index goes into active_ at
  // once, and the tween starts when Update first steps it past its delay.
  Tween Create(Object* target, std::unique_ptr<TweenPlugin> plugin, float duration, bool sequence) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(pool_.size());
      pool_.emplace_back();
    }
    TweenRecord& r = pool_[index];
    r.used = true;
    r.isSequence = sequence;
    r.duration = duration < 0 ? 0 : duration;
    r.plugin = std::move(plugin);
    if (target) {
      r.target = target;
      r.life = target->Life();
    }
    active_.push_back(index);
    return Tween(index, r.gen);
  }

  // ---- timeline ----

  float EaseOf(const TweenRecord& r, float p) const {
    // A custom function wins over the enum. The default ease is read on each call, so changing it
    // also affects running tweens that set no ease.
    if (r.customEase) return r.customEase(p);
    return EaseValue(r.ease == Ease::Unset ? Tweens::defaultEase : r.ease, p, r.overshoot, r.period);
  }

  // Mirrors the time on odd yoyo loops: with duration 2, a time of 0.5 in loop 1 gives 1.5.
  float Internal(const TweenRecord& r, int64_t loop, float t) const {
    return r.loopType == LoopType::Yoyo && (loop & 1) ? r.duration - t : t;
  }

  void Fire(TweenCallback& cb) {
    if (!cb) return;
    TweenCallback run = cb;  // the callback may replace itself
    Call(run);
  }
  // Logs what the callback throws, so one failing callback does not stop its tween or the rest of
  // the update.
  static void Call(const TweenCallback& cb) {
    try {
      cb();
    } catch (const std::exception& e) {
      Log::Error(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
      Log::Error("Tween callback failed with an unknown exception");
    }
  }

  // Prepares a tween before its first movement. Rewind does not clear started, so a restarted
  // tween keeps its start values and does not fire onStart again.
  void Startup(TweenRecord& r, bool callbacks) {
    r.started = true;
    if (!r.isSequence && r.plugin && !r.muted && r.TargetAlive()) {
      // After From, the plugin has already been set up by MakeFrom.
      if (!r.fromApplied) r.plugin->Setup(r.relative);
      if (r.speedBased && !r.nested) {
        float speed = r.duration;
        // A distance of 10 at speed 5 gives 2 seconds. A speed of 0 gives duration 0 and avoids
        // the division.
        r.duration = speed > 0 ? r.plugin->Distance() / speed : 0;
      }
    }
    // Without a length an endless tween could never reach an end, so it plays once.
    if (r.duration <= 0 && r.loops < 0) r.loops = 1;
    if (callbacks) Fire(r.onStart);
  }

  void ApplyLeaf(TweenRecord& r, float internal, bool forward) {
    if (r.muted || !r.plugin) return;
    if (!r.TargetAlive()) {
      // Muting instead of killing lets a sequence go on with its other children.
      r.muted = true;
      return;
    }
    // With no duration there is no fraction to compute, so moving forward takes progress 1 and
    // moving backward 0.
    float p = r.duration > 0 ? internal / r.duration : (forward ? 1.f : 0.f);
    float e = EaseOf(r, p);
    int64_t k = r.loopType == LoopType::Incremental ? r.loop : 0;
    r.plugin->Apply(e, k);
  }

  // A leaf depends only on where it ends up; a sequence also needs where it came from, to find the
  // callbacks it passed. On an odd yoyo loop the mirrored times run backward, so SeqRender judges
  // direction from them and not from forward.
  void Render(TweenRecord& r, float from, float to, bool callbacks, bool forward) {
    if (r.isSequence)
      SeqRender(r, Internal(r, r.loop, from), Internal(r, r.loop, to), callbacks);
    else
      ApplyLeaf(r, Internal(r, r.loop, to), forward);
  }

  // Moves a sequence's children from internal time `from` to `to` (either direction).
  void SeqRender(TweenRecord& s, float from, float to, bool callbacks) {
    if (s.muted) return;
    auto& ch = s.children;
    // Equal times belong here too, so callbacks at time 0 can run on a step that does not move.
    if (to >= from) {
      bool fresh = !s.entered;
      s.entered = true;
      for (size_t i = 0; i < ch.size(); ++i) {
        if (s.killed) return;
        TweenChild& c = ch[i];
        if (c.index == kNone) {
          // The range leaves out from and includes to, so a callback at 1 runs in the step from 0
          // to 1 and not again in the step from 1 to 2. That rule would miss callbacks at the very
          // start, so fresh lets them in on the first forward pass.
          if (callbacks && c.start <= to && (c.start > from || (fresh && c.start == from))) Call(c.callback);
          continue;
        }
        TweenRecord& k = pool_[c.index];
        if (k.killed || k.muted) continue;
        // Starting a child before its time would read its start values too early.
        if (to < c.start && !k.started) continue;
        // A child that finished before this step is left alone, or it would overwrite values that
        // a later child now drives.
        if (k.complete && from >= c.start + k.Length()) continue;
        // The clamp makes a long step finish the child: start 2, length 3 and to 10 give 8, cut to
        // 3.
        GotoChild(k, std::clamp(to - c.start, 0.f, k.Length()), callbacks, true);
      }
    } else {
      // Goes last to first, so where several children write the same value, the earliest one has
      // the final word.
      for (size_t i = ch.size(); i-- > 0;) {
        if (s.killed) return;
        TweenChild& c = ch[i];
        if (c.index == kNone) {
          // Includes to and leaves out from. When a yoyo turns at the end, a callback placed there
          // has just run going forward and does not run again.
          if (callbacks && c.start >= to && c.start < from) Call(c.callback);
          continue;
        }
        TweenRecord& k = pool_[c.index];
        if (k.killed || k.muted || !k.started) continue;
        GotoChild(k, std::clamp(to - c.start, 0.f, k.Length()), callbacks, false);
      }
    }
  }

  void GotoChild(TweenRecord& k, float local, bool callbacks, bool forward) {
    float t = local - k.delay;
    // Inside the child's delay, a child that has not started keeps waiting, while one that is
    // moved back goes to its start.
    if (t < 0) {
      if (!k.started) return;
      t = 0;
    }
    int64_t l;
    float tt;
    ToLoopTime(k, t, l, tt);
    MoveTo(k, l, tt, callbacks, forward);
  }

  // Splits a time (delay excluded) into a loop and the time into it.
  static void ToLoopTime(const TweenRecord& r, float t, int64_t& loop, float& time) {
    // With no duration the result is the last loop at time 0, whatever t is.
    if (r.duration <= 0) {
      loop = r.loops > 0 ? r.loops - 1 : 0;
      time = 0;
      return;
    }
    // With duration 2 and 3 loops, t = 5 gives loop 2 and time 1. t = 6 would be loop 3, so the
    // check below turns it into the end of loop 2, time 2.
    double q = std::floor(static_cast<double>(t) / r.duration);
    loop = static_cast<int64_t>(q);
    time = static_cast<float>(t - q * r.duration);
    // The rounded division can put q * duration slightly above t.
    if (time < 0) time = 0;
    if (r.loops > 0 && loop >= r.loops) {
      loop = r.loops - 1;
      time = r.duration;
    }
  }

  // Walks from the current position to loop tl and time tt, passing through the loops in between
  // so that their end values and callbacks are not lost. dirHint decides the direction only when
  // the target equals the current position.
  void MoveTo(TweenRecord& r, int64_t tl, float tt, bool callbacks, bool dirHint) {
    if (!r.started) {
      Startup(r, callbacks);
      if (r.killed) return;
    }
    const float D = r.duration;
    bool forward = tl > r.loop || (tl == r.loop && (tt > r.time || (tt == r.time && dirHint)));
    if (forward) {
      while (r.loop < tl) {
        Render(r, r.time, D, callbacks, true);
        if (r.killed) return;
        r.time = D;
        // The last loop's onStep is not fired here but in the completion part below, since tl is
        // at most the last loop.
        if (callbacks) Fire(r.onStep);
        if (r.killed) return;
        ++r.loop;
        r.time = 0;
        if (r.isSequence && r.loopType != LoopType::Yoyo) {
          // Takes the children back to the start without callbacks. A yoyo sequence skips this, as
          // its next loop plays back from where the children stand.
          SeqRender(r, D, 0, false);
          // Lets callbacks at time 0 run again in the new loop.
          r.entered = false;
        }
      }
      Render(r, r.time, tt, callbacks, true);
    } else {
      while (r.loop > tl) {
        Render(r, r.time, 0, callbacks, false);
        if (r.killed) return;
        --r.loop;
        r.time = D;
        // The previous loop is entered from its end, so the children are first put there silently.
        if (r.isSequence && r.loopType != LoopType::Yoyo) SeqRender(r, 0, D, false);
      }
      Render(r, r.time, tt, callbacks, false);
    }
    if (r.killed) return;
    r.time = tt;
    // With 3 loops of 2 seconds, this holds at loop 2 and time 2. An endless tween is never done.
    bool done = r.loops > 0 && r.loop >= r.loops - 1 && r.time >= D;
    if (callbacks && r.onUpdate) Call(r.onUpdate);
    if (r.killed) return;
    if (done && !r.complete) {
      // Set before the callbacks, so they already see a complete tween, and a further move to the
      // end does not fire them again.
      r.complete = true;
      if (callbacks) {
        Fire(r.onStep);
        if (!r.killed) Fire(r.onComplete);
      }
    } else if (!done) {
      // A tween moved back from its end can complete again.
      r.complete = false;
    }
  }

  // Advances a top-level tween by dt seconds of its own clock.
  void Step(TweenRecord& r, float dt) {
    if (!r.delayDone) {
      r.delayElapsed += dt;
      if (r.delayElapsed < r.delay) return;
      // What is left of the step after the delay goes into the tween: delay 1, 0.9 waited and dt
      // 0.3 leave 0.2.
      dt = r.delayElapsed - r.delay;
      r.delayDone = true;
    }
    if (!r.started) {
      Startup(r, true);
      if (r.killed) return;
    }
    const float D = r.duration;
    int64_t l = r.loop;
    float t = r.time + dt;
    if (D <= 0) {
      // Aims at the last loop; MoveTo still walks the loops before it and fires onStep for each.
      l = r.loops > 0 ? r.loops - 1 : r.loop;
      t = 0;
    } else if (t >= D) {
      // Duration 2, time 1.5 and dt 3 give 4.5, which is two loops further at time 0.5.
      double q = std::floor(static_cast<double>(t) / D);
      // A very long step over a very short endless loop skips the loops in between.
      if (q > 10000 && r.loops < 0 && !r.isSequence) r.loop += static_cast<int64_t>(q) - 1;
      // l was read before any skip above, so the target loop stays right and a skip leaves MoveTo
      // one loop to walk.
      l += static_cast<int64_t>(q);
      t = static_cast<float>(t - q * D);
      if (t < 0) t = 0;
    }
    if (r.loops > 0 && l >= r.loops) {
      // Stops at the end of the last loop instead of the start of one that does not exist.
      l = r.loops - 1;
      t = D;
    }
    MoveTo(r, l, t, true, true);
  }

  // Goes back to the start without firing callbacks. The delay and the playing flag are left to
  // the caller.
  void Rewind(TweenRecord& r) {
    if (r.started) {
      if (r.isSequence)
        SeqRender(r, Internal(r, r.loop, r.time), 0, false);
      // SeqRender above needs the old loop and time, while ApplyLeaf below reads the new loop, so
      // the reset sits between them.
      r.loop = 0;
      r.time = 0;
      if (!r.isSequence) ApplyLeaf(r, 0, false);
    }
    r.entered = false;
    r.complete = false;
  }

  void GoToEnd(TweenRecord& r) {
    // Startup may turn an endless tween without length into a single loop, so loops is tested
    // after it.
    if (!r.started) Startup(r, true);
    if (r.killed) return;
    if (r.loops > 0) {
      MoveTo(r, r.loops - 1, r.duration, true, true);
    } else {
      MoveTo(r, r.loop, r.duration, true, true);
      // MoveTo never marks an endless tween complete, so its onComplete is fired here, at the end
      // of the current loop.
      if (!r.killed) Fire(r.onComplete);
    }
  }

  // Ends a tween, after a jump to its end if complete is true. Holding busy_ keeps the record in
  // place across the callbacks; the Collect at the end frees it unless an outer call still holds
  // busy_.
  void Kill(uint32_t index, bool complete, bool callbacks = true) {
    TweenRecord& r = pool_[index];
    if (r.killed) return;
    ++busy_;
    if (complete && !r.complete && r.TargetAlive()) {
      try {
        GoToEnd(r);
      } catch (const std::exception& e) {
        // The failure is logged and the kill still goes ahead.
        Log::Error(std::string("Tween failed: ") + e.what());
      }
    }
    // A callback run by GoToEnd may already have killed it.
    if (!r.killed) {
      KillIndex(index);
      // Fired after KillIndex, so a handle used inside onKill finds no tween and cannot kill it
      // twice.
      if (callbacks && r.TargetAlive()) Fire(r.onKill);
    }
    --busy_;
    Collect();
  }

  // Marks a record and, for a sequence, everything nested in it, without firing onKill. Adoptable
  // keeps a sequence from containing itself, so the recursion ends.
  void KillIndex(uint32_t index) {
    TweenRecord& r = pool_[index];
    if (r.killed) return;
    r.killed = true;
    r.playing = false;
    dead_.push_back(index);
    for (auto& c : r.children)
      if (c.index != kNone) KillIndex(c.index);
  }

  // Frees killed records once nothing is running through them.
  void Collect() {
    if (busy_ > 0 || dead_.empty()) return;
    // Has to happen before a slot is reused: Create adds the index again, and an old entry left
    // here would make the new tween step twice per update.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [&](uint32_t i) { return pool_[i].killed || pool_[i].nested; }),
                  active_.end());
    for (uint32_t i : dead_) {
      TweenRecord& r = pool_[i];
      if (!r.used) continue;
      uint32_t gen = r.gen + 1;
      r = TweenRecord{};
      // If the counter wraps to 0, it moves on to 1, since Find rejects 0.
      r.gen = gen == 0 ? 1 : gen;
      free_.push_back(i);
    }
    dead_.clear();
  }

  void Update(float dt, float udt) {
    ++busy_;
    // Callbacks may append to active_, so the loop works with indices and a fixed count, and new
    // tweens wait for the next update.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      uint32_t idx = active_[i];
      TweenRecord& r = pool_[idx];
      if (r.killed || r.nested || !r.playing || r.complete) continue;
      if (!r.TargetAlive()) {
        // The target is gone, so the tween ends without any callback.
        KillIndex(idx);
        continue;
      }
      try {
        Step(r, r.ignoreTimeScale ? udt : dt);
      } catch (const std::exception& e) {
        Log::Error(std::string("Tween failed and was killed: ") + e.what());
        KillIndex(idx);
        continue;
      }
      // The end is already reached, so Kill gets false; it still fires onKill.
      if (r.complete && r.autoKill && !r.killed) Kill(idx, false);
    }
    --busy_;
    // Collect returns early when nothing died, so tweens that were put into a sequence are dropped
    // from the list here.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [&](uint32_t i) { return pool_[i].killed || pool_[i].nested; }),
                  active_.end());
    Collect();
  }

  // ---- sequences ----

  bool Contains(uint32_t outer, uint32_t inner) {
    // Climbs from outer through its parents, which catches a sequence being added to itself or to
    // one nested in it.
    for (uint32_t p = outer; p != kNone; p = pool_[p].parent)
      if (p == inner) return true;
    return false;
  }

  // Checks that `child` can join sequence `seq`; returns the child's record or null.
  TweenRecord* Adoptable(TweenRecord* s, uint32_t seqIndex, const Tween& t) {
    if (!s) return nullptr;
    if (s->started) {
      Log::Warning("A sequence cannot change once it has started");
      return nullptr;
    }
    TweenRecord* c = Find(t.index_, t.gen_);
    if (!c) return nullptr;
    if (c->nested || c->started || Contains(seqIndex, t.index_)) {
      Log::Warning("A tween that has started or is in a sequence cannot be added to a sequence");
      return nullptr;
    }
    // From here on Update skips the child and its sequence moves it, so the caller must go on to
    // insert it.
    c->nested = true;
    c->parent = seqIndex;
    // The sequence needs the length now, before Startup could turn a speed into seconds.
    c->speedBased = false;
    if (c->loops < 0) {
      Log::Warning("An endless tween in a sequence plays once");
      c->loops = 1;
    }
    return c;
  }

  void InsertChild(TweenRecord& s, TweenChild child, bool front) {
    // The callers pass start 0 here, and no start is below 0, so the list stays sorted.
    if (front) {
      s.children.insert(s.children.begin(), std::move(child));
      return;
    }
    // upper_bound places a child after those with an equal start, so these run in the order they
    // were added.
    auto pos = std::upper_bound(s.children.begin(), s.children.end(), child.start,
                                [](float v, const TweenChild& c) { return v < c.start; });
    s.children.insert(pos, std::move(child));
  }

  // Makes room at the front. All starts move by the same amount, so the order holds.
  void Shift(TweenRecord& s, float by) {
    for (auto& c : s.children) c.start += by;
    s.duration += by;
    s.lastStart += by;
  }

  // A deque keeps references to its elements valid when it grows at the end. The code holds a
  // TweenRecord& across callbacks that may create tweens, which a vector would break.
  std::deque<TweenRecord> pool_;
  std::vector<uint32_t> active_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> dead_;
  // Counts the calls now working on records; it is a counter and not a flag because a callback may
  // start another such call.
  int busy_ = 0;
  int hookId_ = 0;
  // The fixed seed gives the same numbers on each run until SetRandomSeed is called.
  std::minstd_rand rng_{12345};
};

std::minstd_rand& TweenRandom() { return TweenManager::Get().rng_; }

// ---- Tween handle ----

namespace {
TweenManager& M() { return TweenManager::Get(); }
}  // namespace

bool Tween::IsActive() const { return TweenManager::Find(*this) != nullptr; }
bool Tween::IsPlaying() const {
  auto* r = TweenManager::Find(*this);
  return r && r->playing && !r->complete;
}
bool Tween::IsComplete() const {
  auto* r = TweenManager::Find(*this);
  return r && r->complete;
}
bool Tween::IsNested() const {
  auto* r = TweenManager::Find(*this);
  return r && r->nested;
}
float Tween::Duration(bool includeLoops) const {
  auto* r = TweenManager::Find(*this);
  if (!r) return 0;
  if (!includeLoops) return r->duration;
  return r->loops < 0 ? -1 : r->duration * static_cast<float>(r->loops);
}
float Tween::Elapsed(bool includeLoops) const {
  auto* r = TweenManager::Find(*this);
  if (!r) return 0;
  // At 1.5 seconds into loop 2 of a 2-second tween this gives 5.5. Time runs forward on yoyo loops
  // too.
  return includeLoops ? static_cast<float>(r->loop) * r->duration + r->time : r->time;
}
int64_t Tween::CompletedLoops() const {
  auto* r = TweenManager::Find(*this);
  if (!r) return 0;
  return r->complete ? r->loop + 1 : r->loop;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (auto* r = TweenManager::Find(*this)) {
    r->ease = ease;
    r->overshoot = overshootOrAmplitude;
    r->period = period;
    r->customEase = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
  return SetEase([curve](float t) { return curve.Evaluate(t); });
}
Tween& Tween::SetEase(std::function<float(float)> ease) {
  if (auto* r = TweenManager::Find(*this)) {
    r->ease = Ease::Custom;
    r->customEase = std::move(ease);
  }
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  auto* r = TweenManager::Find(*this);
  if (r && !r->started) {
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    if (r->nested && r->loops < 0) r->loops = 1;
    r->loopType = type;
  }
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  auto* r = TweenManager::Find(*this);
  // Still allowed during the delay, as a stepped tween starts only when the delay is over; time
  // already waited keeps counting.
  if (r && !r->started) {
    r->delay = std::max(0.f, seconds);
    r->delayDone = r->delay <= 0;
  }
  return *this;
}
Tween& Tween::SetSpeedBased(bool speedBased) {
  auto* r = TweenManager::Find(*this);
  if (r && !r->started && !r->isSequence) r->speedBased = speedBased;
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (auto* r = TweenManager::Find(*this)) r->ignoreTimeScale = ignoreTimeScale;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  auto* r = TweenManager::Find(*this);
  if (r && !r->started) r->relative = relative;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* r = TweenManager::Find(*this)) r->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetTarget(Object* target) {
  if (auto* r = TweenManager::Find(*this)) {
    r->target = target;
    // Must change together with target, or the tween would still end with the old object.
    r->life = target ? target->Life() : nullptr;
  }
  return *this;
}
Tween& Tween::From(bool relative) {
  auto* r = TweenManager::Find(*this);
  if (r && !r->started && !r->isSequence && r->plugin && !r->fromApplied && r->TargetAlive()) {
    r->plugin->MakeFrom(relative);
    r->fromApplied = true;
  }
  return *this;
}
Tween& Tween::OnStart(TweenCallback cb) {
  if (auto* r = TweenManager::Find(*this)) r->onStart = std::move(cb);
  return *this;
}
Tween& Tween::OnUpdate(TweenCallback cb) {
  if (auto* r = TweenManager::Find(*this)) r->onUpdate = std::move(cb);
  return *this;
}
Tween& Tween::OnStepComplete(TweenCallback cb) {
  if (auto* r = TweenManager::Find(*this)) r->onStep = std::move(cb);
  return *this;
}
Tween& Tween::OnComplete(TweenCallback cb) {
  if (auto* r = TweenManager::Find(*this)) r->onComplete = std::move(cb);
  return *this;
}
Tween& Tween::OnKill(TweenCallback cb) {
  if (auto* r = TweenManager::Find(*this)) r->onKill = std::move(cb);
  return *this;
}

void Tween::Kill(bool complete) {
  auto* r = TweenManager::Find(*this);
  if (!r) return;
  if (r->nested) {
    Log::Warning("A tween inside a sequence cannot be killed alone; kill the sequence");
    return;
  }
  M().Kill(index_, complete);
}
void Tween::Complete() {
  auto* r = TweenManager::Find(*this);
  if (!r || r->nested || r->loops < 0 || r->complete) return;
  auto& m = M();
  // Keeps a kill inside a callback from clearing the record, which is read again below.
  ++m.busy_;
  m.GoToEnd(*r);
  --m.busy_;
  if (!r->killed && r->complete && r->autoKill) m.Kill(index_, false);
  m.Collect();
}
void Tween::Pause() {
  if (auto* r = TweenManager::Find(*this)) r->playing = false;
}
void Tween::Play() {
  if (auto* r = TweenManager::Find(*this)) r->playing = true;
}
void Tween::TogglePause() {
  if (auto* r = TweenManager::Find(*this)) r->playing = !r->playing;
}
void Tween::Restart(bool includeDelay) {
  auto* r = TweenManager::Find(*this);
  if (!r || r->nested) return;
  auto& m = M();
  ++m.busy_;
  m.Rewind(*r);
  if (includeDelay) {
    r->delayElapsed = 0;
    r->delayDone = r->delay <= 0;
  } else {
    r->delayDone = true;
  }
  r->playing = true;
  --m.busy_;
  m.Collect();
}
void Tween::Rewind() {
  auto* r = TweenManager::Find(*this);
  if (!r || r->nested) return;
  auto& m = M();
  ++m.busy_;
  m.Rewind(*r);
  r->delayElapsed = 0;
  r->delayDone = r->delay <= 0;
  r->playing = false;
  --m.busy_;
  m.Collect();
}
void Tween::Goto(float seconds, bool andPlay) {
  auto* r = TweenManager::Find(*this);
  if (!r || r->nested) return;
  auto& m = M();
  ++m.busy_;
  // started is now set without a callback, so onStart does not fire later either.
  if (!r->started) m.Startup(*r, false);
  int64_t l;
  float t;
  TweenManager::ToLoopTime(*r, std::max(0.f, seconds), l, t);
  r->delayDone = true;
  m.MoveTo(*r, l, t, false, true);
  r->playing = andPlay;
  --m.busy_;
  m.Collect();
}

// ---- Sequence handle ----

Sequence::Sequence(const Tween& t) {
  if (auto* r = TweenManager::Find(t); r && r->isSequence) {
    index_ = t.index_;
    gen_ = t.gen_;
  }
}

Sequence& Sequence::Append(Tween t) {
  auto& m = M();
  TweenRecord* s = TweenManager::Find(*this);
  if (TweenRecord* c = m.Adoptable(s, index_, t)) {
    float at = s->duration;
    m.InsertChild(*s, {t.index_, at, nullptr}, false);
    s->duration = std::max(s->duration, at + c->Length());
    s->lastStart = at;
  }
  return *this;
}
Sequence& Sequence::Prepend(Tween t) {
  auto& m = M();
  TweenRecord* s = TweenManager::Find(*this);
  if (TweenRecord* c = m.Adoptable(s, index_, t)) {
    // Read after Adoptable, which may have cut an endless tween to one loop.
    float len = c->Length();
    m.Shift(*s, len);
    m.InsertChild(*s, {t.index_, 0, nullptr}, true);
    s->lastStart = 0;
  }
  return *this;
}
Sequence& Sequence::Join(Tween t) {
  auto& m = M();
  TweenRecord* s = TweenManager::Find(*this);
  if (TweenRecord* c = m.Adoptable(s, index_, t)) {
    float at = s->lastStart;
    m.InsertChild(*s, {t.index_, at, nullptr}, false);
    s->duration = std::max(s->duration, at + c->Length());
  }
  return *this;
}
Sequence& Sequence::Insert(float at, Tween t) {
  auto& m = M();
  TweenRecord* s = TweenManager::Find(*this);
  at = std::max(0.f, at);
  if (TweenRecord* c = m.Adoptable(s, index_, t)) {
    m.InsertChild(*s, {t.index_, at, nullptr}, false);
    s->duration = std::max(s->duration, at + c->Length());
    s->lastStart = at;
  }
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  TweenRecord* s = TweenManager::Find(*this);
  if (s && !s->started) s->duration += std::max(0.f, seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  TweenRecord* s = TweenManager::Find(*this);
  if (s && !s->started) M().Shift(*s, std::max(0.f, seconds));
  return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback cb) {
  TweenRecord* s = TweenManager::Find(*this);
  if (s && !s->started) M().InsertChild(*s, {kNone, s->duration, std::move(cb)}, false);
  return *this;
}
Sequence& Sequence::PrependCallback(TweenCallback cb) {
  TweenRecord* s = TweenManager::Find(*this);
  if (s && !s->started) M().InsertChild(*s, {kNone, 0, std::move(cb)}, true);
  return *this;
}
Sequence& Sequence::InsertCallback(float at, TweenCallback cb) {
  TweenRecord* s = TweenManager::Find(*this);
  if (s && !s->started) {
    at = std::max(0.f, at);
    M().InsertChild(*s, {kNone, at, std::move(cb)}, false);
    s->duration = std::max(s->duration, at);
  }
  return *this;
}

// ---- Tweens ----

void Tweens::Install() {
  auto& m = M();
  // Without this, a second Install would leave two hooks and step the tweens twice per frame.
  if (m.hookId_) App::RemoveHook(m.hookId_);
  m.hookId_ = App::AddHook(Phase::Late, [] { Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) { M().Update(deltaTime, unscaledDeltaTime); }

// Begins with no target and duration 0; adding children makes it longer. The engine:: prefix is
// needed because the method's name hides the type.
engine::Sequence Tweens::Sequence() {
  Tween t = M().Create(nullptr, nullptr, 0, true);
  return engine::Sequence(t);
}

Tween Tweens::Make(Object* target, std::unique_ptr<TweenPlugin> plugin, float duration) {
  return M().Create(target, std::move(plugin), duration, false);
}

// The getter and setter live in a plugin that the record owns. target is not written to here; it
// ties the tween to the object's life and lets Kill find it.
Tween Tweens::ToValue(Object* target, std::function<float()> g, std::function<void(float)> s, float end, float d) {
  return Make(target, std::make_unique<ValuePlugin<float>>(std::move(g), std::move(s), end), d);
}
Tween Tweens::ToValue(Object* target, std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float d) {
  return Make(target, std::make_unique<ValuePlugin<Vec2>>(std::move(g), std::move(s), end), d);
}
Tween Tweens::ToValue(Object* target, std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float d) {
  return Make(target, std::make_unique<ValuePlugin<Vec3>>(std::move(g), std::move(s), end), d);
}
Tween Tweens::ToValue(Object* target, std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
  return Make(target, std::make_unique<ValuePlugin<Color>>(std::move(g), std::move(s), end), d);
}

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  auto& m = M();
  int count = 0;
  // Held over the whole loop, so that no slot is freed and reused while the loop still runs
  // through the pool.
  ++m.busy_;
  const size_t n = m.pool_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord& r = m.pool_[i];
    // The life test matters because a new object may have the address of a dead one.
    if (!r.used || r.killed || r.muted || r.target != target || !r.TargetAlive()) continue;
    ++count;
    if (!r.nested) {
      m.Kill(static_cast<uint32_t>(i), complete);
    } else {
      // A nested tween cannot leave its sequence, so it writes its end value if asked and is then
      // muted, while the sequence plays on.
      if (complete && r.started && !r.isSequence && r.TargetAlive()) {
        r.loop = r.loops - 1;
        r.time = r.duration;
        m.ApplyLeaf(r, m.Internal(r, r.loop, r.time), true);
      }
      r.muted = true;
    }
  }
  --m.busy_;
  m.Collect();
  return count;
}

int Tweens::KillAll(bool complete) {
  auto& m = M();
  int count = 0;
  ++m.busy_;
  const size_t n = m.active_.size();  // tweens made by kill callbacks survive
  for (size_t i = 0; i < n; ++i) {
    uint32_t idx = m.active_[i];
    TweenRecord& r = m.pool_[idx];
    if (r.killed || r.nested) continue;
    ++count;
    m.Kill(idx, complete);
  }
  --m.busy_;
  m.Collect();
  return count;
}

void Tweens::PauseAll() {
  auto& m = M();
  for (uint32_t i : m.active_)
    if (!m.pool_[i].nested) m.pool_[i].playing = false;
}

void Tweens::PlayAll() {
  auto& m = M();
  for (uint32_t i : m.active_)
    if (!m.pool_[i].nested && !m.pool_[i].killed) m.pool_[i].playing = true;
}

// A paused tween, or one still in its delay, counts as well; a finished one does not.
bool Tweens::IsTweening(const Object* target) {
  if (!target) return false;
  for (const TweenRecord& r : M().pool_)
    if (r.used && !r.killed && !r.muted && r.target == target && !r.complete && r.TargetAlive()) return true;
  return false;
}

// Includes paused tweens and finished ones kept by SetAutoKill(false).
int Tweens::ActiveCount() {
  auto& m = M();
  int n = 0;
  for (uint32_t i : m.active_)
    if (!m.pool_[i].killed && !m.pool_[i].nested) ++n;
  return n;
}

// A purely multiplicative generator would be stuck at state 0, so 0 becomes 1 and both seeds give
// the same numbers.
void Tweens::SetRandomSeed(uint32_t seed) { M().rng_.seed(seed ? seed : 1); }

}  // namespace engine
