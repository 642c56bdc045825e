// The Tween and Sequence handles: every call finds its record by index and generation first.
#include <algorithm>

#include "engine/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace {
// Fetches the one manager, which Get builds on first use. A handle carries an index and a
// generation, not a record, so the calls below look the record up afresh, and a stale handle does
// nothing or returns false or 0. Setters return the handle itself so that calls can be chained.
TweenManager& M() { return TweenManager::Get(); }
}  // namespace

// ---- Tween handle ----


bool Tween::IsActive() const { return TweenManager::Find(*this) != nullptr; }
// Also true while the delay runs, because the playing flag does not wait for it.
bool Tween::IsPlaying() const {
  auto* r = TweenManager::Find(*this);
  return r && r->playing && !r->complete;
}
// With auto-kill on, Update kills a top-level tween just after it completes, so a later call finds
// no record and gets false.
bool Tween::IsComplete() const {
  auto* r = TweenManager::Find(*this);
  return r && r->complete;
}
bool Tween::IsNested() const {
  auto* r = TweenManager::Find(*this);
  return r && r->nested;
}
// The delay is not counted, and an endless tween gives -1 when loops are included. A 2-second
// tween with 3 loops gives 2 or 6.
float Tween::Duration(bool includeLoops) const {
  auto* r = TweenManager::Find(*this);
  if (!r) return 0;
  if (!includeLoops) return r->duration;
  return r->loops < 0 ? -1 : r->duration * static_cast<float>(r->loops);
}
float Tween::Elapsed(bool includeLoops) const {
  auto* r = TweenManager::Find(*this);
  if (!r) return 0;
  return includeLoops ? static_cast<float>(r->loop) * r->duration + r->time : r->time;
}
// The loop index stays on the last loop at completion, so one is added: with 3 loops it stops at 2
// and this returns 3.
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
    // EaseOf tries the custom function first, so an old one left here would override the new ease.
    r->customEase = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
  // The lambda holds its own copy of the curve object, so the caller's may go out of scope.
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
    // A negative count becomes -1 (endless) and 0 becomes 1.
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    // A sequence needs a finite length for its children, so a nested tween cannot be endless.
    if (r->nested && r->loops < 0) r->loops = 1;
    r->loopType = type;
  }
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  auto* r = TweenManager::Find(*this);
  if (r && !r->started) {
    r->delay = std::max(0.f, seconds);
    r->delayDone = r->delay <= 0;
  }
  return *this;
}
Tween& Tween::SetSpeedBased(bool speedBased) {
  auto* r = TweenManager::Find(*this);
  // A sequence gets its length from its children, so a speed has no meaning for it.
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
  // The lookup is needed although only the index is passed on: index_ alone could name a slot that
  // another tween now uses.
  if (TweenManager::Find(*this)) M().SetTarget(index_, target);
  return *this;
}
Tween& Tween::From(bool relative) {
  auto* r = TweenManager::Find(*this);
  // Works once, before the start. fromApplied then makes Startup skip the usual Setup, so a later
  // SetRelative has no effect.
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
// Fires for the tween or sequence that is killed itself; children that die with their sequence do
// not fire theirs.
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
  // An endless tween has no last loop to jump to.
  if (!r || r->nested || r->loops < 0 || r->complete) return;
  auto& m = M();
  TweenManager::Busy busy(m);  // a setter or callback may throw
  m.GoToEnd(*r);
  // A callback run by GoToEnd may already have killed the tween.
  if (!r->killed && r->complete && r->autoKill) m.Kill(index_, false);
}
// Update reads this flag for top-level tweens only; a nested tween follows its sequence whatever
// its own flag says.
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
  TweenManager::Busy busy(m);  // a setter or callback may throw
  m.Rewind(*r);
  if (includeDelay) {
    r->delayElapsed = 0;
    r->delayDone = r->delay <= 0;
  } else {
    r->delayDone = true;
  }
  r->playing = true;
}
void Tween::Rewind() {
  auto* r = TweenManager::Find(*this);
  if (!r || r->nested) return;
  auto& m = M();
  TweenManager::Busy busy(m);  // a setter or callback may throw
  m.Rewind(*r);
  r->delayElapsed = 0;
  r->delayDone = r->delay <= 0;
  r->playing = false;
}
void Tween::Goto(float seconds, bool andPlay) {
  auto* r = TweenManager::Find(*this);
  if (!r || r->nested) return;
  auto& m = M();
  TweenManager::Busy busy(m);  // a setter or callback may throw
  // Must come before ToLoopTime, because a speed-based tween has its duration in seconds only
  // after Startup.
  if (!r->started) m.Startup(*r, false);
  int64_t l;
  float t;
  TweenManager::ToLoopTime(*r, std::max(0.f, seconds), l, t);
  r->delayDone = true;
  m.MoveTo(*r, l, t, false, true);
  r->playing = andPlay;
}

// ---- Sequence handle ----

Sequence::Sequence(const Tween& t) {
  if (auto* r = TweenManager::Find(t); r && r->isSequence) {
    index_ = t.index_;
    gen_ = t.gen_;
  }
}

// Places the tween at the current end. In a 3-second sequence, a tween of length 2 starts at 3 and
// the duration becomes 5; lastStart becomes 3, so a Join that follows runs alongside it.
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
    float len = c->Length();
    // Shift comes before the insert, or the new child would be moved away from 0 as well.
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
    // lastStart is only read here, so several joins in a row share one start.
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
    // Grows only if the child ends past the current end: in a 4-second sequence, length 3 at 2
    // gives 5, while length 1 at 2 leaves 4.
    s->duration = std::max(s->duration, at + c->Length());
    s->lastStart = at;
  }
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  TweenRecord* s = TweenManager::Find(*this);
  // lastStart does not move, so a Join after an interval still lines up with the tween before it.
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
  if (s && !s->started) M().InsertChild(*s, {kNoTween, s->duration, std::move(cb)}, false);
  return *this;
}
Sequence& Sequence::PrependCallback(TweenCallback cb) {
  TweenRecord* s = TweenManager::Find(*this);
  // Goes in front of everything at time 0, so of several prepended callbacks the last one added
  // runs first.
  if (s && !s->started) M().InsertChild(*s, {kNoTween, 0, std::move(cb)}, true);
  return *this;
}
Sequence& Sequence::InsertCallback(float at, TweenCallback cb) {
  TweenRecord* s = TweenManager::Find(*this);
  if (s && !s->started) {
    at = std::max(0.f, at);
    M().InsertChild(*s, {kNoTween, at, std::move(cb)}, false);
    // A callback past the end must stretch the sequence, or playback would stop before reaching
    // it.
    s->duration = std::max(s->duration, at);
  }
  return *this;
}

}  // namespace engine
