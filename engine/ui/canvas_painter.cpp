/*
 * Paints the UI by a depth-first walk from each root canvas, in the order Canvas::RootCanvases
 * gives. The draw context goes down by value, so a group's alpha reaches its own subtree but not
 * its siblings. Clips live on the painter's stack instead, so each push needs its pop after the
 * children.
 */
#include "engine/ui/canvas_painter.h"

#include <vector>

#include "engine/render/component_kind.h"
#include "engine/render/painter.h"
#include "engine/render/scene_painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"

namespace engine {
namespace {

class UiWalker {
 public:
  UiWalker(Painter& p, FrameStats& s, std::vector<Graphic*>& graphics)
      : painter_(p), stats_(s), graphics_(graphics) {}

  void Walk(GameObject* g, UiDrawContext ctx) {
    // The object's own flag is enough: RootCanvases has checked the root, and an inactive parent
    // ends the walk above.
    if (!g->activeSelf()) return;
    RectMask2D* mask = nullptr;
    // This object's graphics go on the end of one list shared by the whole walk (no allocation once
    // it has grown), and come off again before the children.
    size_t first = graphics_.size();
    for (const auto& c : g->components()) {
      Component* comp = c.get();
      if (!comp->enabled()) continue;
      if (auto* cg = ComponentAs<CanvasGroup>(comp)) {
        ctx.groupAlpha = cg->ignoreParentGroups ? cg->alpha : ctx.groupAlpha * cg->alpha;
      } else if (auto* m = ComponentAs<RectMask2D>(comp)) {
        mask = m;
      } else if (auto* gr = ComponentAs<Graphic>(comp)) {
        graphics_.push_back(gr);
      }
    }
    if (ctx.groupAlpha <= 0) {  // nothing below can show
      graphics_.resize(first);
      return;
    }
    // Drawn after the component scan, so a group listed after a graphic still fades it, and before
    // the clip, so a mask cuts only the children.
    for (size_t i = first; i < graphics_.size(); ++i) {
      graphics_[i]->Draw(painter_, ctx);
      ++stats_.graphics;
    }
    graphics_.resize(first);
    if (mask) {
      auto* rt = dynamic_cast<RectTransform*>(g->transform());
      // Clearing the mask keeps the PopClip below paired with a push.
      if (rt) painter_.PushClip(mask->PixelRect(ctx));
      else mask = nullptr;
    }
    for (Transform* child : g->transform()->children()) Walk(child->gameObject(), ctx);
    if (mask) painter_.PopClip();
  }

 private:
  Painter& painter_;
  FrameStats& stats_;
  std::vector<Graphic*>& graphics_;
};

}  // namespace

void PaintCanvases(Painter& painter, FrameStats& stats) {
  static std::vector<Graphic*> graphics;
  UiWalker walker(painter, stats, graphics);
  static std::vector<Canvas*> roots;
  Canvas::RootCanvases(roots);
  for (Canvas* canvas : roots) {
    UiDrawContext ctx;
    ctx.canvas = canvas;
    float s = canvas->scaleFactor();
    Vec2 sz = canvas->size();
    ctx.scaleFactor = s;
    // Same mapping as CanvasToPixel: on a 540 x 960 screen with the default reference, s is 0.5
    // and the canvas origin lands on pixel (270, 480).
    ctx.canvasToPixel = {s, 0, 0, -s, sz.x / 2 * s, sz.y / 2 * s};
    walker.Walk(canvas->gameObject(), ctx);
  }
}

void ConnectCanvasPainting() {
  // The static's initializer runs on the first call only, so further canvases add no second
  // painter.
  static Connection painting = OverWorldPainters().Connect(PaintCanvases);
}

}  // namespace engine
