// The game window for play: resizable, portrait 540 × 960 by default, high-DPI aware (the drawable
// size in pixels may exceed the window size in points), F11 toggles fullscreen (the input module
// polls SDL events and calls ToggleFullscreen). A requested size larger than the display's usable
// area opens smaller, at the requested aspect.
#pragma once

#include <string>

#include "engine/math.h"

struct SDL_Window;

namespace engine {

// The largest size of the aspect of `want` that fits in `room` (room for the window's frame taken
// off already), or `want` itself when it fits. Never below 1 × 1.
struct WindowSize {
  int w = 0, h = 0;
};
WindowSize FitWindow(WindowSize want, WindowSize room);

class Window {
 public:
  // Opens the window (once). Returns false with a message when no display is available.
  static bool Open(int width, int height, const std::string& title, std::string& error);
  static void Close();
  static bool isOpen() { return window_ != nullptr; }
  static SDL_Window* sdl() { return window_; }

  static void ToggleFullscreen();
  static bool fullscreen();
  // Window size in points and drawable size in pixels.
  static void Size(int& w, int& h);
  static void DrawableSize(int& w, int& h);
  // Drawable pixels per window point (2 on a typical high-DPI screen): multiply mouse coordinates by it.
  static Vec2 PixelScale();

 private:
  static inline SDL_Window* window_ = nullptr;
};

}  // namespace engine
