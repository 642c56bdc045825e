/*
 * Gives drawn elements their hit test, their pixel mapping and the group state they inherit. Hit
 * tests compare a world point with the element's rectangle in its own space. Alpha,
 * interactability and raycast blocking come from one upward walk over the CanvasGroup components:
 * alpha multiplies, while the two flags need every visited group to agree.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas_group.h"

namespace engine {

bool Graphic::Raycast(Vec2 worldPoint) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  // Test in local space, so rotated and scaled elements are hit where they are drawn.
  Vec3 local = rt->InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
  return rt->rect().Contains({local.x, local.y});
}

Affine2 Graphic::LocalToPixel(const UiDrawContext& ctx) const {
  return ctx.canvasToPixel * transform()->LocalToWorld();
}

float Graphic::InheritedAlpha() const { return color.a * CanvasGroup::AlphaOf(gameObject()); }

template <class F>
static void WalkGroups(const GameObject* object, F&& f) {
  // The walk starts at the object itself and skips disabled groups. A false result from the
  // callback ends it at once, while ignoreParentGroups still lets the remaining components of that
  // object be visited.
  for (const GameObject* g = object; g;
       g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
    bool stop = false;
    for (const auto& c : g->components())
      if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get()); cg && cg->enabled()) {
        if (!f(*cg)) return;
        if (cg->ignoreParentGroups) stop = true;
      }
    if (stop) return;
  }
}

float CanvasGroup::AlphaOf(const GameObject* object) {
  float a = 1;
  WalkGroups(object, [&](const CanvasGroup& cg) { a *= cg.alpha; return true; });
  return a;
}

bool CanvasGroup::InteractableOf(const GameObject* object) {
  bool ok = true;
  WalkGroups(object, [&](const CanvasGroup& cg) { ok = ok && cg.interactable; return ok; });
  return ok;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject* object) {
  bool ok = true;
  WalkGroups(object, [&](const CanvasGroup& cg) { ok = ok && cg.blocksRaycasts; return ok; });
  return ok;
}

}  // namespace engine
