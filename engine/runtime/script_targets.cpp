/*
 * Resolves the object names in script lines against the live tree of every scene, walking it
 * afresh for each lookup. Centre, and the checks for focus, text and an active object, need the
 * name to fit exactly one active object, which FindActive enforces. Inactive and absent checks
 * look at every match instead, and overlay checks do not touch the tree. Failures put their reason
 * in `why`.
 */
#include "engine/runtime/script_targets.h"

#include <vector>

#include "engine/render/screen_overlay.h"
#include "engine/runtime/tree_dump.h"
#include "engine/ui/focus.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace engine {
namespace {

// "name" in quotes, built by appending (the optimiser warns wrongly about a literal + temporary).
std::string Q(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

struct Found {
  GameObject* object;
  std::string path;
};

// `name` is a whole path or its last parts: "Canvas/Home/Shop" is named by itself, "Home/Shop" and "Shop".
bool Names(const std::string& path, const std::string& name) {
  if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) return false;
  // The character before the match must be a slash, so "Shop" names "Home/Shop" but not
  // "Home/PetShop". Equal lengths are tested first, as there is no character before the match
  // then.
  return path.size() == name.size() || path[path.size() - name.size() - 1] == '/';
}

// Lists parents before their children and includes inactive objects, which lets callers tell an
// inactive object from a missing one.
void Collect(GameObject* g, const std::string& parent, const std::string& name, std::vector<Found>& out) {
  std::string path = parent.empty() ? g->name() : parent + "/" + g->name();
  if (Names(path, name)) out.push_back({g, path});
  for (Transform* child : g->transform()->children()) Collect(child->gameObject(), path, name, out);
}

std::vector<Found> Matching(const std::string& name) {
  std::vector<Found> all;
  for (Scene* scene : World::Get().Scenes())
    for (GameObject* root : scene->roots()) Collect(root, "", name, all);
  return all;
}

// The one active object `name` names, or null with the reason.
GameObject* FindActive(const std::string& name, std::string& why) {
  std::vector<Found> all = Matching(name);
  std::vector<const Found*> active;
  for (const Found& f : all)
    if (f.object->activeInHierarchy()) active.push_back(&f);
  // Inactive objects with the same name do not make it ambiguous; only active ones are counted.
  if (active.size() == 1) return active[0]->object;
  if (active.empty()) {
    why = all.empty() ? "no object " + Q(name) + " in the tree" : Q(all[0].path) + " is not active";
    return nullptr;
  }
  // Names the first two matches so the script can use a longer path; the dots stand for a third or
  // more.
  why = std::to_string(active.size()) + " active objects are named " + Q(name) + ": " + Q(active[0]->path) +
        ", " + Q(active[1]->path) + (active.size() > 2 ? ", …" : "");
  return nullptr;
}

std::string PathOf(GameObject* g) {
  std::string path = g->name();
  for (Transform* t = g->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// An object counts as within itself, and a null g is within nothing.
bool Within(GameObject* g, GameObject* ancestor) {
  for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

}  // namespace

bool LiveTreeTargets::Centre(const std::string& path, Vec2& centre, std::string& why) {
  GameObject* g = FindActive(path, why);
  if (!g) return false;
  std::optional<Rect> r = DesignRect(g);
  if (!r) {
    why = Q(PathOf(g)) + " has no place on the screen to tap";
    return false;
  }
  // A rectangle at x = 100 with width 50 gives 125, in design units.
  centre = {r->x + r->width / 2, r->y + r->height / 2};
  return true;
}

bool LiveTreeTargets::Check(const ScriptExpect& x, std::string& why) {
  using K = ScriptExpect::Kind;
  if (x.kind == K::Overlay || x.kind == K::NoOverlay) {
    bool covered = ScreenOverlay::Modal();
    // One comparison serves both kinds: Overlay passes when covered is true, NoOverlay when it is
    // false.
    if (covered == (x.kind == K::Overlay)) return true;
    why = covered ? "a platform service's layer covers the game" : "nothing covers the game";
    return false;
  }
  // Handled before FindActive, which would fail for the very objects these checks want to find
  // inactive or gone.
  if (x.kind == K::Inactive || x.kind == K::Absent) {
    std::vector<Found> all = Matching(x.path);
    // An inactive object is still in the tree, so it fails this check.
    if (x.kind == K::Absent) {
      if (all.empty()) return true;
      why = Q(all[0].path) + " is in the tree" + (all[0].object->activeInHierarchy() ? "" : " (inactive)");
      return false;
    }
    // A name that matches nothing is a misspelt name or a control that moved, not an inactive one.
    if (all.empty()) {
      why = "no object " + Q(x.path) + " in the tree";
      return false;
    }
    // Every match must be inactive; one active object fails the check and is the one named.
    for (const Found& f : all)
      if (f.object->activeInHierarchy()) {
        why = Q(f.path) + " is active";
        return false;
      }
    return true;
  }
  GameObject* g = FindActive(x.path, why);
  if (!g) return false;
  switch (x.kind) {
    case K::Focus: {
      GameObject* focus = FocusNavigator::current();
      // Focus on a descendant of the named object passes too, such as a button inside a named
      // panel.
      if (Within(focus, g)) return true;
      why = "the focus is on " + (focus ? Q(PathOf(focus)) : std::string("nothing")) + ", not " + Q(PathOf(g));
      return false;
    }
    case K::TextIs:
    case K::TextHas: {
      std::vector<Text*> labels = g->GetComponentsInChildren<Text>();
      std::string seen;
      for (Text* t : labels) {
        const std::string& words = t->GetText();
        // One fitting label is enough. The words of the others are gathered so that a failure can
        // tell what was shown.
        if (x.kind == K::TextIs ? words == x.text : words.find(x.text) != std::string::npos) return true;
        if (!seen.empty()) seen += ", ";
        seen += Q(words);
      }
      why = Q(PathOf(g)) + " shows " + (seen.empty() ? std::string("no label") : seen) + ", not " +
            (x.kind == K::TextIs ? "" : "anything with ") + Q(x.text);
      return false;
    }
    default:
      return true;  // active: found above
  }
}

}  // namespace engine
