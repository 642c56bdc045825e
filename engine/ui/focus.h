// Focus navigation: the whole UI driven without a pointer, by a TV remote, a gamepad or the keyboard.
//
// The arrows move a visible focus to the spatially nearest control in that direction, OK (Return,
// Space, gamepad A) presses it, Back (Escape, Backspace, gamepad B) goes back as the back key always
// did. The focus ring shows while the player uses keys ("remote mode") and hides at the first pointer
// press; the next key press brings it back where it was (that press only shows it).
//
// What takes the focus:
//   - every active, interactable Button and InputField, and any other element a tap clicks (a click
//     handler on an object whose graphic takes pointer hits): screens and dialogs need no code at all;
//   - objects with a Focusable: field objects seen through the camera, or UI objects that want a
//     handler or to be the main action (isDefault).
// Scopes: a FocusScope component (the dialog stack puts one on each of its groups) or, without one, a
// root canvas holds its controls together. Only the topmost scope takes part (the one drawn last; a
// root canvas without a control does not count, a FocusScope always does, so a dialog still fading in
// holds the focus before its buttons show), so an open dialog keeps the focus to itself; when it
// opens, its main action takes the focus, and when it closes the scope below gets back the control it
// had. Controls faded out (a CanvasGroup alpha under 5 %) are passed over.
// Pressing OK on a focused object asks its IFocusHandler components first, then Focusable::onSubmit,
// then clicks it as a tap would (every click handler on the object: a Button's click and its sound, an
// InputField's edit). While an InputField is being edited it
// takes the keys (typed text, Backspace, Return ends the edit); Up and Down end the edit and move on.
// A control inside a ScrollRect is scrolled into view when it takes the focus; moving past the last
// row of a scroll view scrolls it so that the next row (a recycling list makes it then) comes in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/signal.h"

namespace engine {

class IFocusHandler {
 public:
  virtual ~IFocusHandler() = default;
  virtual void OnFocusEnter() {}
  virtual void OnFocusExit() {}
  // OK on the object; true when it was handled (nothing else is then pressed).
  virtual bool OnSubmit() { return false; }
};

class Focusable : public Component {
 public:
  // The main action of its scope: focused when the scope opens.
  bool isDefault = false;
  // Objects without a RectTransform: the box around the position in world units (zero: the bounds of
  // the object's SpriteRenderer), moved by worldOffset.
  Vec2 worldSize{};
  Vec2 worldOffset{};
  // A name shared by related targets; FocusNavigator::SetOnlyGroup keeps the focus among them.
  std::string group;
  Signal<> onSubmit;
  std::string TypeName() const override { return "Focusable"; }
};

class FocusScope : public Component {
 public:
  std::string TypeName() const override { return "FocusScope"; }
};

class FocusNavigator {
 public:
  // Installed with the input module (after the frame's input is taken in: keys act before any Update).
  static void Install();
  static void Shutdown();
  // Forgets the focus, the scopes' memory, the restriction and the back handlers (tests); the main
  // action names stay.
  static void Reset();

  // The ring shows: the player uses keys.
  static bool remoteMode();
  static void SetRemoteMode(bool on);
  // Off: keys are not read for the focus (the arrows then belong to whoever steers, e.g. the shooter).
  static void SetEnabled(bool on);
  static bool enabled();

  // The focused object (null: none), and moving the focus from code (it must be a candidate of the top
  // scope to stay).
  static GameObject* current();
  static void SetFocus(GameObject* target);
  // The top scope's candidates in drawing order, and the object that holds that scope (a FocusScope's
  // object or a root canvas).
  static std::vector<GameObject*> Candidates();
  static GameObject* activeScope();
  // Keeps the focus among the Focusables of `group` (empty: no restriction).
  static void SetOnlyGroup(const std::string& group);
  // Names of the objects that count as a scope's main action, in order of preference, when no
  // Focusable says isDefault (the game sets "ClaimButton", "OkButton" …). Without a match the first
  // control that is not a back control (Button::isBackControl) is chosen.
  static void SetMainActionNames(std::vector<std::string> names);

  // Called on the back key before the rest of the game sees it, newest first; one that returns true
  // takes the key (nobody else then reads it). Returns an id for removal.
  static int AddBackHandler(std::function<bool()> handler);
  static void RemoveBackHandler(int id);

  // Moves the focus as an arrow key does (dir in pixels: x right, y down) / presses OK on it.
  static void Move(Vec2 dir);
  static void Submit();

  // The object's rectangle on the screen in pixels (origin top left, y down); empty when it has none.
  static Rect PixelRect(GameObject* object);
  // Navigation by geometry: the index of the rectangle nearest to `from` in direction `dir` (pixels, y
  // down), or -1. Rectangles overlapping `from` across the direction (in its beam) come first, the
  // nearest of them; others count only within 45 degrees of the direction.
  static int Nearest(const Rect& from, const std::vector<Rect>& rects, Vec2 dir);
};

}  // namespace engine
