// Drawing primitives: textured rectangles placed by a local-to-pixel transform, triangle lists, solid
// rectangles and a stack of clip rectangles that intersect. Over a window they go through the SDL
// renderer (axis-aligned rectangles as plain copies, rotated ones as rotated copies, anything else
// as triangles); over a software target surface they are rasterized directly into its pixels
// (raster.h), which SDL's own software renderer cannot do fast enough for rotated and scaled art.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/render/raster.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class Texture;

struct PaintVertex {
  Vec2 position;  // pixels
  Vec2 uv;        // texture pixels
};

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

  SDL_Renderer* sdl() const { return renderer_; }

  // Draws `source` (texture pixels, top-left origin) of the texture onto the local rectangle `local`
  // (y up) mapped to pixels by `toPixel`. The texture's top edge goes to the rectangle's top.
  void DrawTexture(SDL_Texture* texture, const Rect& source, const Affine2& toPixel, const Rect& local,
                   const Color& color, bool flipX = false, bool flipY = false);
  // Triangles (three vertices each, positions in local space mapped by `toPixel`, uv in texture
  // pixels). `texture` may be null for solid fills.
  void DrawTriangles(SDL_Texture* texture, int textureWidth, int textureHeight, const Affine2& toPixel,
                     const std::vector<PaintVertex>& triangles, const Color& color);
  // A solid rectangle (local space).
  void FillRect(const Affine2& toPixel, const Rect& local, const Color& color);

  // Clipping in pixels; nested clips intersect. An empty clip draws nothing.
  void PushClip(const Rect& pixels);
  void PopClip();
  bool clipped() const { return !clips_.empty(); }
  // The clip stack's room, handed on from one frame's painter to the next so that a steady frame
  // allocates nothing for it.
  void AdoptClipRoom(std::vector<Rect>&& room) {
    clips_ = std::move(room);
    clips_.clear();
  }
  std::vector<Rect> ReleaseClipRoom() { return std::move(clips_); }
  // The current clip (or the whole target) in pixels.
  Rect clip() const;
  void SetTargetSize(int w, int h) { targetW_ = w; targetH_ = h; }
  // False when the pixel bounds lie outside the current clip.
  bool Visible(const Rect& pixelBounds) const;

  // A window without an accelerated renderer: scaled copies go through pre-scaled textures.
  void SetSoftware(bool software) { software_ = software; }
  // Draw straight into this ARGB8888 surface (the target of the renderer, which must have nothing
  // queued) instead of through the renderer; textures without registered pixels still go through it.
  void SetTarget(SDL_Surface* surface);
  bool rasterizing() const { return target_.pixels != nullptr; }

  // Fills the whole target with an opaque colour, ignoring the clip.
  void Clear(const Color& color);

  int drawCalls() const { return drawCalls_; }
  void ResetStats() { drawCalls_ = 0; }

 private:
  void ApplyClip();
  bool RasterTexture(SDL_Texture* texture, const SDL_Rect& src, const Affine2& m, const Rect& local, const Color& color,
                     bool flipX, bool flipY);
  void DrawThroughRenderer(SDL_Texture* texture, const SDL_Rect& src, const Rect& source, const Affine2& m,
                           const Rect& local, const Color& color, bool flipX, bool flipY);
  bool RasterTriangles(SDL_Texture* texture, const Affine2& m, const std::vector<PaintVertex>& triangles,
                       const Color& color);
  SDL_Renderer* renderer_;
  raster::Target target_;
  raster::IRect rasterClip_{0, 0, 1 << 30, 1 << 30};
  std::vector<Rect> clips_;
  int targetW_ = 0, targetH_ = 0;
  int drawCalls_ = 0;
  bool software_ = false;
};

// Pixel bounds of a local rectangle under a transform.
Rect TransformBounds(const Affine2& m, const Rect& local);

}  // namespace engine
