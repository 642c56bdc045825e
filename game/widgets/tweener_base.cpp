/*
 * Runs the clock shared by the tween components. Update advances mFactor by the signed rate from
 * amountPerDelta, applies the style at the ends, and passes the factor to Sample, which shapes it
 * and calls the subclass's OnUpdate. The sign of mAmountPerDelta is the direction; Play, Toggle
 * and PingPong change it.
 */
#include "game/widgets/tweener_base.h"

#include <cmath>
#include <exception>

#include "engine/log.h"
#include "engine/time.h"

namespace game {

float TweenerBase::amountPerDelta() {
  if (duration <= 0) return mAmountPerDelta < 0 ? -1000.f : 1000.f;
  // The rate is recomputed only when `duration` has changed, and keeps its sign: 0.5 s in reverse
  // gives -2 per second.
  if (mDuration != duration) {
    mDuration = duration;
    mAmountPerDelta = std::fabs(1.f / duration) * (mAmountPerDelta < 0 ? -1.f : 1.f);
  }
  return mAmountPerDelta;
}

void TweenerBase::Update() {
  const float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  const double now = ignoreTimeScale ? engine::Time::unscaledTime() : engine::Time::time();
  // The delay counts from the first Update after a restart, not from the call that enabled the
  // component.
  if (!mStarted) {
    mStarted = true;
    mStartTime = now + delay;
  }
  if (now < mStartTime) return;

  mFactor += dt * amountPerDelta();
  if (style == Style::Loop) {
    // Keeps the overshoot, so 1.25 becomes 0.25 and -0.25 becomes 0.75.
    if (mFactor > 1 || mFactor < 0) mFactor -= std::floor(mFactor);
  } else if (style == Style::PingPong) {
    if (mFactor > 1) {
      // Reflects the overshoot and turns round: 1.25 becomes 0.75, now running backwards.
      mFactor = 1 - (mFactor - std::floor(mFactor));
      mAmountPerDelta = -mAmountPerDelta;
    } else if (mFactor < 0) {
      mFactor = -mFactor;
      mFactor -= std::floor(mFactor);
      mAmountPerDelta = -mAmountPerDelta;
    }
  }
  if (style == Style::Once && (duration == 0 || mFactor > 1 || mFactor < 0)) {
    mFactor = mFactor < 0 ? 0 : (mFactor > 1 ? 1 : mFactor);
    // The end value is written before Finish, so callbacks already see it.
    Sample(mFactor, true);
    Finish();
  } else {
    Sample(mFactor, false);
  }
}

void TweenerBase::Finish() {
  // Disabled before the callbacks so that a callback may play it again.
  SetEnabled(false);
  // Iterates over a copy, because a callback may add or remove callbacks.
  auto callbacks = onFinished_;
  for (auto& [handle, cb] : callbacks) {
    if (!cb) continue;
    try {
      cb();
    } catch (const std::exception& e) {
      engine::Log::Error("TweenerBase: finished callback failed on " + name() + ": " + e.what());
    }
  }
}

void TweenerBase::Sample(float factor, bool isFinished) {
  float t = factor < 0 ? 0 : (factor > 1 ? 1 : factor);
  float v = Ease(easeType, t);
  // Bends the eased value further: 0.5 becomes 0.25 for side -1 and 0.75 for side 1; otherwise
  // 0.25 becomes 0.125 and 0.75 becomes 0.875.
  if (steeperCurves) {
    switch (EaseSide(easeType)) {
      case -1: v = v * v; break;
      case 1: v = 1 - (1 - v) * (1 - v); break;
      default:
        v = v < 0.5f ? 2 * v * v : 1 - 2 * (1 - v) * (1 - v);
        break;
    }
  }
  if (animationCurve && !animationCurve->empty()) v = animationCurve->Evaluate(v);
  OnUpdate(v, isFinished);
}

// Keeps mFactor, so a tween reversed midway turns back from where it is. Only a disabled one waits
// through the delay again.
void TweenerBase::Play(bool forward) {
  mAmountPerDelta = std::fabs(amountPerDelta());
  if (!forward) mAmountPerDelta = -mAmountPerDelta;
  if (!enabled()) {
    mStarted = false;
    SetEnabled(true);
  }
}

void TweenerBase::ResetToBeginning() {
  mStarted = false;
  mFactor = amountPerDelta() < 0 ? 1.f : 0.f;
  Sample(mFactor, false);
}

void TweenerBase::Toggle() {
  // At factor 0 the direction is always forward; anywhere above it the direction flips.
  if (mFactor > 0) mAmountPerDelta = -amountPerDelta();
  else mAmountPerDelta = std::fabs(amountPerDelta());
  if (!enabled()) {
    mStarted = false;
    SetEnabled(true);
  }
}

void TweenerBase::PrepareBegin(float newDuration) {
  mStarted = false;
  duration = newDuration;
  // Forces amountPerDelta to recompute, and the positive rate set below makes the result forward.
  mDuration = 0;
  mFactor = 0;
  mAmountPerDelta = 1000;
  mAmountPerDelta = std::fabs(amountPerDelta());
  style = Style::Once;
  easeType = EaseType::linear;
  animationCurve.reset();
  SetEnabled(true);
}

void TweenerBase::SetOnFinished(Callback cb) {
  onFinished_.clear();
  if (cb) AddOnFinished(std::move(cb));
}

int TweenerBase::AddOnFinished(Callback cb) {
  int h = nextHandle_++;
  onFinished_.emplace_back(h, std::move(cb));
  return h;
}

void TweenerBase::RemoveOnFinished(int handle) {
  for (auto it = onFinished_.begin(); it != onFinished_.end(); ++it)
    if (it->first == handle) {
      onFinished_.erase(it);
      return;
    }
}

}  // namespace game
