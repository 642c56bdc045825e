/*
 * Tweens the alpha or the whole colour of whatever the object draws with, and the alpha of a
 * canvas group. TweenAlpha and TweenColor share two helpers that look the target up again on each
 * read and write, so no pointer to it is held. Begin goes through BeginOn, which takes the current
 * value() as the start.
 */
#include "game/widgets/tween_colors.h"

namespace game {
namespace {

// With neither component present the answer is opaque white, so TweenAlpha reads an alpha of 1.
engine::Color ColorOf(const engine::Component* c) {
  if (auto* g = c->GetComponent<engine::Graphic>()) return g->color;
  if (auto* s = c->GetComponent<engine::SpriteRenderer>()) return s->color;
  return engine::Color::White();
}

void SetColorOf(const engine::Component* c, engine::Color color) {
  if (auto* g = c->GetComponent<engine::Graphic>()) g->color = color;
  else if (auto* s = c->GetComponent<engine::SpriteRenderer>()) s->color = color;
}

}  // namespace

float TweenAlpha::value() const { return ColorOf(this).a; }
// Reads the colour back first so that red, green and blue survive; TweenColor, by contrast, writes
// alpha as well.
void TweenAlpha::SetValue(float a) {
  engine::Color c = ColorOf(this);
  c.a = a;
  SetColorOf(this, c);
}
TweenAlpha* TweenAlpha::Begin(engine::GameObject* go, float duration, float alpha) {
  return BeginOn<TweenAlpha>(go, duration, alpha);
}

float TweenCanvasGroupAlpha::value() const {
  auto* g = GetComponent<engine::CanvasGroup>();
  return g ? g->alpha : 1.f;
}
void TweenCanvasGroupAlpha::SetValue(float a) {
  if (auto* g = GetComponent<engine::CanvasGroup>()) g->alpha = a;
}
TweenCanvasGroupAlpha* TweenCanvasGroupAlpha::Begin(engine::GameObject* go, float duration, float alpha) {
  return BeginOn<TweenCanvasGroupAlpha>(go, duration, alpha);
}

engine::Color TweenColor::value() const { return ColorOf(this); }
void TweenColor::SetValue(engine::Color c) { SetColorOf(this, c); }
TweenColor* TweenColor::Begin(engine::GameObject* go, float duration, engine::Color color) {
  return BeginOn<TweenColor>(go, duration, color);
}

}  // namespace game
