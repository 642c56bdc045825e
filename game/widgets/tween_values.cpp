/*
 * Applies the tweened number to a rectangle's size, an image's fill, a text or an audio source.
 * The target is looked up on each call; when it is absent, reads give 0 and writes to it are
 * skipped. TweenText differs in that it remembers its number itself.
 */
#include "game/widgets/tween_values.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace game {
namespace {

// Gives null when the object has a plain transform rather than a rectangle.
engine::RectTransform* RectOf(const engine::Component* c) { return dynamic_cast<engine::RectTransform*>(c->transform()); }

}  // namespace

float TweenWidth::value() const {
  auto* r = RectOf(this);
  return r ? r->size().x : 0.f;
}
void TweenWidth::SetValue(float w) {
  // The first argument picks the axis: 0 for width here, 1 for height in TweenHeight.
  if (auto* r = RectOf(this)) r->SetSizeWithCurrentAnchors(0, w);
}
TweenWidth* TweenWidth::Begin(engine::GameObject* go, float duration, float width) {
  return BeginOn<TweenWidth>(go, duration, width);
}

float TweenHeight::value() const {
  auto* r = RectOf(this);
  return r ? r->size().y : 0.f;
}
void TweenHeight::SetValue(float h) {
  if (auto* r = RectOf(this)) r->SetSizeWithCurrentAnchors(1, h);
}
TweenHeight* TweenHeight::Begin(engine::GameObject* go, float duration, float height) {
  return BeginOn<TweenHeight>(go, duration, height);
}

engine::Image* TweenSlider::Target() const { return slider ? slider.get() : GetComponent<engine::Image>(); }
float TweenSlider::value() const {
  auto* i = Target();
  return i ? i->fillAmount : 0.f;
}
void TweenSlider::SetValue(float v) {
  if (auto* i = Target()) i->SetFillAmount(v);
}
TweenSlider* TweenSlider::Begin(engine::GameObject* go, float duration, float fill) {
  return BeginOn<TweenSlider>(go, duration, fill);
}

void TweenText::SetValue(float v) {
  // value() returns this unrounded number instead of parsing the text, so a new Begin counts on
  // from the last one. It is kept even when the object has no text.
  current_ = v;
  // Without `format` the number is rounded, halves away from zero: going from 0 to 10, a factor of
  // 0.25 gives 2.5 and shows "3".
  if (auto* t = GetComponent<engine::Text>())
    t->SetText(format ? format(v) : std::to_string(static_cast<long long>(std::lround(v))));
}
TweenText* TweenText::Begin(engine::GameObject* go, float duration, float number) {
  return BeginOn<TweenText>(go, duration, number);
}

float TweenVolume::value() const {
  auto* s = GetComponent<engine::AudioSource>();
  return s ? s->volume() : 0.f;
}
void TweenVolume::SetValue(float v) {
  if (auto* s = GetComponent<engine::AudioSource>()) s->SetVolume(v);
}
TweenVolume* TweenVolume::Begin(engine::GameObject* go, float duration, float volume) {
  return BeginOn<TweenVolume>(go, duration, volume);
}

}  // namespace game
