// The pixels behind renderer textures, for drawing without the SDL renderer: every texture made from
// a surface (images, grey copies, text lines) registers that surface here. The software rasterizer
// reads a premultiplied copy made on first use, and keeps resampled copies (a part of the texture
// at another size, possibly mirrored) so that scaled, axis-aligned draws become one-to-one copies.
// Copies unused for a while are freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::pixels {

// Premultiplied ARGB8888 pixels, rows top first, with the span of non-transparent pixels per row
// (rowBegin[y] == rowEnd[y] for an empty row). The pixels are `argb`, or pixels held elsewhere when
// `view` is set (a mapped pixel cache).
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  std::vector<int> rowBegin, rowEnd;
  const uint32_t* view = nullptr;
  const uint32_t* data() const { return view ? view : argb.data(); }
  const uint32_t* Row(int y) const { return data() + static_cast<size_t>(y) * width; }
};

// Integer rectangle [x0, x1) × [y0, y1).
struct IRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// `surface` stays owned by the caller and must live until Forget (or Clear). `premultiplied`, when
// given, is the texture's premultiplied copy made beforehand (same owner and life as `surface`).
void Register(SDL_Texture* texture, SDL_Surface* surface, const Image* premultiplied = nullptr);
// Drops everything known about the texture (call before destroying it).
void Forget(SDL_Texture* texture);
SDL_Surface* SourceOf(SDL_Texture* texture);

// The premultiplied pixels of a registered texture, or nullptr.
const Image* Premultiplied(SDL_Texture* texture);
// `src` of the texture resampled (bilinear, premultiplied) to exactly w × h, mirrored as asked; nullptr
// when the texture is unknown or the copy would be too large. Valid until the next EndFrame.
const Image* Resampled(SDL_Texture* texture, const IRect& src, int w, int h, bool flipX, bool flipY);

// A copy derived from the texture in some other way (rotated copies), kept like resampled copies:
// `key` identifies it among the texture's copies; `fresh` tells the caller to fill it.
struct CopyKey {
  int v[10] = {};
  bool operator<(const CopyKey& o) const;
};
Image* CachedCopy(SDL_Texture* texture, const CopyKey& key, bool& fresh);

// A renderer whose painter draws every registered texture itself (the headless one): its SDL
// textures of images with a premultiplied copy made beforehand are mere handles, not uploads.
void SetRasterOnly(SDL_Renderer* renderer);
bool IsRasterOnly(SDL_Renderer* renderer);

void EndFrame();
void Clear();

// Straight alpha → premultiplied, and the row spans (exposed for the rasterizer's tests).
void Premultiply(const uint32_t* straight, int width, int height, int pitchPixels, Image& out);
void ComputeRowSpans(Image& image);

}  // namespace engine::pixels
