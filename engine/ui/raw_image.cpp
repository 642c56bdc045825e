/*
 * Draws a texture region, or a plain fill when there is no texture, across the element's
 * rectangle, and can size that rectangle to the texture pixels uvRect selects.
 */
#include "engine/ui/raw_image.h"

#include "engine/render/painter.h"

namespace engine {

void RawImage::SetNativeSize() {
  if (RectTransform* rt = rectTransform(); rt && texture)
    rt->SetSize({static_cast<float>(texture->width()) * uvRect.width, static_cast<float>(texture->height()) * uvRect.height});
}

void RawImage::Draw(Painter& painter, const UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c(color.r, color.g, color.b, color.a * ctx.groupAlpha);
  Affine2 m = LocalToPixel(ctx);
  if (!texture) {
    painter.FillRect(m, rt->rect(), c);
    return;
  }
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // uvRect counts y from the bottom, the source rectangle from the top: y 0.5 and height 0.5 of a
  // 200 pixel texture give a source y of 0.
  Rect src(uvRect.x * w, (1 - uvRect.yMax()) * h, uvRect.width * w, uvRect.height * h);
  if (texture->isPlaceholder()) src = {0, 0, w, h};
  painter.DrawTexture(texture->Native(painter.sdl()), src, m, rt->rect(), c);
}

}  // namespace engine
