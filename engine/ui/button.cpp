/*
 * The pointer handlers only set flags; each Update works the state out afresh from them and from
 * interactability, then moves the tint toward that state's colour. The graphic shows its own
 * colour, kept in base_, times the tint, so tints do not pile up from frame to frame. Enabling
 * applies the tint at once, and disabling puts the base colour back.
 */
#include "engine/ui/button.h"

#include "engine/time.h"
#include "engine/ui/canvas_group.h"

namespace engine {
namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Scaled(Color c, float m) {
  // Alpha is scaled and capped too: with a multiplier of 2, the default disabled alpha of 0.5
  // becomes 1.
  return {std::min(1.f, c.r * m), std::min(1.f, c.g * m), std::min(1.f, c.b * m), std::min(1.f, c.a * m)};
}

}  // namespace

bool Selectable::IsInteractable() const {
  return interactable_ && gameObject() && CanvasGroup::InteractableOf(gameObject());
}

Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  // A press dragged off the widget falls to Normal, and shows as Pressed again if the pointer
  // returns while still held.
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

Color Selectable::TargetTint() const {
  switch (currentState()) {
    case State::Normal: return Scaled(colors.normalColor, colors.colorMultiplier);
    case State::Highlighted: return Scaled(colors.highlightedColor, colors.colorMultiplier);
    case State::Pressed: return Scaled(colors.pressedColor, colors.colorMultiplier);
    case State::Disabled: return Scaled(colors.disabledColor, colors.colorMultiplier);
  }
  return Color::White();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = Ref(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
  fadeTo_ = TargetTint();
  ApplyTint(true);
}

void Selectable::OnDisable() {
  pointerDown_ = pointerInside_ = false;
  // Leave the graphic in its own colour.
  if (Graphic* g = targetGraphic.get(); g && hasBase_ && g->color == written_) g->color = base_;
  hasBase_ = false;
  tint_ = Color::White();
}

void Selectable::ApplyTint(bool instant) {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  if (instant) {
    tint_ = fadeTo_;
    // Marks the fade as over, so the next Update does not blend from an old fadeFrom_.
    fadeTime_ = colors.fadeDuration;
  }
  // Someone else changed the graphic's colour since we wrote it: that is its own colour now.
  if (!hasBase_ || !(g->color == written_)) {
    base_ = g->color;
    hasBase_ = true;
  }
  written_ = Mul(base_, tint_);
  g->color = written_;
}

void Selectable::Update() {
  Color target = TargetTint();
  if (!(target == fadeTo_)) {
    // Starting from the current tint keeps a state change in mid-fade from jumping.
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeTime_ = 0;
  }
  if (colors.fadeDuration <= 0 || fadeTime_ >= colors.fadeDuration) {
    if (!(tint_ == fadeTo_)) tint_ = fadeTo_;
  } else {
    fadeTime_ += Time::unscaledDeltaTime();
    // With a 0.1 s fade, 0.025 s elapsed gives a quarter of the way.
    tint_ = Color::Lerp(fadeFrom_, fadeTo_, Clamp01(fadeTime_ / colors.fadeDuration));
  }
  // Runs even with no fade under way, so a colour set from outside is picked up and tinted.
  ApplyTint(false);
}

void Selectable::OnPointerDown(PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Emit();
}

}  // namespace engine
