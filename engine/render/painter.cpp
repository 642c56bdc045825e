#include "engine/render/painter.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/scaled_copies.h"

namespace engine {
namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

void Modulate(SDL_Texture* t, const Color& c) {
  SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
  SDL_SetTextureAlphaMod(t, ToByte(c.a));
}

constexpr float kEps = 1e-5f;

}  // namespace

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
  Modulate(texture, color);
  SDL_Rect src{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
               static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
  if (src.w <= 0 || src.h <= 0) return;
  ++drawCalls_;
  if (std::fabs(m.b) < kEps && std::fabs(m.c) < kEps) {
    float x0 = m.a * local.x + m.tx, x1 = m.a * local.xMax() + m.tx;
    float y0 = m.d * local.y + m.ty, y1 = m.d * local.yMax() + m.ty;
    // Local y goes up; pixel y goes down. A positive d means the picture is mirrored vertically.
    bool h = (m.a < 0) != flipX, v = (m.d > 0) != flipY;
    SDL_FRect dst{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    int flip = (h ? SDL_FLIP_HORIZONTAL : 0) | (v ? SDL_FLIP_VERTICAL : 0);
    if (software_ && flip == 0) {
      SDL_Rect d{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                 static_cast<int>(std::lround(dst.x + dst.w)) - static_cast<int>(std::lround(dst.x)),
                 static_cast<int>(std::lround(dst.y + dst.h)) - static_cast<int>(std::lround(dst.y))};
      if (d.w <= 0 || d.h <= 0) return;
      if (d.w != src.w || d.h != src.h)
        if (SDL_Texture* copy = scaled::Get(renderer_, texture, src, d.w, d.h)) {
          Modulate(copy, color);
          SDL_RenderCopy(renderer_, copy, nullptr, &d);
          return;
        }
    }
    if (flip == 0) SDL_RenderCopyF(renderer_, texture, &src, &dst);
    else SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  Vec2 u{m.a, m.c}, w{m.b, m.d};  // pixel images of the local x and y axes
  float lu = u.Length(), lw = w.Length();
  if (lu > kEps && lw > kEps && std::fabs(u.x * w.x + u.y * w.y) < 1e-3f * lu * lw) {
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
}

void Painter::FillRect(const Affine2& m, const Rect& local, const Color& color) {
  if (color.a <= 0 || local.width <= 0 || local.height <= 0) return;
  if (!Visible(TransformBounds(m, local))) return;
  if (std::fabs(m.b) < kEps && std::fabs(m.c) < kEps) {
    float x0 = m.a * local.x + m.tx, x1 = m.a * local.xMax() + m.tx;
    float y0 = m.d * local.y + m.ty, y1 = m.d * local.yMax() + m.ty;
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
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  // Whole pixels: a pixel belongs to the clip when its centre does.
  int x0 = static_cast<int>(std::lround(c.x)), y0 = static_cast<int>(std::lround(c.y));
  int x1 = static_cast<int>(std::lround(c.xMax())), y1 = static_cast<int>(std::lround(c.yMax()));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  // SDL treats an empty clip rectangle as "no clipping"; draw nothing instead by clipping to one
  // pixel outside the target.
  if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
