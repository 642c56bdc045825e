/*
 * Feeds the engine's Input and Steering from three sources: a recorded script, SDL events and game
 * controllers. InstallInput hooks Frame into the input phase; each frame it plays the script,
 * drains the SDL queue through Handle, repeats a held pad arrow, and then lets Input begin its
 * frame. Pad buttons and the left stick become key presses, so code that reads keys needs no pad
 * handling. All state sits in one static Module, which ShutdownInput winds down. The same set-up
 * gives the pointer router and the physics their screen-to-world mapping and pick order.
 */
#include "engine/runtime/input_module.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/app.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/input/input_script.h"
#include "engine/runtime/pointer_router.h"
#include "engine/runtime/script_targets.h"
#include "engine/input/steering.h"
#include "engine/ui/focus.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace engine {
namespace {

struct Module {
  Connection hook;
  std::unique_ptr<ScriptPlayer> script;
  std::string loadedFile;  // a script the start-up read already (UseLoadedScript)
  std::optional<ScriptParse> loaded;
  // The script player is given a pointer to this, so it has to stay in place for as long as the
  // player is in use.
  LiveTreeTargets targets;
  // Means something only while fingerDown is true.
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  bool gamepads = false;  // the game-controller layer is up
  // The left stick as arrows for the focus: which arrow it holds down now, if any.
  KeyCode stickKeyX = KeyCode::None, stickKeyY = KeyCode::None;
  // A d-pad or stick arrow held down repeats as a held keyboard key does (pads send no repeats).
  KeyCode padArrow = KeyCode::None;
  double padRepeatAt = 0;
};

// Seconds of unscaled time: a held arrow first repeats after 0.4, then every 0.1.
constexpr double kPadRepeatDelay = 0.4, kPadRepeatEvery = 0.1;

bool IsArrow(KeyCode k) {
  return k == KeyCode::Left || k == KeyCode::Right || k == KeyCode::Up || k == KeyCode::Down;
}

Module& M() {
  static Module m;
  return m;
}

KeyCode MapKey(SDL_Keycode k) {
  switch (k) {
    // Android's back button arrives as SDLK_AC_BACK and so acts as Escape.
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_v: return KeyCode::V;
    case SDLK_c: return KeyCode::C;
    case SDLK_a: return KeyCode::A;
    default: return KeyCode::None;
  }
}

KeyCode MapPadButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: case SDL_CONTROLLER_BUTTON_START: return KeyCode::Return;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::Space;
    case SDL_CONTROLLER_BUTTON_B: case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::Down;
    default: return KeyCode::None;
  }
}

// Declared ahead because StickAsArrow calls it.
void PadKey(KeyCode k, bool down);

// The stick pushed past 0.6 holds that arrow down until it comes back under 0.35.
void StickAsArrow(float v, KeyCode minus, KeyCode plus, KeyCode& held) {
  // The gap between the two thresholds stops a stick resting near one of them from chattering: 0.7
  // presses the arrow, 0.5 keeps it, 0.3 releases it, and a return to 0.5 does not press it again.
  KeyCode want = held;
  if (held == KeyCode::None) {
    if (v > 0.6f) want = plus;
    else if (v < -0.6f) want = minus;
  } else if (std::abs(v) < 0.35f || (held == plus) != (v > 0)) {
    // A stick thrown from 0.9 to -0.9 between two events releases the old arrow here; the opposite
    // one is pressed at the next call that still reads below -0.6.
    want = KeyCode::None;
  }
  if (want == held) return;
  if (held != KeyCode::None) PadKey(held, false);
  if (want != KeyCode::None) PadKey(want, true);
  held = want;
}

void PadKey(KeyCode k, bool down) {
  Module& m = M();
  Input::InjectKey(k, down);
  if (!IsArrow(k)) return;
  if (down) {
    // The latest arrow takes over the repeat. With Left held and Up pressed after it, Up repeats;
    // letting go of Left changes nothing, and letting go of Up ends the repeat even though Left is
    // still down.
    m.padArrow = k;
    m.padRepeatAt = Time::unscaledTime() + kPadRepeatDelay;
  } else if (m.padArrow == k) {
    m.padArrow = KeyCode::None;
  }
}

void RepeatPadArrow() {
  Module& m = M();
  // Input is asked as well, so the repeat pauses when Input no longer counts the key as held.
  if (m.padArrow == KeyCode::None || !Input::GetKey(m.padArrow)) return;
  double now = Time::unscaledTime();
  if (now < m.padRepeatAt) return;
  Input::InjectKey(m.padArrow, true, true);
  // At most one repeat goes out per frame, and missed ones are not made up. Due at 10.40 and sent
  // at 10.42, the next is due at 10.50; sent at 11.00 after a stall, the next is due at 11.00
  // instead of a backlog of six.
  m.padRepeatAt = std::max(m.padRepeatAt + kPadRepeatEvery, now);
}

void OpenGamepad(int index) {
  if (!SDL_IsGameController(index)) return;
  if (SDL_GameController* pad = SDL_GameControllerOpen(index))
    Log::Info(std::string("Gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
}

void HandlePad(const SDL_Event& e) {
  Module& m = M();
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event SDL passes a device index, as OpenGamepad expects; the removal event below
      // carries an instance id instead, hence the different lookup.
      OpenGamepad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(pad);
      // A pad pulled out with its stick pushed may never report the return to centre, so the
      // steering is zeroed and a zero reading releases any arrow the stick holds.
      Steering::SetStick({});
      StickAsArrow(0, KeyCode::Left, KeyCode::Right, m.stickKeyX);
      StickAsArrow(0, KeyCode::Down, KeyCode::Up, m.stickKeyY);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (KeyCode k = MapPadButton(e.cbutton.button); k != KeyCode::None) PadKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // The axis runs from -32768 to 32767, so the lowest value would come out just below -1
      // without the clamp.
      float v = std::max(-1.f, e.caxis.value / 32767.f);
      // Each event carries one axis; starting from the current stick keeps the other one.
      Vec2 stick = Steering::stick();
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick.x = v;
        StickAsArrow(v, KeyCode::Left, KeyCode::Right, m.stickKeyX);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick.y = -v;  // SDL's y points down
        StickAsArrow(-v, KeyCode::Down, KeyCode::Up, m.stickKeyY);
      } else {
        break;
      }
      Steering::SetStick(stick);
      break;
    }
    default:
      break;
  }
}

// Window points to drawing pixels.
Vec2 MousePixel(int x, int y) {
  // On a high-density display the two units differ: with a scale of 2, window point (100, 50) is
  // pixel (200, 100).
  Vec2 s = Window::isOpen() ? Window::PixelScale() : Vec2{1, 1};
  return {x * s.x, y * s.y};
}

void FollowWindowSize() {
  if (!Window::isOpen()) return;
  int w = 0, h = 0;
  Window::DrawableSize(w, h);
  // A size of zero is ignored, so Screen keeps its last usable size.
  if (w > 0 && h > 0) Screen::SetSize(w, h);
}

void Handle(const SDL_Event& e) {
  Module& m = M();
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      App::Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      App::SetPaused(true);
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      App::SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          FollowWindowSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          App::SetPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          App::SetPaused(false);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      KeyCode k = MapKey(e.key.keysym.sym);
      // Keys without a mapping stop here; typed characters arrive separately as SDL_TEXTINPUT.
      if (k == KeyCode::None) break;
      // KMOD_GUI is the Command key on a Mac, so shortcuts work with either modifier.
      bool control = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
      Input::InjectKey(k, down, e.key.repeat != 0, control);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      HandlePad(e);
      break;
    case SDL_TEXTINPUT:
      Input::InjectText(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also sends touches as mouse events under this id; taking them would count each touch
      // twice, since the finger events below handle it.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) Input::InjectPointerDown(MousePixel(e.button.x, e.button.y));
      else Input::InjectPointerUp(MousePixel(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::InjectPointerMove(MousePixel(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With flipped ("natural") scrolling SDL reports reversed values, and the sign turns them
      // back.
      float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      Input::InjectScroll({e.wheel.preciseX * dir, e.wheel.preciseY * dir});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window: x = 0.5 on a 1080-pixel-wide screen gives
      // 540.
      Vec2 p{e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height()};
      if (e.type == SDL_FINGERDOWN) {
        if (m.fingerDown) break;  // one pointer: further fingers are ignored
        m.fingerDown = true;
        m.finger = e.tfinger.fingerId;
        Input::InjectPointerDown(p, true);
      } else if (m.fingerDown && e.tfinger.fingerId == m.finger) {
        if (e.type == SDL_FINGERMOTION) {
          Input::InjectPointerMove(p);
        } else {
          // A second finger still on the glass does not take over; the pointer starts again with
          // the next SDL_FINGERDOWN.
          m.fingerDown = false;
          Input::InjectPointerUp(p);
        }
      }
      break;
    }
    default:
      break;
  }
}

void Frame() {
  Module& m = M();
  if (m.script) m.script->Update(Time::unscaledTime());
  // Without SDL's event subsystem there is no queue to poll, and the script alone supplies input.
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
  }
  if (m.gamepads) RepeatPadArrow();
  Input::BeginFrame();
  // F11 from the keyboard or from a script: the window's own key.
  if (Input::GetKeyDown(KeyCode::F11)) Window::ToggleFullscreen();
}

// Colliders under the pointer: the sprite drawn on top wins (sorting order, then nearer the camera).
double PickOrder(const Collider2D& c) {
  int order = 0;
  if (auto* s = c.gameObject()->GetComponent<SpriteRenderer>()) order = s->sortingOrder;
  else if (auto* p = c.gameObject()->GetComponentInParent<SpriteRenderer>()) order = p->sortingOrder;
  // The factor lets sorting order dominate z: order 2 at z = 5 gives 1999995, ahead of order 1 at
  // z = -10 with 1000010. A collider with no sprite on itself or above it counts as order 0.
  return order * 1.0e6 - c.transform()->position().z;
}

Vec2 CameraWorldPoint(Vec2 pixel) {
  Camera* cam = Camera::main();
  if (!cam) return PointerRouter::PixelToWorldWithoutCamera(pixel);
  // Pointer pixels count y from the top and the camera from the bottom: at height 720, y = 100
  // becomes 620.
  Vec3 w = cam->ScreenToWorldPoint({pixel.x, static_cast<float>(Screen::height()) - pixel.y, 0});
  return {w.x, w.y};
}

}  // namespace

void InstallInput(const Options& options) {
  Module& m = M();
  // A live hook means input is already installed; a second call changes nothing and does not look
  // at its script option.
  if (m.hook) return;
  m.hook = App::OnPhase(Phase::Input).Connect(Frame, -100);
  PointerRouter::Attach();
  PointerRouter::SetScreenToWorld(CameraWorldPoint);
  Physics2D::SetPickOrder(PickOrder);
  InstallPhysics2D();
  FocusNavigator::Install();
  // Gamepads (the game-controller layer) only with a window: headless runs read scripts and tests.
  if (!options.headless && SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    // Set only once the subsystem has started, so ShutdownInput quits exactly what was begun here.
    m.gamepads = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenGamepad(i);
  }
  if (!options.script.empty()) {
    // The preloaded parse is used when it came from the very file asked for; otherwise the file is
    // read now.
    ScriptParse parsed = m.loaded && m.loadedFile == options.script ? std::move(*m.loaded)
                                                                     : LoadInputScript(options.script);
    m.loaded.reset();
    if (!parsed.ok()) App::Fail(2, parsed.error);
    else m.script = std::make_unique<ScriptPlayer>(std::move(parsed.events), options.script, &m.targets);
  }
}

void UseLoadedScript(const std::string& file, ScriptParse script) {
  // Has to be called before InstallInput, the one place that picks the stored parse up.
  M().loadedFile = file;
  M().loaded = std::move(script);
}

void ShutdownInput() {
  Module& m = M();
  // Disconnected first, so Frame is no longer called while the parts it uses are taken down.
  m.hook.Disconnect();
  m.script.reset();
  FocusNavigator::Shutdown();
  if (m.gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  m.gamepads = false;
  Steering::SetStick({});
  Input::StopTextInput();
  ShutdownPhysics2D();
}

}  // namespace engine
