/*
 * Builds immutable-looking picture descriptions out of a texture, a rectangle and drawing
 * settings. All the factories end in Create, which replaces a null texture and corrects the
 * rectangle and scale.
 */
#include "engine/render/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       SpriteBorder border, const std::string& name) {
  std::shared_ptr<Sprite> s(new Sprite());
  if (!texture) texture = Texture::Placeholder();
  // Keep the rectangle inside the texture (a placeholder stands in for art of any size: it keeps the
  // intended rectangle and is stretched over it).
  if (!texture->isPlaceholder()) {
  float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  // The position is limited first because the size limits depend on it: in a texture 256 wide, x =
  // 200 with width 100 leaves a width of 56.
  rect.x = std::clamp(rect.x, 0.f, tw);
  rect.y = std::clamp(rect.y, 0.f, th);
  rect.width = std::clamp(rect.width, 0.f, tw - rect.x);
  rect.height = std::clamp(rect.height, 0.f, th - rect.y);
  }
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  // bounds() divides by this value, so zero and negative scales fall back to 100.
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border_ = border;
  s->name_ = name;
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit,
                                            const std::string& name) {
  // Create makes the same replacement, but the size is read on the next line already.
  if (!texture) texture = Texture::Placeholder();
  Rect r(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Create(std::move(texture), r, pivot, pixelsPerUnit, {}, name);
}

std::shared_ptr<Sprite> Sprite::Placeholder(const std::string& name) {
  return FromTexture(Texture::Placeholder(), {0.5f, 0.5f}, 100, name);
}

}  // namespace engine
