/*
 * Places a sprite's rectangle around its pivot, then uses it for world bounds and for drawing.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {

Rect SpriteRenderer::LocalRect() const {
  if (!sprite) return {};
  Vec2 b = sprite->bounds();
  Vec2 p = sprite->pivot();
  // A sprite of 2 by 1 units with pivot (0.5, 0) covers x from -1 to 1 and y from 0 to 1.
  return {-p.x * b.x, -p.y * b.y, b.x, b.y};
}

Rect SpriteRenderer::WorldBounds() const {
  if (!sprite) {
    Vec3 p = transform()->position();
    return {p.x, p.y, 0, 0};
  }
  Rect r = LocalRect();
  // Mirroring makes the old right edge the new left one: -0.5 to 1.5 becomes -1.5 to 0.5.
  if (flipX) r.x = -r.xMax();
  if (flipY) r.y = -r.yMax();
  return TransformBounds(transform()->LocalToWorld(), r);
}

void SpriteRenderer::Draw(Painter& painter, const Affine2& worldToPixel) const {
  if (!sprite || color.a <= 0) return;
  Rect local = LocalRect();
  // Flipping mirrors the picture about the pivot.
  if (flipX) local.x = -local.xMax();
  if (flipY) local.y = -local.yMax();
  const auto& tex = sprite->texture();
  SDL_Texture* native = tex->Native(painter.sdl());
  // A placeholder's rect holds the intended size, not an area of its texture, so the whole texture
  // is sampled.
  Rect src = sprite->isPlaceholder() ? Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()))
                                     : sprite->rect();
  painter.DrawTexture(native, src, worldToPixel * transform()->LocalToWorld(), local, color, flipX, flipY);
}

}  // namespace engine
