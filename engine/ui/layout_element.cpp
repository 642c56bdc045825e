/*
 * Merges the sizes that an object's components ask for, and runs the layout controllers found
 * below a root. In the render phase RebuildAll gathers the controllers under the root canvases,
 * and Run sorts them and finishes the width before it starts the height. While they run,
 * controllers call back into LayoutUtility for the sizes of their children.
 */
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

// Text and Image answer with priority 0, below a LayoutElement's default of 1, and leave flexible
// at -1 (no opinion). A sliced image adds no source, since it is made to stretch.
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

// Chooses for one field alone: the highest priority with a non-negative value wins, and equal
// priorities take the larger value. A Text preferring 80 loses to a LayoutElement asking for 120
// at priority 1, but its 80 stands if that element leaves the field at -1.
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
  size_t order;  // found in this order: breaks ties, so the sort keeps it
};

void Gather(GameObject* g, int depth, std::vector<Entry>& out) {
  // An inactive object cuts off its whole subtree.
  if (!g->activeInHierarchy()) return;
  for (const auto& c : g->components())
    if (c->enabled())
      if (auto* lc = dynamic_cast<ILayoutController*>(c.get())) out.push_back({lc, depth, out.size()});
  for (Transform* t : g->transform()->children()) Gather(t->gameObject(), depth + 1, out);
}

void Run(std::vector<Entry>& entries) {
  if (entries.empty()) return;
  // Parents place before children; on one object the size fitter goes before the group.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    bool aSelf = a.controller->controlsSelf(), bSelf = b.controller->controlsSelf();
    if (aSelf != bSelf) return aSelf;
    return a.order < b.order;
  });
  // Width is settled first because heights can depend on it, as a flexible grid's row count does.
  // Inputs are calculated from the deepest controllers up, so a parent's totals include its
  // children's; rectangles are then set from the top down, so a child works inside its final size.
  for (int axis = 0; axis < 2; ++axis) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->controller->CalculateLayoutInput(axis);
    for (auto& e : entries) e.controller->SetLayout(axis);
  }
}

Connection g_hook;

}  // namespace

LayoutSizes LayoutUtility::GetSizes(RectTransform* rt, int axis) {
  // A list kept between calls for its capacity; a nested call finds it taken and makes its own.
  static std::vector<Source> spare;
  std::vector<Source> sources = std::move(spare);
  sources.clear();
  Collect(rt, axis, sources);
  LayoutSizes out;
  out.min = Pick(sources, &LayoutSizes::min);
  // Keeps preferred from falling below min, which callers interpolating between the two rely on.
  out.preferred = std::max(out.min, Pick(sources, &LayoutSizes::preferred));
  out.flexible = Pick(sources, &LayoutSizes::flexible);
  spare = std::move(sources);
  return out;
}

bool LayoutUtility::IgnoresLayout(const GameObject* g) {
  for (const auto& c : g->components())
    if (auto* le = dynamic_cast<const LayoutElement*>(c.get()); le && le->enabled() && le->ignoreLayout) return true;
  return false;
}

// Controllers above the root are not run, so the root's rectangle is used as its parent last left
// it.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  std::vector<Entry> entries;
  Gather(root->gameObject(), 0, entries);
  Run(entries);
}

void LayoutRebuilder::RebuildAll() {
  // Kept between frames for their capacity; a nested rebuild finds them taken and makes its own.
  static std::vector<Entry> spareEntries;
  static std::vector<Canvas*> spareRoots;
  std::vector<Entry> entries = std::move(spareEntries);
  std::vector<Canvas*> roots = std::move(spareRoots);
  entries.clear();
  Canvas::RootCanvases(roots);
  for (Canvas* c : roots) Gather(c->gameObject(), 0, entries);
  Run(entries);
  // Drops the controller pointers, which may not outlive the frame, while keeping the capacity.
  entries.clear();
  spareEntries = std::move(entries);
  spareRoots = std::move(roots);
}

void InstallLayout() {
  // The check keeps a repeated call from connecting the pass twice.
  if (!g_hook) g_hook = App::OnPhase(Phase::Render).Connect(LayoutRebuilder::RebuildAll, -1000);
}

void ShutdownLayout() {
  g_hook.Disconnect();
}

}  // namespace engine
