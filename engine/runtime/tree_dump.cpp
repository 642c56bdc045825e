/*
 * Builds the object tree as JSON by appending to one string, scene by scene and then object by
 * object. DumpObject recurses through the children, handing down the path, the canvas and the
 * depth. ScreenRect works out each rectangle in design units, either from the corners on a canvas
 * or from sprite and collider bounds seen by the main camera. DesignRect gives the same rectangle
 * for a single object, and InstallTreeDump ties writing the file to the shutdown phase.
 */
#include "engine/runtime/tree_dump.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "platform/json/json_writer.h"

namespace engine {
namespace {

// Names and words stay readable in the dump: UTF-8 is kept, only quotes and controls are escaped.
void Quoted(std::string& out, const std::string& text) { platform::AppendJsonString(out, text, true); }

void Num(std::string& out, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  // Trim trailing zeros: 12.50 -> 12.5, 3.00 -> 3.
  std::string s = buf;
  // Trimming needs the point as a guard: without one, the zeros of a number like 100 would be cut.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative such as -0.001 prints as -0.00 and is trimmed to -0.
  if (s == "-0") s = "0";
  out += s;
}

// Grows acc to enclose both rectangles: (0, 0, 10, 10) and (5, 5, 10, 10) give (0, 0, 15, 15). An
// empty acc takes r as it is, so the origin is not drawn in by mistake.
void Extend(std::optional<Rect>& acc, const Rect& r) {
  if (!acc) {
    acc = r;
    return;
  }
  float x0 = std::min(acc->x, r.x), y0 = std::min(acc->y, r.y);
  float x1 = std::max(acc->xMax(), r.xMax()), y1 = std::max(acc->yMax(), r.yMax());
  acc = Rect(x0, y0, x1 - x0, y1 - y0);
}

// Screen pixels (origin top left) to design units.
Rect PixelsToDesign(Vec2 a, Vec2 b) {
  // Sorts each axis first, so callers may pass any two opposite corners, as the flipped y below
  // does.
  Vec2 p0 = Screen::PixelToDesign({std::min(a.x, b.x), std::min(a.y, b.y)});
  Vec2 p1 = Screen::PixelToDesign({std::max(a.x, b.x), std::max(a.y, b.y)});
  return {p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
}

std::optional<Rect> ScreenRect(GameObject* g, const Canvas* canvas) {
  std::optional<Rect> out;
  if (auto* rt = dynamic_cast<RectTransform*>(g->transform()); rt && canvas) {
    Vec3 c[4];
    rt->GetWorldCorners(c);
    // Starts from a real corner and then takes in all four, so a rotated element gets the upright
    // box around it.
    Vec2 lo = canvas->CanvasToPixel(c[0]), hi = lo;
    for (const Vec3& v : c) {
      Vec2 p = canvas->CanvasToPixel(v);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return PixelsToDesign(lo, hi);
  }
  Camera* cam = Camera::main();
  // Without a main camera, an object off the canvas has no rectangle.
  if (!cam) return out;
  auto toDesign = [&](const Rect& world) {
    Vec3 a = cam->WorldToScreenPoint({world.x, world.y, 0});
    Vec3 b = cam->WorldToScreenPoint({world.xMax(), world.yMax(), 0});
    float h = static_cast<float>(Screen::height());
    // Screen points from the camera count y from the bottom, pixels from the top: at height 1000,
    // a y of 900 becomes 100.
    return PixelsToDesign({a.x, h - a.y}, {b.x, h - b.y});
  };
  // Sprites and colliders are joined, so an object with both gets the box around them; one with
  // neither gets no rectangle.
  for (const auto& comp : g->components()) {
    if (auto* sr = dynamic_cast<SpriteRenderer*>(comp.get()); sr && sr->sprite) Extend(out, toDesign(sr->WorldBounds()));
    if (auto* col = dynamic_cast<Collider2D*>(comp.get())) Extend(out, toDesign(col->bounds()));
  }
  return out;
}

void DumpObject(std::string& out, GameObject* g, const std::string& parentPath, const Canvas* canvas, int depth) {
  std::string path = parentPath.empty() ? g->name() : parentPath + "/" + g->name();
  // Set only when no canvas was handed down, so the outermost canvas serves the whole subtree,
  // nested canvases included.
  if (const Canvas* c = g->GetComponent<Canvas>(); c && !canvas) canvas = c;
  std::string pad(static_cast<size_t>(depth) * 2, ' ');
  out += pad + "{\"name\":";
  Quoted(out, g->name());
  out += ",\"path\":";
  Quoted(out, path);
  out += ",\"tag\":";
  Quoted(out, g->tag());
  out += ",\"active\":";
  out += g->activeSelf() ? "true" : "false";
  out += ",\"activeInHierarchy\":";
  out += g->activeInHierarchy() ? "true" : "false";
  Vec3 p = g->transform()->position();
  out += ",\"position\":[";
  Num(out, p.x); out += ','; Num(out, p.y); out += ','; Num(out, p.z);
  out += ']';
  // An object without a rectangle has no "rect" key at all, so readers must expect it to be
  // missing.
  if (auto r = ScreenRect(g, canvas)) {
    out += ",\"rect\":[";
    Num(out, r->x); out += ','; Num(out, r->y); out += ','; Num(out, r->width); out += ','; Num(out, r->height);
    out += ']';
  }
  // What a label shows, for tools and tests that read the screen's words.
  if (const Text* label = g->GetComponent<Text>()) {
    out += ",\"text\":";
    Quoted(out, label->GetText());
  }
  out += ",\"components\":[";
  bool first = true;
  for (const auto& comp : g->components()) {
    if (!first) out += ',';
    first = false;
    Quoted(out, comp->TypeName());
  }
  out += "],\"children\":[";
  const auto& kids = g->transform()->children();
  if (!kids.empty()) out += '\n';
  for (size_t i = 0; i < kids.size(); ++i) {
    DumpObject(out, kids[i]->gameObject(), path, canvas, depth + 1);
    // JSON allows no comma after the last element, so only the line break follows it.
    out += i + 1 < kids.size() ? ",\n" : "\n";
  }
  if (!kids.empty()) out += pad;
  out += "]}";
}

}  // namespace

std::optional<Rect> DesignRect(GameObject* g) {
  const Canvas* canvas = nullptr;
  // Climbs to the root without stopping, so the last canvas found is the outermost, matching the
  // choice in DumpObject.
  for (Transform* t = g->transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) canvas = c;
  return ScreenRect(g, canvas);
}

std::string DumpTree() {
  std::string out = "{\"screen\":[" + std::to_string(Screen::width()) + "," + std::to_string(Screen::height()) +
                    "],\"scenes\":[\n";
  std::vector<Scene*> scenes = World::Get().Scenes();
  for (size_t s = 0; s < scenes.size(); ++s) {
    out += "{\"name\":";
    Quoted(out, scenes[s]->name());
    out += ",\"roots\":[\n";
    const auto& roots = scenes[s]->roots();
    for (size_t i = 0; i < roots.size(); ++i) {
      // Each root starts with no parent path and no canvas.
      DumpObject(out, roots[i], "", nullptr, 1);
      out += i + 1 < roots.size() ? ",\n" : "\n";
    }
    out += "]}";
    out += s + 1 < scenes.size() ? ",\n" : "\n";
  }
  out += "]}\n";
  return out;
}

bool WriteTreeDump(const std::string& path) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f << DumpTree();
  // Tested again after writing, so a failed open and an error during the write end in the same
  // message.
  if (!f) {
    Log::Error("Tree dump: cannot write " + path);
    return false;
  }
  Log::Info("Tree dump: wrote " + path);
  return true;
}

void InstallTreeDump(const Options& options) {
  static Connection hook;
  // Dropping the old hook first means a second install replaces it rather than writing twice, and
  // an install without a dump path removes it.
  hook.Disconnect();
  if (options.dumpTree.empty()) return;
  // The hook runs at shutdown, when options may be gone, so it captures its own copy of the path.
  std::string path = options.dumpTree;
  hook = App::OnPhase(Phase::Shutdown).Connect([path] {
    // A dump that cannot be written fails the run with status 1; WriteTreeDump has already logged
    // the reason.
    if (!WriteTreeDump(path)) App::Fail(1, "");
  });
}

}  // namespace engine
