/*
 * Turns queued input into the state the game reads during a frame. The Inject functions append to
 * a queue, and BeginFrame, run once a frame before the state is read, clears the last frame's
 * edges and applies the queue in order. Keys end up in per-key arrays and go to the listeners;
 * pointer events go out through a signal unless a screen overlay takes them. Everything but the
 * signals lives in one shared state, which Reset replaces.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <array>
#include <deque>
#include <utility>

#include "engine/render/screen_overlay.h"
#include "engine/screen.h"

namespace engine {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// For Scroll, pos carries the wheel movement, not a position.
struct Queued {
  enum class Kind { Down, Move, Up, Key, KeyRelease, Text, Scroll } kind;
  Vec2 pos;
  KeyEvent key;
  std::string text;
  bool touch = false;
};

// pointerHeld and overlayHeld are not both true: a press is ignored while either is set, and
// otherwise sets just one of them.
struct InputState {
  std::array<bool, kKeys> held{}, downNow{}, upNow{}, swallowUp{};
  std::vector<KeyEvent> frameKeys;
  std::vector<std::pair<int, std::function<void(const KeyEvent&)>>> keyListeners;
  int nextListener = 1;
  std::deque<Queued> queue;
  std::vector<KeyCode> releaseNextFrame;
  bool pointerHeld = false, pointerDownNow = false, pointerUpNow = false, touch = false;
  bool overlayHeld = false;  // a screen overlay took the press being held
  Vec2 pointer;
  std::string text;
  bool textInput = false;
  std::string clipboard;
};

InputState& S() {
  static InputState s;
  return s;
}

// A value outside the enum falls into slot 0, so the arrays are not indexed past their end.
size_t Index(KeyCode k) { return static_cast<size_t>(k) < kKeys ? static_cast<size_t>(k) : 0; }

bool WindowSystem() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void Route(PointerInput::Kind kind, Vec2 pixel, Vec2 wheel = {}) {
  PointerInput e;
  e.kind = kind;
  e.pixel = pixel;
  e.wheel = wheel;
  Input::pointerEvents().Emit(e);
}

void TakeKey(KeyEvent e) {
  InputState& s = S();
  // Outside text entry Backspace acts as Escape. The held test lets a Backspace pressed during
  // text entry be released as Backspace even when the entry has ended meanwhile.
  if (e.key == KeyCode::Backspace && !s.textInput && !s.held[Index(KeyCode::Backspace)]) e.key = KeyCode::Escape;
  size_t i = Index(e.key);
  // A repeat changes neither the held state nor the edges, but still reaches keyEvents and the
  // listeners.
  if (e.down && !e.repeat) {
    if (!s.held[i]) s.downNow[i] = true;
    s.held[i] = true;
  } else if (!e.down) {
    if (s.held[i] && !s.swallowUp[i]) s.upNow[i] = true;
    s.held[i] = false;
    s.swallowUp[i] = false;
  }
  s.frameKeys.push_back(e);
  // A copy, so that a listener may add or remove listeners while it runs; one removed during the
  // call still gets this event.
  auto listeners = s.keyListeners;
  for (auto& [id, fn] : listeners) fn(e);
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) { return S().downNow[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().upNow[Index(key)]; }
bool Input::GetKey(KeyCode key) { return S().held[Index(key)]; }
const std::vector<KeyEvent>& Input::keyEvents() { return S().frameKeys; }

int Input::AddKeyListener(std::function<void(const KeyEvent&)> listener) {
  InputState& s = S();
  s.keyListeners.push_back({s.nextListener, std::move(listener)});
  return s.nextListener++;
}

void Input::RemoveKeyListener(int id) {
  auto& v = S().keyListeners;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == id) { v.erase(it); return; }
}

// Hides a press from later readers in the frame. If the key is still down, its coming release
// makes no up edge either; GetKey keeps reporting it as held.
void Input::ConsumeKey(KeyCode key) {
  InputState& s = S();
  size_t i = Index(key);
  if (!s.downNow[i]) return;
  s.downNow[i] = false;
  if (s.held[i]) s.swallowUp[i] = true;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pointerDownNow; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().pointerUpNow; }
bool Input::GetMouseButton(int button) { return button == 0 && S().pointerHeld; }
Vec2 Input::pointerPixel() { return S().pointer; }
// Flips y to an origin at the bottom: with a screen height of 1080, a pointer y of 200 becomes
// 880.
Vec3 Input::mousePosition() { return {S().pointer.x, static_cast<float>(Screen::height()) - S().pointer.y, 0}; }
bool Input::IsPointerOverUI() {
  // Stays false when nothing is connected to the query; a handler answers by setting it through
  // the reference.
  bool over = false;
  pointerOverUIQuery().Emit(S().pointer, over);
  return over;
}
bool Input::touchActive() { return S().touch; }

const std::string& Input::inputString() { return S().text; }

void Input::StartTextInput() {
  // The flag is set without a window system too, so injected text is accepted in headless runs.
  S().textInput = true;
  if (WindowSystem() && !SDL_IsTextInputActive()) SDL_StartTextInput();
}

void Input::StopTextInput() {
  S().textInput = false;
  if (WindowSystem() && SDL_IsTextInputActive()) SDL_StopTextInput();
}

bool Input::textInputActive() { return S().textInput; }

std::string Input::GetClipboardText() {
  if (WindowSystem() && SDL_HasClipboardText()) {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    // SDL allocated the string, so SDL has to free it, after the copy is made.
    SDL_free(t);
    return out;
  }
  return S().clipboard;
}

void Input::SetClipboardText(const std::string& text) {
  // Kept here as well, because GetClipboardText falls back to it when there is no window system or
  // SDL reports no text.
  S().clipboard = text;
  if (WindowSystem()) SDL_SetClipboardText(text.c_str());
}

void Input::InjectPointerDown(Vec2 pixel, bool touch) {
  Queued q{Queued::Kind::Down, pixel, {}, {}, touch};
  S().queue.push_back(q);
}
void Input::InjectPointerMove(Vec2 pixel) { S().queue.push_back({Queued::Kind::Move, pixel, {}, {}}); }
void Input::InjectPointerUp(Vec2 pixel) { S().queue.push_back({Queued::Kind::Up, pixel, {}, {}}); }
void Input::InjectScroll(Vec2 wheel) { S().queue.push_back({Queued::Kind::Scroll, wheel, {}, {}}); }

void Input::InjectKey(KeyCode key, bool down, bool repeat, bool control) {
  S().queue.push_back({Queued::Kind::Key, {}, KeyEvent{key, down, repeat, control}, {}});
}

// Pressed in one frame and released in the next: the first BeginFrame sets the down edge and notes
// the release, the second sets the up edge, so GetKey is true for the frame between.
void Input::InjectKeyPress(KeyCode key) {
  InjectKey(key, true);
  S().queue.push_back({Queued::Kind::KeyRelease, {}, KeyEvent{key, false}, {}});
}

void Input::InjectText(const std::string& utf8) { S().queue.push_back({Queued::Kind::Text, {}, {}, utf8}); }

void Input::InjectDesignDown(Vec2 d) { InjectPointerDown(Screen::DesignToPixel(d)); }
void Input::InjectDesignMove(Vec2 d) { InjectPointerMove(Screen::DesignToPixel(d)); }
void Input::InjectDesignUp(Vec2 d) { InjectPointerUp(Screen::DesignToPixel(d)); }

void Input::BeginFrame() {
  InputState& s = S();
  // Edges last from one BeginFrame to the next, so they are cleared before the delayed releases
  // below set new ones.
  s.downNow.fill(false);
  s.upNow.fill(false);
  s.frameKeys.clear();
  s.text.clear();
  s.pointerDownNow = s.pointerUpNow = false;
  // Key presses injected as a whole release one frame after they went down.
  for (KeyCode k : std::exchange(s.releaseNextFrame, {})) TakeKey(KeyEvent{k, false});

  // The frame's events are taken out (a handler may queue more for the next frame) into a queue kept
  // between frames: an empty deque still allocates its first block.
  static std::deque<Queued> queue;
  // The static queue was emptied at the end of the last frame, so the swap leaves s.queue empty
  // for what handlers add.
  queue.swap(s.queue);
  for (Queued& q : queue) {
    switch (q.kind) {
      case Queued::Kind::Down:
        if (s.pointerHeld || s.overlayHeld) break;  // a second finger is not a second pointer
        // What a platform service shows over the game takes the pointer first.
        if (ScreenOverlay::Pointer(OverlayEvent::Down, q.pos)) {
          // Later moves and the release go to the overlay as well, and pointerHeld stays false, so
          // the game sees nothing of this press.
          s.overlayHeld = true;
          s.pointer = q.pos;
          break;
        }
        s.pointer = q.pos;
        s.touch = q.touch;
        s.pointerHeld = true;
        s.pointerDownNow = true;
        Route(PointerInput::Kind::Down, q.pos);
        break;
      case Queued::Kind::Move:
        // A drag that began in the game stays with the game, even if a modal overlay appears
        // during it.
        if (s.overlayHeld || (!s.pointerHeld && ScreenOverlay::Modal())) {
          s.pointer = q.pos;
          ScreenOverlay::Pointer(OverlayEvent::Move, q.pos);
          break;
        }
        if (q.pos == s.pointer && s.pointerHeld) break;
        s.pointer = q.pos;
        // touch keeps the kind of the last press. After a finger has lifted, moves update the
        // position but are not sent as hovering.
        if (s.touch && !s.pointerHeld) break;
        Route(PointerInput::Kind::Move, q.pos);
        break;
      case Queued::Kind::Up:
        if (s.overlayHeld) {
          s.overlayHeld = false;
          s.pointer = q.pos;
          ScreenOverlay::Pointer(OverlayEvent::Up, q.pos);
          break;
        }
        // A release whose press was not taken by the game is dropped.
        if (!s.pointerHeld) break;
        // Handlers get a Move to the final position first, so a drag ends where the release
        // happens.
        if (!(q.pos == s.pointer)) {
          s.pointer = q.pos;
          Route(PointerInput::Kind::Move, q.pos);
        }
        s.pointerHeld = false;
        s.pointerUpNow = true;
        Route(PointerInput::Kind::Up, q.pos);
        // A lifted finger leaves no pointer hovering, unlike a mouse.
        if (s.touch) Route(PointerInput::Kind::Leave, q.pos);
        break;
      case Queued::Kind::Key:
        // Keys pressed while an overlay covers the game are the overlay's; releases still count.
        if (q.key.down && ScreenOverlay::Modal()) break;
        TakeKey(q.key);
        break;
      case Queued::Kind::KeyRelease:
        s.releaseNextFrame.push_back(q.key.key);
        break;
      case Queued::Kind::Text:
        // Pieces arriving in one frame are joined, so "a" and "b" read as "ab"; without text entry
        // they are dropped.
        if (s.textInput) s.text += q.text;
        break;
      case Queued::Kind::Scroll:
        Route(PointerInput::Kind::Scroll, s.pointer, q.pos);
        break;
    }
  }
  queue.clear();
  // Sent every frame after the events, even when there were none. A press and release within one
  // frame give wentDown true and held false.
  PointerInput tick;
  tick.kind = PointerInput::Kind::Tick;
  tick.pixel = s.pointer;
  tick.held = s.pointerHeld;
  tick.wentDown = s.pointerDownNow;
  pointerEvents().Emit(tick);
}

void Input::Reset() {
  InputState& s = S();
  // Also drops the key listeners and restarts their ids at 1, so an id from before must not be
  // used for removal afterwards. The signals are separate statics and stay connected.
  s = InputState{};
  onReset().Emit();
}

Signal<const PointerInput&>& Input::pointerEvents() {
  static Signal<const PointerInput&> signal;
  return signal;
}

Signal<Vec2, bool&>& Input::pointerOverUIQuery() {
  static Signal<Vec2, bool&> signal;
  return signal;
}

Signal<>& Input::onReset() {
  static Signal<> signal;
  return signal;
}

}  // namespace engine
