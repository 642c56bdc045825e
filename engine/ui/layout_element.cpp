#include "engine/ui/layout_element.h"

#include <algorithm>
#include <vector>

#include "engine/app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

struct Source {
  LayoutSizes s;
  int priority;
};

void Collect(RectTransform* rt, int axis, std::vector<Source>& out) {
  for (const auto& c : rt->gameObject()->components()) {
    if (!c->enabled()) continue;
    if (auto* le = dynamic_cast<ILayoutElement*>(c.get())) out.push_back({le->LayoutInput(axis), le->layoutPriority()});
    else if (auto* t = dynamic_cast<Text*>(c.get()))
      out.push_back({{0, axis == 0 ? t->preferredWidth() : t->preferredHeight(), -1}, 0});
    else if (auto* im = dynamic_cast<Image*>(c.get()); im && im->sprite && im->type != ImageType::Sliced)
      out.push_back({{0, axis == 0 ? im->sprite->rect().width : im->sprite->rect().height, -1}, 0});
  }
}

float Pick(const std::vector<Source>& sources, float LayoutSizes::*field) {
  int best = -1000000;
  float value = 0;
  bool any = false;
  for (auto& s : sources) {
    float v = s.s.*field;
    if (v < 0) continue;
    if (!any || s.priority > best) { best = s.priority; value = v; any = true; }
    else if (s.priority == best) value = std::max(value, v);
  }
  return any ? value : 0;
}

struct Entry {
  ILayoutController* controller;
  int depth;
};

void Gather(GameObject* g, int depth, std::vector<Entry>& out) {
  if (!g->activeInHierarchy()) return;
  for (const auto& c : g->components())
    if (c->enabled())
      if (auto* lc = dynamic_cast<ILayoutController*>(c.get())) out.push_back({lc, depth});
  for (Transform* t : g->transform()->children()) Gather(t->gameObject(), depth + 1, out);
}

void Run(std::vector<Entry>& entries) {
  if (entries.empty()) return;
  // Parents place before children; on one object the size fitter goes before the group.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.controller->controlsSelf() && !b.controller->controlsSelf();
  });
  for (int axis = 0; axis < 2; ++axis) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->controller->CalculateLayoutInput(axis);
    for (auto& e : entries) e.controller->SetLayout(axis);
  }
}

Connection g_hook;

}  // namespace

LayoutSizes LayoutUtility::GetSizes(RectTransform* rt, int axis) {
  std::vector<Source> sources;
  Collect(rt, axis, sources);
  LayoutSizes out;
  out.min = Pick(sources, &LayoutSizes::min);
  out.preferred = std::max(out.min, Pick(sources, &LayoutSizes::preferred));
  out.flexible = Pick(sources, &LayoutSizes::flexible);
  return out;
}

bool LayoutUtility::IgnoresLayout(const GameObject* g) {
  for (const auto& c : g->components())
    if (auto* le = dynamic_cast<const LayoutElement*>(c.get()); le && le->enabled() && le->ignoreLayout) return true;
  return false;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  std::vector<Entry> entries;
  Gather(root->gameObject(), 0, entries);
  Run(entries);
}

void LayoutRebuilder::RebuildAll() {
  std::vector<Entry> entries;
  for (Canvas* c : Canvas::RootCanvases()) Gather(c->gameObject(), 0, entries);
  Run(entries);
}

void InstallLayout() {
  if (!g_hook) g_hook = App::OnPhase(Phase::Render).Connect(LayoutRebuilder::RebuildAll, -1000);
}

void ShutdownLayout() {
  g_hook.Disconnect();
}

}  // namespace engine
