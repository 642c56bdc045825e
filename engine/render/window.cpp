/*
 * Owns the single SDL window and answers questions about its size. Open starts the video
 * subsystem, creates the window and shrinks it when the display lacks room; Close undoes both
 * steps. The other methods work on the shared window pointer and tolerate a closed window, giving
 * zero sizes, a scale of 1 or no action.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log.h"

namespace engine {

// The tighter of the two ratios scales both sides. For 540 × 960 in a room of 1920 × 900 it is
// 0.9375, giving 506 × 900 after truncation. A room without area leaves the size alone, which is
// how a failed display query in Room ends up meaning no shrinking.
WindowSize FitWindow(WindowSize want, WindowSize room) {
  if (want.w <= 0 || want.h <= 0 || room.w <= 0 || room.h <= 0) return want;
  if (want.w <= room.w && want.h <= room.h) return want;
  double k = std::min(static_cast<double>(room.w) / want.w, static_cast<double>(room.h) / want.h);
  return {std::max(1, static_cast<int>(want.w * k)), std::max(1, static_cast<int>(want.h * k))};
}

namespace {

// The room for a window's drawing area on the display it opens on: the usable area (no task bars)
// less the frame the window manager adds.
WindowSize Room(SDL_Window* w) {
  // SDL reports a failed lookup as a negative index; the first display is used then.
  int display = std::max(0, SDL_GetWindowDisplayIndex(w));
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {};
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right);
  return {usable.w - left - right, usable.h - top - bottom};
}

}  // namespace

bool Window::Open(int width, int height, const std::string& title, std::string& error) {
  // A second call succeeds without applying the new size or title.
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
    // Balances the SDL_InitSubSystem call above, since SDL counts references to each subsystem.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  // A size taller or wider than the display: shrink at the same aspect, so that nothing of the
  // screen (the header, the buy bar) is out of sight.
  WindowSize fit = FitWindow({width, height}, Room(window_));
  if (fit.w != width || fit.h != height) {
    // The minimum is lowered first because SDL holds a window to it: 540 × 960 in a room 300 high
    // becomes 168 × 300, below 180 × 320.
    SDL_SetWindowMinimumSize(window_, std::min(180, fit.w), std::min(320, fit.h));
    SDL_SetWindowSize(window_, fit.w, fit.h);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    Log::Info("Window: " + std::to_string(width) + "x" + std::to_string(height) + " does not fit the display; opened at " +
              std::to_string(fit.w) + "x" + std::to_string(fit.h));
  }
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
  // The renderer's output size is preferred; without a renderer, or when the query fails, the
  // window's own pixel size is used.
  if (SDL_Renderer* r = SDL_GetRenderer(window_); r && SDL_GetRendererOutputSize(r, &w, &h) == 0) return;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
}

Vec2 Window::PixelScale() {
  int w, h, pw, ph;
  Size(w, h);
  DrawableSize(pw, ph);
  if (w <= 0 || h <= 0) return {1, 1};
  return {static_cast<float>(pw) / w, static_cast<float>(ph) / h};
}

}  // namespace engine
