/*
 * Plays animation clips on game objects as a small state machine. Enabled animators add themselves
 * to a shared list, and a hook on the Late phase steps the active ones once per frame with scaled
 * or unscaled time. A step first follows a matching trigger transition, then advances the state's
 * time, fires the events passed and writes the clip's values into the objects. A state that ends
 * reports it and, unless it loops, may move on through an exit transition. InstallAnimation must
 * have run for any of this stepping to happen.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/app.h"
#include "engine/time.h"

namespace engine {
namespace {

struct Registry {
  std::vector<Animator*> live;
  std::vector<Ref<Animator>> stepping;  // the step's copy, kept for its capacity
  Connection hook;
};

Registry& R() {
  static Registry r;
  return r;
}

// Refs rather than raw pointers, since an animator destroyed by an earlier one's callback then
// reads as null and is skipped.
void StepAll() {
  // An animator's step may enable or disable others: the step goes over the ones live when it began.
  std::vector<Ref<Animator>> animators = std::move(R().stepping);
  animators.clear();
  for (Animator* a : R().live) animators.emplace_back(a);
  for (auto& a : animators)
    if (Animator* anim = a.get(); anim && anim->isActiveAndEnabled())
      anim->Step(anim->updateMode == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                       : Time::deltaTime());
  animators.clear();
  R().stepping = std::move(animators);
}

}  // namespace

void InstallAnimation() {
  // A second call keeps the existing hook, so animators are not stepped twice a frame.
  if (R().hook) return;
  R().hook = App::OnPhase(Phase::Late).Connect(StepAll, -50);
}

void ShutdownAnimation() {
  R().hook.Disconnect();
}

void Animator::OnEnable() {
  R().live.push_back(this);
  // The first enable keeps the state already entered during setup; later ones drop pending
  // triggers and restart at the default state.
  if (enabledBefore_) {
    triggers_.clear();
    if (!default_.empty()) Enter(default_, 0);
  }
  enabledBefore_ = true;
}

void Animator::OnDisable() {
  auto& v = R().live;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Animator::AddState(const std::string& name, AnimationClipPtr clip, float stateSpeed) {
  // A duplicate name is ignored and the first clip stays. The first state added becomes both
  // default and current.
  if (Find(name)) return;
  states_.push_back({name, std::move(clip), stateSpeed});
  if (default_.empty()) default_ = name;
  if (current_.empty()) Enter(name, 0);
}

bool Animator::HasState(const std::string& name) const { return Find(name) != nullptr; }

void Animator::SetDefaultState(const std::string& name) {
  if (!Find(name)) return;
  // Leaves the current state alone; the new default counts from the next re-enable.
  default_ = name;
}

void Animator::AddTransition(const std::string& from, const std::string& to, const std::string& trigger) {
  transitions_.push_back({from, to, trigger});
}

void Animator::AddExitTransition(const std::string& from, const std::string& to) {
  // The empty trigger marks an exit transition, which Step follows only when a non-looping state
  // completes.
  transitions_.push_back({from, to, ""});
}

void Animator::SetTrigger(const std::string& name) {
  if (!IsTriggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(const std::string& name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

const Animator::State* Animator::Find(const std::string& name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

AnimationClipPtr Animator::ClipOf(const std::string& state) const {
  const State* s = Find(state);
  return s ? s->clip : nullptr;
}

void Animator::Enter(const std::string& name, float time) {
  current_ = name;
  time_ = time;
  completed_ = false;
  // Makes the next Step treat time 0 as not yet played, so events there fire.
  sampled_ = false;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  const State* s = Find(state);
  if (!s) {
    Log::Warning("Animator on \"" + name() + "\" has no state \"" + state + "\"");
    return;
  }
  float len = s->clip ? s->clip->length() : 0;
  // Normalized 0.5 of a 2 s clip starts at 1 s; negative values start at 0.
  Enter(state, std::max(0.f, normalizedTime) * len);
  if (s->clip) {
    s->clip->Sample(gameObject(), time_);
    sampled_ = true;
  }
}

float Animator::currentClipLength() const {
  const State* s = Find(current_);
  return s && s->clip ? s->clip->length() : 0;
}

float Animator::normalizedTime() const {
  float len = currentClipLength();
  // Avoids dividing by zero: a state without length reads 0 until it completes, then 1.
  if (len <= 0) return completed_ ? 1.f : 0.f;
  return time_ / len;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  const State* s = Find(current_);
  AnimatorStateInfo info;
  info.name = current_;
  info.normalizedTime = normalizedTime();
  info.length = currentClipLength();
  info.loop = s && s->clip && s->clip->loop;
  return info;
}

void Animator::Step(float dt) {
  if (current_.empty()) return;
  // A trigger transition from the current state (or from any state), the first that matches.
  for (const Transition& t : transitions_) {
    if (t.trigger.empty() || (!t.from.empty() && t.from != current_) || !IsTriggerSet(t.trigger)) continue;
    // A missing target leaves the trigger set.
    if (!Find(t.to)) continue;
    ResetTrigger(t.trigger);
    Enter(t.to, 0);
    dt = 0;  // the new state starts at its beginning this frame
    break;
  }
  const State* s = Find(current_);
  if (!s) return;
  // This copy keeps the clip alive while callbacks run; `s` points into states_, which a callback
  // may reallocate by adding a state.
  AnimationClipPtr clip = s->clip;
  float len = clip ? clip->length() : 0;
  float before = sampled_ ? time_ : -1.f;
  time_ += dt * speed * s->speed;
  if (time_ < 0) time_ = 0;
  // Callbacks below may destroy this animator or change its state; after each, the step stops
  // rather than touch freed memory or another state's time.
  Ref<Animator> self(this);
  std::string state = current_;

  if (clip && clip->loop && len > 0) {
    int cycles = 0;
    // With length 1, going from 0.9 to 1.2 fires the events in (0.9, 1], completes one loop, then
    // fires those from 0 to 0.2. The cap bounds the work of one huge step.
    while (time_ >= len && cycles < 1000) {
      clip->FireEvents(before, len);
      before = -1;
      time_ -= len;
      ++cycles;
      onStateComplete.Emit(state);
      if (!self || current_ != state) return;
    }
    clip->FireEvents(before, time_);
    if (!self || current_ != state) return;
    clip->Sample(gameObject(), time_);
    sampled_ = true;
    return;
  }

  if (time_ >= len) time_ = len;
  if (clip) {
    clip->FireEvents(before, time_);
    if (!self || current_ != state) return;
    clip->Sample(gameObject(), time_);
  }
  sampled_ = true;
  // completed_ limits the signal to once per entry. A state without a clip has length 0 and
  // completes on its first step.
  if (time_ >= len && !completed_) {
    completed_ = true;
    onStateComplete.Emit(state);
    if (!self || current_ != state) return;
    for (const Transition& t : transitions_)
      if (t.trigger.empty() && t.from == state && Find(t.to)) {
        Enter(t.to, 0);
        if (const State* n = Find(t.to); n && n->clip) {
          n->clip->Sample(gameObject(), 0);
          sampled_ = true;
        }
        break;
      }
  }
}

}  // namespace engine
