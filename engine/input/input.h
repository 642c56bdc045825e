// Input: keys, the pointer (mouse and touch as one) and text entry, read once a frame.
//
// The input module (engine/runtime/input_module.h) polls the platform's events at the start of each
// frame; tests and scripts inject the same events in-process. Injected events are taken in at the next
// frame's input phase, in the order they were injected. Injected pointer positions are pixels, origin
// top left, y down.
//
// Backspace is the back key (it reads as Escape) while no text entry is on; while one is, it stays
// Backspace and deletes.
//
// Input does not know who takes the pointer: it tells whoever routes it to the UI and the world's
// objects through pointerEvents(), and asks them through pointerOverUIQuery().
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math.h"
#include "engine/signal.h"

namespace engine {

struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = true;
  bool repeat = false;  // an auto-repeat of a held key (delivered to text editing, not to GetKeyDown)
  bool control = false; // a control (or command) key is held
};

// The pointer as the frame step takes it in, for the router that hands it on.
struct PointerInput {
  enum class Kind {
    Down,    // pressed at `pixel`
    Move,    // moved to `pixel` (held or hovering)
    Up,      // released at `pixel`
    Scroll,  // the wheel turned by `wheel` with the pointer at `pixel`
    Leave,   // the pointer left the screen (a finger lifted)
    Tick,    // once a frame after the frame's events: `held`, `wentDown` this frame, at `pixel`
  };
  Kind kind = Kind::Move;
  Vec2 pixel;
  Vec2 wheel;
  bool held = false;
  bool wentDown = false;
};

class Input {
 public:
  // Keys in this frame: went down, went up, held.
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(KeyCode key);
  // Every key event of this frame, auto-repeats included (text editing reads these).
  static const std::vector<KeyEvent>& keyEvents();
  // Called for every key event as it is taken in (auto-repeats included). Returns an id for removal.
  static int AddKeyListener(std::function<void(const KeyEvent&)> listener);
  static void RemoveKeyListener(int id);
  // Takes this frame's press of `key` away from everyone who reads it later (GetKeyDown, and the
  // GetKeyUp of its release): the focus layer uses it when it has handled the back key itself.
  static void ConsumeKey(KeyCode key);

  // The pointer: button 0 is the primary mouse button or the first finger.
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static bool GetMouseButton(int button = 0);
  // The pointer in screen points as the camera reads them (pixels, origin bottom left, y up), for
  // Camera::ScreenToWorldPoint.
  static Vec3 mousePosition();
  // The pointer in pixels, origin top left, y down (as UI events carry it).
  static Vec2 pointerPixel();
  // Whether a UI element that takes pointer hits lies under the pointer.
  static bool IsPointerOverUI();
  static bool touchActive();  // the pointer is a finger (it leaves the screen when lifted)

  // Text typed in this frame (UTF-8), while text entry is on.
  static const std::string& inputString();
  static void StartTextInput();
  static void StopTextInput();
  static bool textInputActive();
  // The system clipboard (an in-process one when no window system runs).
  static std::string GetClipboardText();
  static void SetClipboardText(const std::string& text);

  // Injection (tests, scripts, the platform event pump).
  static void InjectPointerDown(Vec2 pixel, bool touch = false);
  static void InjectPointerMove(Vec2 pixel);
  static void InjectPointerUp(Vec2 pixel);
  static void InjectKey(KeyCode key, bool down, bool repeat = false, bool control = false);
  // A press and a release in the next frame (GetKeyDown now, GetKeyUp one frame later).
  static void InjectKeyPress(KeyCode key);
  static void InjectText(const std::string& utf8);
  static void InjectScroll(Vec2 wheel);
  // Design-space helpers (1080 × 1920, origin top left): converted with Screen::DesignToPixel.
  static void InjectDesignDown(Vec2 design);
  static void InjectDesignMove(Vec2 design);
  static void InjectDesignUp(Vec2 design);

  // The frame step (the input module calls it at the start of each frame): clears the frame's edges,
  // takes in queued events and hands the pointer events on through pointerEvents().
  static void BeginFrame();
  // Forgets every key, pointer state, queued event and listener (tests); onReset() tells the layers
  // that keep state of their own on input (routing, focus) to forget theirs.
  static void Reset();

  // The pointer events of the frame step, in the order they were taken in.
  static Signal<const PointerInput&>& pointerEvents();
  // Asked by IsPointerOverUI: a listener sets the answer to true when a UI element that takes
  // pointer hits lies under the pixel.
  static Signal<Vec2, bool&>& pointerOverUIQuery();
  static Signal<>& onReset();
};

}  // namespace engine
