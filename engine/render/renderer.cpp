/*
 * Drives the drawing of each frame from hooks on the App's phases: one brings the target and
 * Screen to the same size, one draws, saves screenshots and presents, and one at shutdown writes a
 * screenshot still owed. The installed instance is shared through g_renderer, and paths requested
 * before it exists wait in g_earlyRequests. Draw makes a new Painter each time, lends it the clip
 * stack, and paints the scene and then the overlay. Pixels are read back between Draw and Present.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/render/image_files.h"
#include "engine/render/painter.h"
#include "engine/render/scaled_copies.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_pixels.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace engine {
namespace {
Renderer* g_renderer = nullptr;
std::vector<std::string> g_earlyRequests;  // requested before the renderer exists
}  // namespace

PixelBuffer::RGBA PixelBuffer::At(int x, int y) const {
  // Outside the picture the result is all zeros, so a caller may probe past the edges.
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // Rows follow each other without padding. A pixel 0x80FF0000 gives r 255, g 0, b 0 and a 128.
  uint32_t p = argb[static_cast<size_t>(y) * width + x];
  return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
          static_cast<uint8_t>(p >> 24)};
}

bool PixelBuffer::SavePng(const std::string& path) const {
  if (width <= 0 || height <= 0) return false;
  std::vector<uint32_t> opaque(argb);
  // The file gets full alpha. The change is made in a copy, so At keeps reporting the alpha that
  // was read.
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  // The surface borrows the vector's memory, so `opaque` has to outlive it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = image_files::SavePng(s, path);
  SDL_FreeSurface(s);
  return ok;
}

Renderer* Renderer::Get() { return g_renderer; }

bool Renderer::Install(const Options& options, std::string& error) {
  // A second call keeps the existing renderer and ignores the new options.
  if (g_renderer) return true;
  // SDL looks at this hint when a texture is created, so it has to be set before the first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    error = std::string("Cannot start the font renderer: ") + TTF_GetError();
    return false;
  }
  auto* r = new Renderer();
  bool ok = options.headless ? r->CreateHeadless(options.width, options.height, error) : r->CreateWindowed(options, error);
  if (!ok) {
    delete r;
    return false;
  }
  g_renderer = r;
  r->screenshotFile_ = options.screenshot;
  // Without a time the value is -1: OnRender then never finds the shot due, and OnShutdown writes
  // the final frame.
  r->screenshotAt_ = options.screenshotAt ? *options.screenshotAt : -1;
  // The screen follows the window before anything lays out; drawing comes after the late phase.
  r->hooks_ += App::OnPhase(Phase::Input).Connect([] { if (g_renderer) g_renderer->MatchScreen(); }, -1000);
  r->hooks_ += App::OnPhase(Phase::Render).Connect([] { if (g_renderer) g_renderer->OnRender(); });
  r->hooks_ += App::OnPhase(Phase::Shutdown).Connect([] { if (g_renderer) g_renderer->OnShutdown(); }, -100);
  // Paths requested early are written by the first rendered frame.
  r->requests_.swap(g_earlyRequests);
  return true;
}

void Renderer::Shutdown() {
  if (!g_renderer) return;
  g_renderer->hooks_.Clear();
  delete g_renderer;
  g_renderer = nullptr;
}

Renderer::~Renderer() {
  DestroyTarget();
  if (windowed_) Window::Close();
}

void Renderer::DestroyTarget() {
  // Textures made for this renderer go first: SDL frees them with it.
  Texture::ReleaseAllNative();
  TextCache::Clear();
  scaled::Clear();
  pixels::Clear();
  // The mark is dropped before the pointer dies, so that a later renderer at the same address does
  // not inherit it.
  if (renderer_ && pixels::IsRasterOnly(renderer_)) pixels::SetRasterOnly(nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  // The software renderer draws into this surface, so the surface is freed after it.
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

bool Renderer::CreateHeadless(int w, int h, std::string& error) {
  // MatchScreen calls this again to resize, so the old target and its textures are torn down
  // first.
  DestroyTarget();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error = std::string("Cannot create the headless renderer: ") + SDL_GetError();
    // Frees the surface when only the renderer failed.
    DestroyTarget();
    return false;
  }
  // Its painter rasterizes (Painter::SetTarget accepts exactly such a surface).
  if (surface_->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface_)) pixels::SetRasterOnly(renderer_);
  // Stored together with the Screen size, so that the comparison in MatchScreen finds them equal
  // and does not rebuild the target each frame.
  width_ = w;
  height_ = h;
  Screen::SetSize(w, h);
  return true;
}

bool Renderer::CreateWindowed(const Options& o, std::string& error) {
  if (!Window::Open(o.width, o.height, "Aerodrome", error)) return false;
  windowed_ = true;
  renderer_ = SDL_CreateRenderer(Window::sdl(), -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) {
    // Without an accelerated renderer SDL's own software one is tried; software_ passes that on to
    // the painter in Draw.
    renderer_ = SDL_CreateRenderer(Window::sdl(), -1, SDL_RENDERER_SOFTWARE);
    software_ = renderer_ != nullptr;
  }
  if (!renderer_) {
    error = std::string("Cannot create a renderer for the window: ") + SDL_GetError();
    Window::Close();
    // Cleared so that the destructor does not close the window a second time.
    windowed_ = false;
    return false;
  }
  MatchScreen();
  return true;
}

void Renderer::MatchScreen() {
  if (windowed_) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A zero output size is not passed on, so Screen keeps its last usable size.
    if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetSize(w, h);
    width_ = w;
    height_ = h;
  } else if (Screen::width() != width_ || Screen::height() != height_) {
    std::string error;
    if (!CreateHeadless(Screen::width(), Screen::height(), error)) Log::Error(error);
  }
}

FrameStats Renderer::Draw() {
  MatchScreen();
  // There is no renderer after a failed headless rebuild; the frame then counts as not drawn.
  if (!renderer_) return {};
  Painter painter(renderer_);
  painter.AdoptClipRoom(std::move(clipRoom_));
  painter.SetSoftware(software_);
  // Headless: drawn straight into the surface. The renderer has nothing queued (what went through
  // it during the previous frame was finished), so the order of drawing holds.
  if (!windowed_) painter.SetTarget(surface_);
  stats_ = PaintScene(painter, width_, height_, clearColor);
  ++framesDrawn_;
  ScreenOverlay::Paint(painter, width_, height_);
  // Takes back the storage lent above, so the next frame reuses its capacity.
  clipRoom_ = painter.ReleaseClipRoom();
  TextCache::EndFrame();
  scaled::EndFrame();
  pixels::EndFrame();
  return stats_;
}

void Renderer::Present() {
  if (windowed_ && renderer_) SDL_RenderPresent(renderer_);
}

PixelBuffer Renderer::ReadPixels() {
  PixelBuffer out;
  if (!renderer_) return out;
  SDL_RenderSetClipRect(renderer_, nullptr);
  out.width = width_;
  out.height = height_;
  out.argb.assign(static_cast<size_t>(width_) * height_, 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), width_ * 4) != 0) {
    Log::Error(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
    // An empty buffer makes SavePng return false, which is how SaveScreenshot learns that reading
    // failed.
    out = {};
  }
  return out;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  PixelBuffer px = ReadPixels();
  if (!px.SavePng(path)) {
    Log::Error("Screenshot: cannot write " + path + ": " + SDL_GetError());
    return false;
  }
  Log::Info("Screenshot: wrote " + path);
  return true;
}

void Renderer::RequestScreenshot(const std::string& path) {
  if (g_renderer) g_renderer->requests_.push_back(path);
  else g_earlyRequests.push_back(path);
}

void Renderer::OnRender() {
  // The small slack forgives rounding in the summed time: a shot due at 2.0 is taken by a frame at
  // 1.9999995 instead of one frame late.
  bool shotDue = !screenshotFile_.empty() && !screenshotTaken_ && screenshotAt_ >= 0 && Time::time() >= screenshotAt_ - 1e-6;
  if (drawOnlyCaptured_ && !windowed_ && !shotDue && requests_.empty()) return;
  Draw();
  if (shotDue) {
    screenshotTaken_ = true;
    if (!SaveScreenshot(screenshotFile_)) App::Fail(1, "");
  }
  std::vector<std::string> requests;
  // Swapped after Draw, so a path requested while drawing is still served by this frame. The loop
  // works on its own list.
  requests.swap(requests_);
  // A script's screenshot that cannot be written fails the run as --screenshot does.
  for (const auto& path : requests)
    if (!SaveScreenshot(path)) App::Fail(1, "");
  Present();
}

void Renderer::OnShutdown() {
  if (screenshotFile_.empty() || screenshotTaken_) return;
  // The last frame (or a run that ended before the requested time): draw the final state again.
  if (screenshotAt_ >= 0) Log::Warning("Screenshot: the run ended before the requested time; writing the last frame");
  // OnRender's flag is reused here, so the shot is written at most once per run.
  screenshotTaken_ = true;
  Draw();
  if (!SaveScreenshot(screenshotFile_)) App::Fail(1, "");
}

}  // namespace engine
