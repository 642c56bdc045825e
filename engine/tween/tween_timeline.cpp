// The timeline: how a tween or sequence moves through its loops, eases, children and callbacks,
// and how a sequence is put together.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// ---- timeline ----

float TweenManager::EaseOf(const TweenRecord& r, float p) const {
  // An unset ease is looked up on each call, so a changed default also reaches running tweens.
  if (r.customEase) return r.customEase(p);
  return EaseValue(r.ease == Ease::Unset ? Tweens::defaultEase : r.ease, p, r.overshoot, r.period);
}

void TweenManager::Fire(TweenCallback& cb) {
  if (!cb) return;
  // The callback may replace itself, so it runs from a local: moved there rather than copied (a copy
  // of large captures would allocate at every call), and put back afterwards unless a new one took
  // its place. While it runs no record is recycled, so `cb` still belongs to the same tween; the
  // records it killed are freed by the next walk, not under the caller's feet (Call never throws).
  ++busy_;
  TweenCallback run = std::move(cb);
  cb = nullptr;
  Call(run);
  if (!cb) cb = std::move(run);
  --busy_;
}

// Stops exceptions here, so a failing callback is logged and the tween goes on. One thrown by a
// plugin or custom ease passes through to Update, which kills the tween.
void TweenManager::Call(const TweenCallback& cb) {
  try {
    cb();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween callback failed: ") + e.what());
  } catch (...) {
    Log::Error("Tween callback failed with an unknown exception");
  }
}

void TweenManager::Startup(TweenRecord& r, bool callbacks) {
  r.started = true;
  if (!r.isSequence && r.plugin && !r.muted && r.TargetAlive()) {
    // After MakeFrom both ends are known, and Setup would read the start value over them.
    if (!r.fromApplied) r.plugin->Setup(r.relative);
    if (r.speedBased && !r.nested) {
      // For speed-based tweens `duration` holds units per second until now: a distance of 10 at 5
      // becomes 2 s. Distance needs the ends set above.
      float speed = r.duration;
      r.duration = speed > 0 ? r.plugin->Distance() / speed : 0;
    }
  }
  // An endless loop without length could never advance, so it plays once.
  if (r.duration <= 0 && r.loops < 0) r.loops = 1;
  if (callbacks) Fire(r.onStart);
}

void TweenManager::ApplyLeaf(TweenRecord& r, float internal, bool forward) {
  if (r.muted || !r.plugin) return;
  if (!r.TargetAlive()) {
    r.muted = true;
    return;
  }
  // Without a length there is no progress to divide, so the direction picks the end or the start.
  float p = r.duration > 0 ? internal / r.duration : (forward ? 1.f : 0.f);
  float e = EaseOf(r, p);
  // In loop 2 at eased progress 0.5, a ValuePlugin from 0 to 10 writes 25.
  int64_t k = r.loopType == LoopType::Incremental ? r.loop : 0;
  r.plugin->Apply(e, k);
}

void TweenManager::Render(TweenRecord& r, float from, float to, bool callbacks, bool forward) {
  // `from` matters only to sequences, which must know what they pass; a leaf's value follows from
  // `to` alone. In an odd yoyo loop of 4 s, going from 1 to 2 becomes 3 to 2, so the children run
  // backwards.
  if (r.isSequence)
    SeqRender(r, Internal(r, r.loop, from), Internal(r, r.loop, to), callbacks);
  else
    ApplyLeaf(r, Internal(r, r.loop, to), forward);
}

// Moves a sequence's children from internal time `from` to `to` (either direction).
void TweenManager::SeqRender(TweenRecord& s, float from, float to, bool callbacks) {
  if (s.muted) return;
  auto& ch = s.children;
  if (to >= from) {
    bool fresh = !s.entered;
    s.entered = true;
    for (size_t i = 0; i < ch.size(); ++i) {
      if (s.killed) return;
      TweenChild& c = ch[i];
      if (c.index == kNoTween) {
        // The span excludes `from` and includes `to`, so steps 0 to 1 and 1 to 2 fire a callback
        // at 1 once. `fresh` adds those lying exactly on the first `from`, such as time 0.
        if (callbacks && c.start <= to && (c.start > from || (fresh && c.start == from))) Call(c.callback);
        continue;
      }
      TweenRecord& k = pool_[c.index];
      if (k.killed || k.muted) continue;
      // A child not yet reached stays unstarted, so its start value is read only when its turn
      // comes.
      if (to < c.start && !k.started) continue;
      if (k.complete && from >= c.start + k.Length()) continue;
      GotoChild(k, std::clamp(to - c.start, 0.f, k.Length()), callbacks, true);
    }
  } else {
    // Backwards in reverse order, so where children share a target the earliest one writes last
    // and its value stands.
    for (size_t i = ch.size(); i-- > 0;) {
      if (s.killed) return;
      TweenChild& c = ch[i];
      if (c.index == kNoTween) {
        // The mirror of the forward span: `to` is included and `from` is not.
        if (callbacks && c.start >= to && c.start < from) Call(c.callback);
        continue;
      }
      TweenRecord& k = pool_[c.index];
      if (k.killed || k.muted || !k.started) continue;
      GotoChild(k, std::clamp(to - c.start, 0.f, k.Length()), callbacks, false);
    }
  }
}

void TweenManager::GotoChild(TweenRecord& k, float local, bool callbacks, bool forward) {
  float t = local - k.delay;
  // Inside the child's delay: an unstarted child waits, a started one is held at its start value.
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
void TweenManager::ToLoopTime(const TweenRecord& r, float t, int64_t& loop, float& time) {
  if (r.duration <= 0) {
    loop = r.loops > 0 ? r.loops - 1 : 0;
    time = 0;
    return;
  }
  // With 3 loops of 2 s, t = 5 gives loop 2, time 1. At t = 6 the quotient is 3, past the last
  // loop, so the result is loop 2 at time 2, its end.
  double q = std::floor(static_cast<double>(t) / r.duration);
  loop = static_cast<int64_t>(q);
  time = static_cast<float>(t - q * r.duration);
  if (time < 0) time = 0;
  if (r.loops > 0 && loop >= r.loops) {
    loop = r.loops - 1;
    time = r.duration;
  }
}

void TweenManager::MoveTo(TweenRecord& r, int64_t tl, float tt, bool callbacks, bool dirHint) {
  if (!r.started) {
    Startup(r, callbacks);
    if (r.killed) return;
  }
  // Read after Startup, which may turn a speed into a duration.
  const float D = r.duration;
  // When the position does not change, dirHint decides, which matters to tweens without length.
  bool forward = tl > r.loop || (tl == r.loop && (tt > r.time || (tt == r.time && dirHint)));
  if (forward) {
    while (r.loop < tl) {
      // Each loop passed is played to its end, so its callbacks and onStep are not lost in a long
      // step.
      Render(r, r.time, D, callbacks, true);
      if (r.killed) return;
      r.time = D;
      if (callbacks) Fire(r.onStep);
      if (r.killed) return;
      ++r.loop;
      r.time = 0;
      if (r.isSequence && r.loopType != LoopType::Yoyo) {
        // Winds the children back silently for the next loop; clearing `entered` lets callbacks at
        // time 0 run again. A yoyo simply turns round where it stands.
        SeqRender(r, D, 0, false);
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
      if (r.isSequence && r.loopType != LoopType::Yoyo) SeqRender(r, 0, D, false);
    }
    Render(r, r.time, tt, callbacks, false);
  }
  if (r.killed) return;
  r.time = tt;
  bool done = r.loops > 0 && r.loop >= r.loops - 1 && r.time >= D;
  if (callbacks && r.onUpdate) Call(r.onUpdate);
  if (r.killed) return;
  if (done && !r.complete) {
    r.complete = true;
    if (callbacks) {
      // The loop above fires onStep only for loops it leaves, so the last one gets its step here:
      // of 3 loops, two there and one here.
      Fire(r.onStep);
      if (!r.killed) Fire(r.onComplete);
    }
  } else if (!done) {
    // Moving back from the end lets the tween complete again.
    r.complete = false;
  }
}

// Advances a top-level tween by dt seconds of its own clock.
void TweenManager::Step(TweenRecord& r, float dt) {
  if (!r.delayDone) {
    r.delayElapsed += dt;
    if (r.delayElapsed < r.delay) return;
    // Time beyond the delay is not lost: with a delay of 1, 0.9 elapsed and a step of 0.3, the
    // tween starts 0.2 in.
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
    l = r.loops > 0 ? r.loops - 1 : r.loop;
    t = 0;
  } else if (t >= D) {
    double q = std::floor(static_cast<double>(t) / D);
    // A very long step over a very short endless loop skips the loops in between.
    if (q > 10000 && r.loops < 0 && !r.isSequence) r.loop += static_cast<int64_t>(q) - 1;
    // `l` was read before any skip, so it still names the right loop, and MoveTo has just one
    // boundary left to cross.
    l += static_cast<int64_t>(q);
    t = static_cast<float>(t - q * D);
    if (t < 0) t = 0;
  }
  if (r.loops > 0 && l >= r.loops) {
    l = r.loops - 1;
    t = D;
  }
  MoveTo(r, l, t, true, true);
}

void TweenManager::Rewind(TweenRecord& r) {
  if (r.started) {
    if (r.isSequence)
      SeqRender(r, Internal(r, r.loop, r.time), 0, false);
    // Reset before ApplyLeaf, which reads r.loop for incremental loops. `started` stays set, so
    // the start value is not read again.
    r.loop = 0;
    r.time = 0;
    if (!r.isSequence) ApplyLeaf(r, 0, false);
  }
  r.entered = false;
  r.complete = false;
}

void TweenManager::GoToEnd(TweenRecord& r) {
  // Startup may change both duration and loops, so it must run before they are passed to MoveTo.
  if (!r.started) Startup(r, true);
  if (r.killed) return;
  if (r.loops > 0) {
    MoveTo(r, r.loops - 1, r.duration, true, true);
  } else {
    MoveTo(r, r.loop, r.duration, true, true);
    // MoveTo never marks an endless tween done, so onComplete is fired here after the current loop
    // has ended.
    if (!r.killed) Fire(r.onComplete);
  }
}

// ---- sequences ----

bool TweenManager::Contains(uint32_t outer, uint32_t inner) {
  // The walk begins with `outer` itself, so a sequence can be added neither to itself nor to one
  // nested inside it.
  for (uint32_t p = outer; p != kNoTween; p = pool_[p].parent)
    if (p == inner) return true;
  return false;
}

// Checks that `child` can join sequence `seq`; returns the child's record or null.
TweenRecord* TweenManager::Adoptable(TweenRecord* s, uint32_t seqIndex, const Tween& t) {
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
  // Passing the checks already adopts the tween: Update skips it from now on. With speedBased off,
  // its duration counts as seconds.
  c->nested = true;
  c->parent = seqIndex;
  c->speedBased = false;
  if (c->loops < 0) {
    Log::Warning("An endless tween in a sequence plays once");
    c->loops = 1;
  }
  return c;
}

void TweenManager::InsertChild(TweenRecord& s, TweenChild child, bool front) {
  // The front path does no search, so the child must not start later than the present first one.
  // The search below needs the list sorted, and puts equal starts in the order they were added.
  if (front) {
    s.children.insert(s.children.begin(), std::move(child));
    return;
  }
  auto pos = std::upper_bound(s.children.begin(), s.children.end(), child.start,
                              [](float v, const TweenChild& c) { return v < c.start; });
  s.children.insert(pos, std::move(child));
}

void TweenManager::Shift(TweenRecord& s, float by) {
  // All starts move alike, so the order holds: starts 0 and 2 in a length of 3, shifted by 1,
  // become 1 and 3 in 4.
  for (auto& c : s.children) c.start += by;
  s.duration += by;
  s.lastStart += by;
}

}  // namespace engine
