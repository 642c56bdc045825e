// Drawing primitives over the SDL renderer: textured rectangles placed by a local-to-pixel transform
// (axis-aligned ones are plain copies, rotated ones rotated copies, anything else triangles), triangle
// lists, solid rectangles and a stack of clip rectangles that intersect.
#pragma once

#include <vector>

#include "engine/math.h"

struct SDL_Renderer;
struct SDL_Texture;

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
  // The current clip (or the whole target) in pixels.
  Rect clip() const;
  void SetTargetSize(int w, int h) { targetW_ = w; targetH_ = h; }
  // False when the pixel bounds lie outside the current clip.
  bool Visible(const Rect& pixelBounds) const;

  // A software target: scaled copies go through pre-scaled textures.
  void SetSoftware(bool software) { software_ = software; }

  int drawCalls() const { return drawCalls_; }
  void ResetStats() { drawCalls_ = 0; }

 private:
  void ApplyClip();
  SDL_Renderer* renderer_;
  std::vector<Rect> clips_;
  int targetW_ = 0, targetH_ = 0;
  int drawCalls_ = 0;
  bool software_ = false;
};

// Pixel bounds of a local rectangle under a transform.
Rect TransformBounds(const Affine2& m, const Rect& local);

}  // namespace engine
