/*
 * Gathers the visible sprites of the loaded scenes, sorts them back to front and draws them
 * through the main camera, then lets the connected listeners paint on top. The item and scene
 * lists are static and keep their capacity, so PaintScene must not be entered again while it runs.
 */
#include "engine/render/scene_painter.h"

#include <algorithm>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/component_kind.h"
#include "engine/render/painter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"

namespace engine {
namespace {

struct SpriteItem {
  SpriteRenderer* renderer;
  float z;
  size_t order;
};

void CollectSprites(GameObject* g, std::vector<SpriteItem>& out) {
  // An inactive object hides its whole subtree, since its children are not visited either.
  if (!g->activeSelf()) return;
  // A canvas subtree holds UI only.
  for (const auto& c : g->components()) {
    if (auto* sr = ComponentAs<SpriteRenderer>(c.get()); sr && sr->enabled() && sr->sprite)
      out.push_back({sr, g->transform()->position().z, out.size()});
  }
  for (Transform* child : g->transform()->children()) CollectSprites(child->gameObject(), out);
}

}  // namespace

FrameStats PaintScene(Painter& painter, int width, int height, const Color& clearColor) {
  FrameStats stats;
  painter.SetTargetSize(width, height);
  painter.ResetStats();
  Camera* cam = Camera::main();
  painter.Clear(cam ? cam->backgroundColor : clearColor);

  // Kept from frame to frame for their capacity (a steady frame allocates nothing here).
  static std::vector<Scene*> scenes;
  static std::vector<SpriteItem> items;
  World::Get().Scenes(scenes);
  // Without a main camera no sprites are drawn, but the listeners below still paint over the
  // cleared target.
  if (cam) {
    items.clear();
    for (Scene* s : scenes)
      for (GameObject* g : s->roots()) CollectSprites(g, items);
    // The order found breaks every tie, so a plain sort keeps hierarchy order.
    std::sort(items.begin(), items.end(), [](const SpriteItem& a, const SpriteItem& b) {
      // Lower sorting orders are drawn first and end up underneath. With equal orders, z 5 is
      // drawn before z 2, so the sprite at 2 covers it.
      if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
      if (a.z != b.z) return a.z > b.z;  // farther first
      return a.order < b.order;
    });
    Affine2 toPixel = cam->WorldToPixel();
    for (const SpriteItem& it : items) it.renderer->Draw(painter, toPixel);
    stats.sprites = static_cast<int>(items.size());
  }

  OverWorldPainters().Emit(painter, stats);
  // Read after the listeners have run, so their draw calls are included.
  stats.drawCalls = painter.drawCalls();
  return stats;
}

Signal<Painter&, FrameStats&>& OverWorldPainters() {
  static Signal<Painter&, FrameStats&> painters;
  return painters;
}

}  // namespace engine
