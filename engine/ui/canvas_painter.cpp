#include "engine/ui/canvas_painter.h"

#include <vector>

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
  UiWalker(Painter& p, FrameStats& s) : painter_(p), stats_(s) {}

  void Walk(GameObject* g, UiDrawContext ctx) {
    if (!g->activeSelf()) return;
    RectMask2D* mask = nullptr;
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

void PaintCanvases(Painter& painter, FrameStats& stats) {
  UiWalker walker(painter, stats);
  for (Canvas* canvas : Canvas::RootCanvases()) {
    UiDrawContext ctx;
    ctx.canvas = canvas;
    float s = canvas->scaleFactor();
    Vec2 sz = canvas->size();
    ctx.scaleFactor = s;
    ctx.canvasToPixel = {s, 0, 0, -s, sz.x / 2 * s, sz.y / 2 * s};
    walker.Walk(canvas->gameObject(), ctx);
  }
}

void ConnectCanvasPainting() {
  static Connection painting = OverWorldPainters().Connect(PaintCanvases);
}

}  // namespace engine
