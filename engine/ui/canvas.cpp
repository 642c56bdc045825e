#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/render/component_kind.h"
#include "engine/screen.h"
#include "engine/ui/canvas_painter.h"
#include "engine/world.h"

namespace engine {
float Canvas::scaleFactor() const {
  float sx = Screen::width() / referenceResolution.x, sy = Screen::height() / referenceResolution.y;
  // The smaller ratio keeps the whole reference area on screen: 2160 x 1920 pixels give min(2, 1)
  // = 1, so size() is 2160 x 1920.
  return std::min(sx, sy);
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {Screen::width() / s, Screen::height() / s};
}

void Canvas::Refresh() {
  // The sizes start at -1, so the first call gets past this check.
  if (lastW_ == Screen::width() && lastH_ == Screen::height() && lastRef_ == referenceResolution) return;
  lastW_ = Screen::width();
  lastH_ = Screen::height();
  lastRef_ = referenceResolution;
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt || rt->parent()) return;  // nested canvases follow their parent's layout
  rt->anchorMin_ = {0, 0};
  rt->anchorMax_ = {0, 0};
  rt->pivot_ = {0.5f, 0.5f};
  rt->sizeDelta_ = size();
  rt->anchoredPosition_ = {0, 0};
  rt->SetLocalScale({1, 1, 1});
  rt->Apply();
}

Vec2 Canvas::CanvasToPixel(Vec2 p) const {
  Vec2 sz = size();
  float s = scaleFactor();
  // With size 1080 x 1920 and scale 2, the centre (0, 0) becomes pixel (1080, 1920).
  return {(p.x + sz.x / 2) * s, (sz.y / 2 - p.y) * s};
}

Vec2 Canvas::PixelToCanvas(Vec2 pixel) const {
  Vec2 sz = size();
  float s = scaleFactor();
  return {pixel.x / s - sz.x / 2, sz.y / 2 - pixel.y / s};
}

void Canvas::Awake() {
  ConnectCanvasPainting();
  Refresh();
}

void Canvas::OnEnable() { Refresh(); }
void Canvas::LateUpdate() { Refresh(); }

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> roots;
  RootCanvases(roots);
  return roots;
}

void Canvas::RootCanvases(std::vector<Canvas*>& roots) {
  roots.clear();
  // Scene order: walk scenes and their roots, so equal sorting orders keep hierarchy order.
  static std::vector<Scene*> scenes;
  World::Get().Scenes(scenes);
  for (Scene* s : scenes)
    for (GameObject* g : s->roots()) {
      if (!g->activeInHierarchy()) continue;
      for (const auto& comp : g->components())
        if (Canvas* c = ComponentAs<Canvas>(comp.get())) {
          if (c->isActiveAndEnabled()) roots.push_back(c);
          break;  // the first canvas of a root, as GetComponent finds it
        }
    }
  // A stable insertion sort: a screen has a handful of root canvases, and it needs no buffer.
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && roots[j - 1]->sortingOrder > roots[j]->sortingOrder; --j) std::swap(roots[j - 1], roots[j]);
}

}  // namespace engine
