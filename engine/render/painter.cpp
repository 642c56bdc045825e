#include "engine/render/painter.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/scaled_copies.h"
#include "engine/render/texture_pixels.h"

namespace engine {
namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

void Modulate(SDL_Texture* t, const Color& c) {
  SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
  SDL_SetTextureAlphaMod(t, ToByte(c.a));
}

constexpr float kEps = 1e-5f;

pixels::Tint TintOf(const Color& c) { return pixels::Tint::FromBytes(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)); }

int Round(float v) { return static_cast<int>(std::lround(v)); }

// Whole pixels covered by a rectangle in pixels: those whose centres lie inside.
pixels::IRect PixelRect(float x0, float y0, float x1, float y1) {
  return {Round(std::min(x0, x1)), Round(std::min(y0, y1)), Round(std::max(x0, x1)), Round(std::max(y0, y1))};
}

// Pixel → texel for a rectangle `local` placed by `m` and showing `from` (texels): the rectangle's
// left and top edges hold the part's left and top texels unless flipped.
Affine2 TexelMapping(const SDL_Rect& from, const Rect& local, const Affine2& m, bool flipX, bool flipY) {
  float ku = from.w / local.width, kv = from.h / local.height;
  Affine2 toTexel{flipX ? -ku : ku, 0, 0, flipY ? kv : -kv, 0, 0};
  toTexel.tx = flipX ? from.x + from.w + local.x * ku : from.x - local.x * ku;
  toTexel.ty = flipY ? from.y + from.h - local.yMax() * kv : from.y + local.yMax() * kv;
  return toTexel * m.Inverse();
}

// A placement that only scales, mirrors and moves: rectangles stay axis-aligned.
bool Upright(const Affine2& m) { return std::fabs(m.b) < kEps && std::fabs(m.c) < kEps; }

// A placement whose axes stay at right angles and non-degenerate: a rotated (and possibly mirrored
// or scaled) rectangle, not a skewed one.
bool Turned(const Affine2& m) {
  Vec2 u{m.a, m.c}, w{m.b, m.d};  // pixel images of the local x and y axes
  float lu = u.Length(), lw = w.Length();
  return lu > kEps && lw > kEps && std::fabs(u.x * w.x + u.y * w.y) < 1e-3f * lu * lw;
}

Rect ToRect(const SDL_Rect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

constexpr int kAngleSteps = 720;  // rotated copies are kept per half degree
constexpr float kTau = 6.2831853f;

// A rotated copy of `image` (cw × ch texels, drawn one to one) at the angle of `m` rounded to a half
// degree, on a transparent square around it with the quad's centre at the copy's centre.
const pixels::Image* RotatedCopy(SDL_Texture* texture, const pixels::IRect& part, const pixels::Image& image,
                                 const Affine2& m, bool flipX, bool flipY) {
  Vec2 u{m.a, m.c}, w{m.b, m.d};
  int sign = u.x * w.y - u.y * w.x > 0 ? 1 : -1;
  int step = static_cast<int>(std::lround(std::atan2(u.y, u.x) / kTau * kAngleSteps));
  step = ((step % kAngleSteps) + kAngleSteps) % kAngleSteps;
  pixels::CopyKey key{{1, part.x0, part.y0, part.x1, part.y1, step, sign, image.width, image.height,
                       (flipX ? 1 : 0) | (flipY ? 2 : 0)}};
  bool fresh = false;
  pixels::Image* copy = pixels::CachedCopy(texture, key, fresh);
  if (!copy || !fresh) return copy;
  float a = step * kTau / kAngleSteps, cs = std::cos(a), sn = std::sin(a);
  float cw = static_cast<float>(image.width), ch = static_cast<float>(image.height);
  int W = static_cast<int>(std::ceil(std::fabs(cs) * cw + std::fabs(sn) * ch)) + 2;
  int H = static_cast<int>(std::ceil(std::fabs(sn) * cw + std::fabs(cs) * ch)) + 2;
  copy->width = W;
  copy->height = H;
  // Room for this picture at its widest turn, so that a copy recycled for another angle of it (a
  // plane turning a little every frame) needs no new memory.
  size_t side = static_cast<size_t>(std::ceil(std::hypot(cw, ch))) + 2;
  copy->argb.reserve(side * side);
  copy->rowBegin.reserve(side);
  copy->rowEnd.reserve(side);
  copy->argb.assign(static_cast<size_t>(W) * H, 0);
  Affine2 mq{cs, -sn * sign, sn, cs * sign, W / 2.f, H / 2.f};
  Rect local(-cw / 2, -ch / 2, cw, ch);
  SDL_Rect from{0, 0, image.width, image.height};
  Affine2 toTexel = TexelMapping(from, local, mq, flipX, flipY);
  raster::Target t{copy->argb.data(), W, W, H};
  raster::FillTextured(t, {0, 0, W, H}, raster::QuadRegion(toTexel, ToRect(from)), image, toTexel,
                       {0, 0, image.width, image.height}, {});
  pixels::ComputeRowSpans(*copy);
  return copy;
}

}  // namespace

void Painter::SetTarget(SDL_Surface* surface) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface)) {
    target_ = {};
    return;
  }
  target_ = {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
}

void Painter::Clear(const Color& c) {
  if (rasterizing()) {
    raster::Clear(target_, 0xFF000000u | (uint32_t{ToByte(c.r)} << 16) | (uint32_t{ToByte(c.g)} << 8) | ToByte(c.b));
    return;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
  SDL_RenderClear(renderer_);
  ApplyClip();
}

bool Painter::RasterTexture(SDL_Texture* texture, const SDL_Rect& src, const Affine2& m, const Rect& local,
                            const Color& color, bool flipX, bool flipY) {
  const pixels::Image* image = pixels::Premultiplied(texture);
  if (!image) return false;
  pixels::Tint tint = TintOf(color);
  pixels::IRect part{src.x, src.y, src.x + src.w, src.y + src.h};
  if (Upright(m)) {
    // Axis-aligned: a one-to-one copy, from the texture or from a resampled copy of the part.
    pixels::IRect d = PixelRect(m.a * local.x + m.tx, m.d * local.y + m.ty, m.a * local.xMax() + m.tx,
                                m.d * local.yMax() + m.ty);
    if (d.empty()) return true;
    // Local y goes up; pixel y goes down. A positive d means the picture is mirrored vertically.
    bool h = (m.a < 0) != flipX, v = (m.d > 0) != flipY;
    if (!h && !v && d.width() == src.w && d.height() == src.h) {
      raster::Blit(target_, rasterClip_, *image, part, d.x0, d.y0, tint);
      return true;
    }
    if (const pixels::Image* copy = pixels::Resampled(texture, part, d.width(), d.height(), h, v)) {
      raster::Blit(target_, rasterClip_, *copy, {0, 0, d.width(), d.height()}, d.x0, d.y0, tint);
      return true;
    }
  }
  // Any other placement. Sampling a large atlas along a slant touches far too much memory, so the
  // part is first copied compactly at the size it is drawn (which also filters a part drawn
  // smaller). A rotated rectangle is then drawn from a rotated copy kept per half degree (turning
  // art costs one copy per new angle); anything else samples through the inverse mapping.
  Vec2 u{m.a, m.c}, w{m.b, m.d};
  float lu = u.Length(), lw = w.Length();
  int cw = Round(lu * local.width), ch = Round(lw * local.height);
  SDL_Rect from = src;
  pixels::IRect texturePart = part;
  if (const pixels::Image* copy = pixels::Resampled(texture, part, std::max(cw, 1), std::max(ch, 1), false, false)) {
    image = copy;
    from = {0, 0, copy->width, copy->height};
    part = {0, 0, copy->width, copy->height};
    if (Turned(m))
      if (const pixels::Image* turned = RotatedCopy(texture, texturePart, *copy, m, flipX, flipY)) {
        Vec2 c = m.Apply(local.center());
        raster::Blit(target_, rasterClip_, *turned, {0, 0, turned->width, turned->height},
                     Round(c.x - turned->width / 2.f), Round(c.y - turned->height / 2.f), tint);
        return true;
      }
  }
  Affine2 toTexel = TexelMapping(from, local, m, flipX, flipY);
  raster::FillTextured(target_, rasterClip_, raster::QuadRegion(toTexel, ToRect(from)), *image, toTexel, part, tint);
  return true;
}

bool Painter::RasterTriangles(SDL_Texture* texture, const Affine2& m, const std::vector<PaintVertex>& tris,
                              const Color& color) {
  const pixels::Image* image = texture ? pixels::Premultiplied(texture) : nullptr;
  if (texture && !image) return false;
  pixels::Tint tint = TintOf(color);
  uint32_t solid = raster::Premultiplied(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  // Samples stay within the texels the triangles cover together (a sprite's part of an atlas).
  pixels::IRect part;
  if (image) {
    float u0 = tris[0].uv.x, u1 = u0, v0 = tris[0].uv.y, v1 = v0;
    for (const PaintVertex& t : tris) {
      u0 = std::min(u0, t.uv.x), u1 = std::max(u1, t.uv.x);
      v0 = std::min(v0, t.uv.y), v1 = std::max(v1, t.uv.y);
    }
    part = {static_cast<int>(std::floor(u0 + 0.01f)), static_cast<int>(std::floor(v0 + 0.01f)),
            static_cast<int>(std::ceil(u1 - 0.01f)), static_cast<int>(std::ceil(v1 - 0.01f))};
    part.x1 = std::max(part.x1, part.x0 + 1);
    part.y1 = std::max(part.y1, part.y0 + 1);
  }
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 p[3] = {m.Apply(tris[i].position), m.Apply(tris[i + 1].position), m.Apply(tris[i + 2].position)};
    raster::Region region = raster::TriangleRegion(p[0], p[1], p[2]);
    if (!image) {
      raster::FillRegion(target_, rasterClip_, region, solid);
      continue;
    }
    Vec2 uv[3] = {tris[i].uv, tris[i + 1].uv, tris[i + 2].uv};
    Affine2 toTexel;
    if (raster::TriangleMapping(p, uv, toTexel))
      raster::FillTextured(target_, rasterClip_, region, *image, toTexel, part, tint);
  }
  return true;
}

Rect TransformBounds(const Affine2& m, const Rect& local) {
  Vec2 c[4] = {m.Apply({local.x, local.y}), m.Apply({local.x, local.yMax()}), m.Apply({local.xMax(), local.yMax()}),
               m.Apply({local.xMax(), local.y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void Painter::DrawTexture(SDL_Texture* texture, const Rect& source, const Affine2& m, const Rect& local,
                          const Color& color, bool flipX, bool flipY) {
  if (!texture || color.a <= 0 || local.width <= 0 || local.height <= 0) return;
  if (!Visible(TransformBounds(m, local))) return;
  SDL_Rect src{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
               static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
  if (src.w <= 0 || src.h <= 0) return;
  ++drawCalls_;
  if (rasterizing()) {
    if (RasterTexture(texture, src, m, local, color, flipX, flipY)) return;
    // A texture without known pixels: through the renderer, finished before drawing on.
    DrawThroughRenderer(texture, src, source, m, local, color, flipX, flipY);
    SDL_RenderFlush(renderer_);
    return;
  }
  DrawThroughRenderer(texture, src, source, m, local, color, flipX, flipY);
}

void Painter::DrawThroughRenderer(SDL_Texture* texture, const SDL_Rect& src, const Rect& source, const Affine2& m,
                                  const Rect& local, const Color& color, bool flipX, bool flipY) {
  Modulate(texture, color);
  if (Upright(m)) {
    float x0 = m.a * local.x + m.tx, x1 = m.a * local.xMax() + m.tx;
    float y0 = m.d * local.y + m.ty, y1 = m.d * local.yMax() + m.ty;
    // Local y goes up; pixel y goes down. A positive d means the picture is mirrored vertically.
    bool h = (m.a < 0) != flipX, v = (m.d > 0) != flipY;
    SDL_FRect dst{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    int flip = (h ? SDL_FLIP_HORIZONTAL : 0) | (v ? SDL_FLIP_VERTICAL : 0);
    // Whole pixels, as the headless rasterizer covers them: pieces that meet (the ground's tiles)
    // share an edge instead of each blending a part-covered pixel with what lies behind, which
    // shows as a dark seam. A part drawn at another size is a copy scaled by itself, so that
    // filtering never reaches its neighbours in the atlas; the copy is then drawn one to one.
    SDL_Rect d{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
               static_cast<int>(std::lround(dst.x + dst.w)) - static_cast<int>(std::lround(dst.x)),
               static_cast<int>(std::lround(dst.y + dst.h)) - static_cast<int>(std::lround(dst.y))};
    if (d.w <= 0 || d.h <= 0) return;
    SDL_Texture* from = texture;
    const SDL_Rect* part = &src;
    if (d.w != src.w || d.h != src.h)
      if (SDL_Texture* copy = scaled::Get(renderer_, texture, src, d.w, d.h)) {
        Modulate(copy, color);
        from = copy;
        part = nullptr;
      }
    if (flip == 0) SDL_RenderCopy(renderer_, from, part, &d);
    else SDL_RenderCopyEx(renderer_, from, part, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  if (Turned(m)) {
    Vec2 u{m.a, m.c}, w{m.b, m.d};  // pixel images of the local x and y axes
    float lu = u.Length(), lw = w.Length();
    // A rotated (and possibly mirrored) rectangle: one rotated copy.
    double angle = std::atan2(u.y, u.x) * 180.0 / 3.14159265358979;
    float rad = std::atan2(u.y, u.x);
    Vec2 down{-std::sin(rad), std::cos(rad)};  // where the texture's "down" goes after rotating
    bool v = (-(w.x * down.x + w.y * down.y) < 0) != flipY;
    Vec2 centre = m.Apply(local.center());
    float pw = lu * local.width, ph = lw * local.height;
    SDL_FRect dst{centre.x - pw / 2, centre.y - ph / 2, pw, ph};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (v ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  --drawCalls_;
  // Skewed: two triangles.
  float u0 = source.x, u1 = source.xMax(), v0 = source.y, v1 = source.yMax();
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  std::vector<PaintVertex> tri = {
      {{local.x, local.y}, {u0, v1}},          {{local.x, local.yMax()}, {u0, v0}},
      {{local.xMax(), local.yMax()}, {u1, v0}}, {{local.x, local.y}, {u0, v1}},
      {{local.xMax(), local.yMax()}, {u1, v0}}, {{local.xMax(), local.y}, {u1, v1}}};
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  DrawTriangles(texture, tw, th, m, tri, color);
}

void Painter::DrawTriangles(SDL_Texture* texture, int tw, int th, const Affine2& m,
                            const std::vector<PaintVertex>& triangles, const Color& color) {
  if (triangles.size() < 3 || color.a <= 0) return;
  if (rasterizing()) {
    if (RasterTriangles(texture, m, triangles, color)) {
      ++drawCalls_;
      return;
    }
  }
  std::vector<SDL_Vertex> v(triangles.size());
  SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  float iw = tw > 0 ? 1.f / tw : 0, ih = th > 0 ? 1.f / th : 0;
  for (size_t i = 0; i < triangles.size(); ++i) {
    Vec2 p = m.Apply(triangles[i].position);
    v[i].position = {p.x, p.y};
    v[i].color = c;
    v[i].tex_coord = {triangles[i].uv.x * iw, triangles[i].uv.y * ih};
  }
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  ++drawCalls_;
  SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), nullptr, 0);
  if (rasterizing()) SDL_RenderFlush(renderer_);
}

void Painter::FillRect(const Affine2& m, const Rect& local, const Color& color) {
  if (color.a <= 0 || local.width <= 0 || local.height <= 0) return;
  if (!Visible(TransformBounds(m, local))) return;
  if (Upright(m)) {
    float x0 = m.a * local.x + m.tx, x1 = m.a * local.xMax() + m.tx;
    float y0 = m.d * local.y + m.ty, y1 = m.d * local.yMax() + m.ty;
    if (rasterizing()) {
      ++drawCalls_;
      raster::FillRect(target_, rasterClip_, PixelRect(x0, y0, x1, y1),
                       raster::Premultiplied(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)));
      return;
    }
    SDL_FRect r{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    ++drawCalls_;
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  std::vector<PaintVertex> tri = {{{local.x, local.y}, {}},          {{local.x, local.yMax()}, {}},
                                  {{local.xMax(), local.yMax()}, {}}, {{local.x, local.y}, {}},
                                  {{local.xMax(), local.yMax()}, {}}, {{local.xMax(), local.y}, {}}};
  DrawTriangles(nullptr, 0, 0, m, tri, color);
}

Rect Painter::clip() const {
  if (clips_.empty()) return {0, 0, static_cast<float>(targetW_), static_cast<float>(targetH_)};
  return clips_.back();
}

bool Painter::Visible(const Rect& b) const {
  Rect c = clip();
  if (c.width <= 0 || c.height <= 0) return false;
  return b.xMax() > c.x && b.x < c.xMax() && b.yMax() > c.y && b.y < c.yMax();
}

void Painter::PushClip(const Rect& pixels) {
  Rect c = pixels;
  if (!clips_.empty()) {
    const Rect& p = clips_.back();
    float x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
    float x1 = std::min(c.xMax(), p.xMax()), y1 = std::min(c.yMax(), p.yMax());
    c = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  clips_.push_back(c);
  ApplyClip();
}

void Painter::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void Painter::ApplyClip() {
  if (clips_.empty()) {
    rasterClip_ = {0, 0, 1 << 30, 1 << 30};
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  // Whole pixels: a pixel belongs to the clip when its centre does.
  int x0 = static_cast<int>(std::lround(c.x)), y0 = static_cast<int>(std::lround(c.y));
  int x1 = static_cast<int>(std::lround(c.xMax())), y1 = static_cast<int>(std::lround(c.yMax()));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  rasterClip_ = {x0, y0, x0 + r.w, y0 + r.h};
  // SDL treats an empty clip rectangle as "no clipping"; draw nothing instead by clipping to one
  // pixel outside the target.
  if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
