/*
 * Manages the one SDL window of the process and reports its size in points and in pixels. Open
 * starts SDL's video subsystem along with the window and Close shuts both down; the other calls
 * may come while no window is open and then do nothing or give neutral values.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include "engine/log.h"

namespace engine {

bool Window::Open(int width, int height, const std::string& title, std::string& error) {
  // A second Open succeeds without applying the new size or title.
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("Cannot open a window: ") + SDL_GetError() +
            ". No display? Run with --headless to play without a window.";
    return false;
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("Cannot open a window: ") + SDL_GetError() +
            ". No display? Run with --headless to play without a window.";
    // SDL counts subsystem starts, so a failed Open must give back its own.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  return true;
}

void Window::Close() {
  if (!window_) return;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::fullscreen() {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
}

void Window::Size(int& w, int& h) {
  w = h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void Window::DrawableSize(int& w, int& h) {
  w = h = 0;
  if (!window_) return;
  // The renderer's output size is preferred; without a renderer, or if the query fails, the
  // window's own pixel size is used.
  if (SDL_Renderer* r = SDL_GetRenderer(window_); r && SDL_GetRendererOutputSize(r, &w, &h) == 0) return;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
}

Vec2 Window::PixelScale() {
  int w, h, pw, ph;
  Size(w, h);
  DrawableSize(pw, ph);
  // With no window both sizes are zero, and the scale is 1 instead of a division by zero. A
  // 540-point width with 1080 pixels gives 2.
  if (w <= 0 || h <= 0) return {1, 1};
  return {static_cast<float>(pw) / w, static_cast<float>(ph) / h};
}

}  // namespace engine
