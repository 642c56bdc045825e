/*
 * Draws a sprite, or a plain colour, into the element's rectangle. Draw works out the tint and the
 * target rectangle, picks the normal or grey texture and hands over to the simple, sliced or
 * filled path. Local rectangles have y going up while texture rows go down, so each path that cuts
 * the picture into parts flips the vertical source coordinate. Sliced drawing emits up to nine
 * textured pieces; radial filling builds a triangle fan.
 */
#include "engine/ui/image.h"

#include <cmath>
#include <vector>

#include "engine/render/painter.h"

namespace engine {
namespace {

constexpr float kReferencePixelsPerUnit = 100;
constexpr float kPi = 3.14159265358979f;

Rect SourceRect(const Sprite& s) {
  if (s.isPlaceholder())
    return {0, 0, static_cast<float>(s.texture()->width()), static_cast<float>(s.texture()->height())};
  return s.rect();
}

// A point on the boundary of the square [-1, 1]² in the direction of `degrees`.
Vec2 SquarePoint(float degrees) {
  float a = degrees * kPi / 180.f;
  float c = std::cos(a), s = std::sin(a);
  // Scales the larger of the two components to 1, which puts the point on the square's edge. At
  // 45° both are about 0.707, t is about 1.414 and the result is the corner (1, 1). The larger one
  // cannot fall below 0.707, so the division is never by zero.
  float t = 1.f / std::max(std::fabs(c), std::fabs(s));
  return {c * t, s * t};
}

}  // namespace

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  // A sprite with 50 pixels per unit gives k = 2, so 64 pixels become 128 canvas units; at 100
  // pixels per unit one pixel is one unit.
  float k = kReferencePixelsPerUnit / sprite->pixelsPerUnit();
  rt->SetSize({sprite->rect().width * k, sprite->rect().height * k});
}

Rect Image::DrawRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  if (!preserveAspect || !sprite || type == ImageType::Sliced || sprite->rect().height <= 0 || r.height <= 0) return r;
  float aspect = sprite->rect().width / sprite->rect().height;
  // The rectangle is wider than the sprite, so the height is kept and the width reduced and
  // centred. A square sprite in a 200 by 100 rectangle is drawn 100 wide, starting 50 from the
  // left. Otherwise the width is kept and the height reduced in the same way.
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
  }
  float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

void Image::Draw(Painter& painter, const UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c(color.r, color.g, color.b, color.a * ctx.groupAlpha);
  if (c.a <= 0) return;
  Affine2 m = LocalToPixel(ctx);
  // The tint is reduced to its luminance as well, because a coloured tint would bring colour back
  // into the grey texture chosen below.
  if (grey) {
    float l = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
    c = {l, l, l, c.a};
  }
  Rect r = DrawRect();
  if (!sprite) {
    if (type == ImageType::Filled) {
      DrawFilled(painter, nullptr, m, r, {}, c);
      return;
    }
    painter.FillRect(m, r, c);
    return;
  }
  const auto& tex = sprite->texture();
  SDL_Texture* native = grey ? tex->NativeGrey(painter.sdl()) : tex->Native(painter.sdl());
  if (!native) return;
  switch (type) {
    case ImageType::Simple:
      painter.DrawTexture(native, SourceRect(*sprite), m, r, c);
      break;
    case ImageType::Sliced:
      DrawSliced(painter, native, m, r, c);
      break;
    case ImageType::Filled:
      DrawFilled(painter, native, m, r, SourceRect(*sprite), c);
      break;
  }
}

void Image::DrawSliced(Painter& p, SDL_Texture* tex, const Affine2& m, const Rect& r, const Color& c) {
  Rect src = SourceRect(*sprite);
  // A placeholder's border is ignored, as SourceRect ignores its rect, so it is stretched whole.
  SpriteBorder b = sprite->isPlaceholder() ? SpriteBorder{} : sprite->border();
  if (b.empty()) {
    p.DrawTexture(tex, src, m, r, c);
    return;
  }
  float k = kReferencePixelsPerUnit / sprite->pixelsPerUnit();
  float bl = b.left * k, br = b.right * k, bb = b.bottom * k, bt = b.top * k;
  // A rectangle smaller than the borders shrinks them in proportion.
  if (bl + br > r.width && bl + br > 0) {
    // Borders of 30 and 10 in a rectangle 20 wide get s = 0.5 and become 15 and 5. The middle
    // column then has no width and is skipped in the loop.
    float s = r.width / (bl + br);
    bl *= s;
    br *= s;
  }
  if (bb + bt > r.height && bb + bt > 0) {
    float s = r.height / (bb + bt);
    bb *= s;
    bt *= s;
  }
  float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
  float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};  // bottom up
  // The source cuts use the border in texture pixels, while the target cuts above use the border
  // scaled by k. That keeps the corners at their own size while the middle pieces stretch.
  float sx[4] = {src.x, src.x + b.left, src.xMax() - b.right, src.xMax()};
  float sy[4] = {src.yMax(), src.yMax() - b.bottom, src.y + b.top, src.y};  // bottom up in texture rows
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      Rect local(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
      // sy falls as the row index grows, so the upper edge of a piece in the texture is sy[row +
      // 1].
      Rect s(sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]);
      if (local.width <= 0 || local.height <= 0 || s.width <= 0 || s.height <= 0) continue;
      p.DrawTexture(tex, s, m, local, c);
    }
}

void Image::DrawFilled(Painter& p, SDL_Texture* tex, const Affine2& m, const Rect& r, const Rect& src, const Color& c) {
  // fillAmount is a public field and can be set without SetFillAmount, so it is clamped again
  // here.
  float f = Clamp01(fillAmount);
  if (f <= 0) return;
  auto draw = [&](const Rect& local, const Rect& s) {
    if (tex) p.DrawTexture(tex, s, m, local, c);
    else p.FillRect(m, local, c);
  };
  if (f >= 1) {
    draw(r, src);
    return;
  }
  if (fillMethod == FillMethod::Horizontal) {
    bool fromRight = fillOrigin == FillOrigin::Right;
    // Target and source are cut by the same fraction, so the picture is uncovered rather than
    // squeezed. At 0.25 a 200 wide rectangle shows 50 units holding a quarter of the source.
    Rect local(fromRight ? r.xMax() - r.width * f : r.x, r.y, r.width * f, r.height);
    Rect s(fromRight ? src.xMax() - src.width * f : src.x, src.y, src.width * f, src.height);
    draw(local, s);
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    bool fromTop = fillOrigin == FillOrigin::Top;
    Rect local(r.x, fromTop ? r.yMax() - r.height * f : r.y, r.width, r.height * f);
    // Texture rows run top down: the bottom of the picture is at the end of the source.
    Rect s(src.x, fromTop ? src.y : src.yMax() - src.height * f, src.width, src.height * f);
    draw(local, s);
    return;
  }
  // Radial over 360°: a fan from the centre, swept in the square the rectangle is mapped from, so
  // the fill moves evenly around any rectangle.
  static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  float a0 = kStart[std::clamp(fillOrigin, 0, 3)];
  float sweep = f * 360.f * (fillClockwise ? -1.f : 1.f);
  float a1 = a0 + sweep;
  std::vector<float> angles{a0};
  // Corners of the square lie at 45° + k·90°; each corner inside the sweep becomes a vertex.
  float lo = std::min(a0, a1), hi = std::max(a0, a1);
  std::vector<float> corners;
  // Without the corner vertices a triangle would cut straight across the corner of the rectangle.
  // A clockwise half fill from the bottom runs from -90 to -270: k starts at -3 and gives -225 and
  // -135. These are inserted in reverse, so the fan visits -90, -135, -225, -270 and has three
  // triangles.
  for (float k = std::floor((lo - 45.f) / 90.f) + 1; 45.f + k * 90.f < hi; k += 1) corners.push_back(45.f + k * 90.f);
  if (!fillClockwise) angles.insert(angles.end(), corners.begin(), corners.end());
  else angles.insert(angles.end(), corners.rbegin(), corners.rend());
  angles.push_back(a1);
  Vec2 centre = r.center();
  auto vertex = [&](Vec2 sq) -> PaintVertex {
    Vec2 local{centre.x + sq.x * r.width / 2, centre.y + sq.y * r.height / 2};
    float u = (sq.x + 1) / 2, v = (sq.y + 1) / 2;  // 0..1, v up
    return {local, {src.x + u * src.width, src.yMax() - v * src.height}};
  };
  std::vector<PaintVertex> tris;
  PaintVertex mid = vertex({0, 0});
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    tris.push_back(mid);
    tris.push_back(vertex(SquarePoint(angles[i])));
    tris.push_back(vertex(SquarePoint(angles[i + 1])));
  }
  int tw = sprite && sprite->texture() ? sprite->texture()->width() : 0;
  int th = sprite && sprite->texture() ? sprite->texture()->height() : 0;
  p.DrawTriangles(tex, tw, th, m, tris, c);
}

}  // namespace engine
