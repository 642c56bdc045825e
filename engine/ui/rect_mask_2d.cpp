/*
 * Gives a mask's rectangle in canvas units or target pixels, and tests a point against the enabled
 * masks on an object and its ancestors.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/render/painter.h"

namespace engine {

Rect RectMask2D::WorldRect() const {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return {};
  return rt->WorldRect();
}

Rect RectMask2D::PixelRect(const UiDrawContext& ctx) const {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return {};
  return TransformBounds(ctx.canvasToPixel * rt->LocalToWorld(), rt->rect());
}

bool RectMask2D::IsVisible(const GameObject* object, Vec2 p) {
  for (const GameObject* g = object; g;
       g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
    // Masks on an inactive object are skipped, but the walk goes on to its parents.
    if (!g->activeInHierarchy()) continue;
    for (const auto& c : g->components())
      if (auto* m = dynamic_cast<const RectMask2D*>(c.get()); m && m->enabled() && !m->WorldRect().Contains(p))
        return false;
  }
  return true;
}

}  // namespace engine
