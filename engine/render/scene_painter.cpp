/*
 * Paints one frame: background, then sprites seen by the main camera, then the UI of the root
 * canvases on top. Sprites of all scenes go into one list and are sorted together, while UI
 * follows the object hierarchy, parents before children, with a drawing context handed down by
 * value. Without a main camera the sprites are skipped but the UI is still drawn.
 */
#include "engine/render/scene_painter.h"

#include <algorithm>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/world.h"

namespace engine {
namespace {

struct SpriteItem {
  SpriteRenderer* renderer;
  float z;
  size_t order;
};

// An inactive object hides its whole subtree. The list size at insertion serves as the sprite's
// order, so sprites that tie later keep their hierarchy order.
void CollectSprites(GameObject* g, std::vector<SpriteItem>& out) {
  if (!g->activeSelf()) return;
  // A canvas subtree holds UI only.
  for (const auto& c : g->components()) {
    if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()); sr && sr->enabled() && sr->sprite)
      out.push_back({sr, g->transform()->position().z, out.size()});
  }
  for (Transform* child : g->transform()->children()) CollectSprites(child->gameObject(), out);
}

class UiWalker {
 public:
  UiWalker(Painter& p, FrameStats& s) : painter_(p), stats_(s) {}

  // ctx is a copy, so a group's alpha reaches this object and its descendants but not its
  // siblings. Nested groups multiply: 0.5 inside 0.5 gives 0.25, unless the inner one ignores its
  // parents.
  void Walk(GameObject* g, UiDrawContext ctx) {
    if (!g->activeSelf()) return;
    RectMask2D* mask = nullptr;
    // Graphics are drawn only after all components have been seen, so a CanvasGroup listed after a
    // Graphic still affects it.
    std::vector<Graphic*> graphics;
    for (const auto& c : g->components()) {
      Component* comp = c.get();
      if (!comp->enabled()) continue;
      if (auto* cg = dynamic_cast<CanvasGroup*>(comp)) {
        ctx.groupAlpha = cg->ignoreParentGroups ? cg->alpha : ctx.groupAlpha * cg->alpha;
      } else if (auto* m = dynamic_cast<RectMask2D*>(comp)) {
        mask = m;
      } else if (auto* gr = dynamic_cast<Graphic*>(comp)) {
        graphics.push_back(gr);
      }
    }
    if (ctx.groupAlpha <= 0) return;  // nothing below can show
    for (Graphic* gr : graphics) {
      gr->Draw(painter_, ctx);
      ++stats_.graphics;
    }
    // Pushed after the object's own graphics, so the mask clips only its children. Without a
    // RectTransform nothing is pushed, and clearing mask keeps PopClip from removing another
    // object's clip.
    if (mask) {
      auto* rt = dynamic_cast<RectTransform*>(g->transform());
      if (rt) painter_.PushClip(mask->PixelRect(ctx));
      else mask = nullptr;
    }
    for (Transform* child : g->transform()->children()) Walk(child->gameObject(), ctx);
    if (mask) painter_.PopClip();
  }

 private:
  Painter& painter_;
  FrameStats& stats_;
};

}  // namespace

FrameStats PaintScene(Painter& painter, int width, int height, const Color& clearColor) {
  FrameStats stats;
  painter.SetTargetSize(width, height);
  painter.ResetStats();
  Camera* cam = Camera::main();
  painter.Clear(cam ? cam->backgroundColor : clearColor);

  std::vector<Scene*> scenes = World::Get().Scenes();
  if (cam) {
    std::vector<SpriteItem> items;
    for (Scene* s : scenes)
      for (GameObject* g : s->roots()) CollectSprites(g, items);
    // Lower sorting orders come first and so end up underneath.
    std::stable_sort(items.begin(), items.end(), [](const SpriteItem& a, const SpriteItem& b) {
      if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
      if (a.z != b.z) return a.z > b.z;  // farther first
      return a.order < b.order;
    });
    Affine2 toPixel = cam->WorldToPixel();
    for (const SpriteItem& it : items) it.renderer->Draw(painter, toPixel);
    stats.sprites = static_cast<int>(items.size());
  }

  UiWalker walker(painter, stats);
  for (Canvas* canvas : Canvas::RootCanvases()) {
    UiDrawContext ctx;
    ctx.canvas = canvas;
    float s = canvas->scaleFactor();
    Vec2 sz = canvas->size();
    ctx.scaleFactor = s;
    // Moves the origin from the canvas centre to the top-left pixel and turns y downwards. For a
    // size of 800 × 600 and a scale of 2, (0, 0) goes to (800, 600) and (400, 300) to (1600, 0).
    ctx.canvasToPixel = {s, 0, 0, -s, sz.x / 2 * s, sz.y / 2 * s};
    walker.Walk(canvas->gameObject(), ctx);
  }
  stats.drawCalls = painter.drawCalls();
  return stats;
}

}  // namespace engine
