/*
 * Eases a button's target between its start, hover and pressed looks. Pointer events arrive at
 * TweenTo, which makes sure the start value has been captured and then calls the subclass's Tween.
 * Each subclass keeps its own start value, and disabling the component puts that value back.
 */
#include "game/widgets/button_effects.h"

#include "game/widgets/tween_transforms.h"

namespace game {

void ButtonEffectBase::Start() {
  // TweenTo may call this ahead of the engine, so a second run must do nothing: it could capture a
  // half-eased value as the start look.
  if (mStarted) return;
  mStarted = true;
  if (!tweenTarget) tweenTarget = engine::Ref(transform());
  KeepStart();
}

void ButtonEffectBase::OnDisable() {
  if (mStarted && tweenTarget) Restore();
}

void ButtonEffectBase::TweenTo(Look look) {
  if (!mStarted) Start();
  if (tweenTarget) Tween(look);
}

void UIButtonScale::KeepStart() { mScale = tweenTarget->localScale(); }
void UIButtonScale::Tween(Look look) {
  engine::Vec3 v = look == Look::Start ? mScale : look == Look::Hover ? hover : pressed;
  TweenScale::Begin(tweenTarget->gameObject(), duration, v);
}
void UIButtonScale::Restore() {
  if (auto* t = tweenTarget->gameObject()->GetComponent<TweenScale>()) {
    t->SetValue(mScale);
    t->SetEnabled(false);
  }
}

void UIButtonOffset::KeepStart() { mPos = tweenTarget->localPosition(); }
void UIButtonOffset::Tween(Look look) {
  // Hover and pressed are offsets from the start position here, while UIButtonScale takes them as
  // absolute scales. A start x of 10 with a pressed x of 2 eases to 12.
  engine::Vec3 v = look == Look::Start ? mPos : look == Look::Hover ? mPos + hover : mPos + pressed;
  TweenPosition::Begin(tweenTarget->gameObject(), duration, v);
}
void UIButtonOffset::Restore() {
  // With no tween component on the target there is nothing to put back.
  if (auto* t = tweenTarget->gameObject()->GetComponent<TweenPosition>()) {
    t->SetValue(mPos);
    t->SetEnabled(false);
  }
}

void UIButtonRotation::KeepStart() { mRot = tweenTarget->localEulerAngles(); }
void UIButtonRotation::Tween(Look look) {
  engine::Vec3 v = look == Look::Start ? mRot : look == Look::Hover ? mRot + hover : mRot + pressed;
  TweenRotation::Begin(tweenTarget->gameObject(), duration, v);
}
void UIButtonRotation::Restore() {
  if (auto* t = tweenTarget->gameObject()->GetComponent<TweenRotation>()) {
    t->SetValue(mRot);
    t->SetEnabled(false);
  }
}

}  // namespace game
