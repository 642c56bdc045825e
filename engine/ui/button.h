// Selectable widgets and the button. A selectable tints its target graphic by state (normal,
// highlighted under the pointer, pressed, disabled) over a short fade in unscaled time; it is not
// interactable when its own flag or a CanvasGroup above it says so. A button raises onClick when it
// is clicked while interactable.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/signal.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // the graphic on the same object unless set

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Interactable, and no CanvasGroup above forbids it.
  bool IsInteractable() const;
  State currentState() const;
  // The tint applied to the target graphic now (the graphic's own colour times this).
  Color currentTint() const { return tint_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ApplyTint(bool instant);
  Color TargetTint() const;
  bool interactable_ = true;
  bool pointerDown_ = false, pointerInside_ = false;
  Color tint_{1, 1, 1, 1}, fadeFrom_{1, 1, 1, 1}, fadeTo_{1, 1, 1, 1};
  float fadeTime_ = 0;
  Color base_{1, 1, 1, 1}, written_{1, 1, 1, 1};  // the graphic's own colour, and what was last written
  bool hasBase_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Signal<> onClick;
  // The button closes or goes back (a dialog's close, a "No"): when a scope opens without a named
  // main action, focus navigation passes over it.
  bool isBackControl = false;

  void OnPointerClick(PointerEventData& e) override;
  // Clicks the button from code (only while it is active and interactable).
  void Press();
  std::string TypeName() const override { return "Button"; }
};

}  // namespace engine
