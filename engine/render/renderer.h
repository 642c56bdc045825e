// The renderer: an SDL renderer in the game window for play, or a software renderer drawing into a
// memory surface for headless runs (no display needed). Each frame (App's render phase) it draws the
// world and the UI, writes requested screenshots (read before presenting) and presents the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/options.h"
#include "engine/render/scene_painter.h"
#include "engine/signal.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// A copy of the drawn pixels.
struct PixelBuffer {
  struct RGBA {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const RGBA&) const = default;
  };
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // rows top first

  RGBA At(int x, int y) const;
  bool SavePng(const std::string& path) const;
};

class Renderer {
 public:
  // Creates the window (or the headless surface) and hooks into the frame loop. Headless when
  // options.headless is set. Returns false with a message when the window cannot open.
  static bool Install(const Options& options, std::string& error);
  static void Shutdown();
  // The installed renderer, or nullptr.
  static Renderer* Get();

  // Writes a PNG of the frame being drawn (this frame when called before the render phase, else the
  // next one).
  static void RequestScreenshot(const std::string& path);

  SDL_Renderer* sdl() const { return renderer_; }
  bool windowed() const { return windowed_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws the world and the UI into the target without presenting it.
  FrameStats Draw();
  void Present();
  PixelBuffer ReadPixels();
  bool SaveScreenshot(const std::string& path);
  const FrameStats& lastStats() const { return stats_; }

  // Headless runs of the game draw only the frames they capture (a screenshot due, a script's
  // screenshot): nobody sees the others. Off by default, so that tests reading the pixels of any
  // frame see it drawn.
  void SetDrawOnlyCapturedFrames(bool on) { drawOnlyCaptured_ = on; }
  // Frames drawn since the renderer was installed.
  int64_t framesDrawn() const { return framesDrawn_; }

  // The colour behind everything when no camera clears the screen.
  Color clearColor = Color::FromRGB(0x1E2A3A);

 private:
  Renderer() = default;
  ~Renderer();
  bool CreateHeadless(int w, int h, std::string& error);
  bool CreateWindowed(const Options& o, std::string& error);
  void MatchScreen();  // the target follows Screen (headless) or Screen follows the window
  void OnRender();
  void OnShutdown();
  void DestroyTarget();

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  bool windowed_ = false;
  bool software_ = false;  // a window without an accelerated renderer
  int width_ = 0, height_ = 0;
  FrameStats stats_;
  std::vector<Rect> clipRoom_;  // the painters' clip stack, kept between frames
  std::string screenshotFile_;
  double screenshotAt_ = -1;
  bool screenshotTaken_ = false;
  std::vector<std::string> requests_;
  bool drawOnlyCaptured_ = false;
  int64_t framesDrawn_ = 0;
  Connections hooks_;
};

}  // namespace engine
