/*
 * Turns Input's pointer events into handler calls on UI objects and, where no UI is hit, on 2D
 * colliders. One shared state carries the pointer data, the hovered chain, and the press, drag and
 * collider targets from one event to the next, so a drag or click needs a Down first. Down, Move,
 * Up and Scroll begin with a UI raycast, while Tick and Leave work from what earlier events
 * stored. Targets are kept as Refs and mostly read again after a handler has run, because handlers
 * may change the tree.
 */
#include "engine/runtime/pointer_router.h"

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/mouse_handler.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/rect_mask_2d.h"

namespace engine {
namespace {

struct State {
  PointerEventData data;
  bool down = false;
  bool hasPosition = false;
  Vec2 last;
  std::vector<Ref<GameObject>> hovered;  // the UI element under the pointer and its parents
  Ref<GameObject> press, rawPress, drag;
  // 2D colliders
  Ref<Collider2D> mouseDown, mouseOver;
  PointerRouter::ScreenToWorld screenToWorld;
};

State& S() {
  static State s;
  return s;
}

GameObject* ParentObject(GameObject* g) {
  Transform* p = g->transform()->parent();
  return p ? p->gameObject() : nullptr;
}

// Climbs from g to the nearest canvas, and one enabled filter that refuses the point is enough to
// fail. The canvas object's own filters still count, because the loop stops only after checking
// them.
bool PassesFilters(GameObject* g, Vec2 world) {
  for (GameObject* o = g; o; o = ParentObject(o)) {
    for (const auto& c : o->components())
      if (c->enabled())
        if (auto* f = dynamic_cast<const IRaycastFilter*>(c.get()); f && !f->IsRaycastLocationValid(world))
          return false;
    if (o->GetComponent<Canvas>()) break;
  }
  return true;
}

// Depth first in drawing order; the last hit is the topmost.
void Walk(GameObject* g, Vec2 world, GameObject*& best) {
  // Returning here cuts off the whole subtree, while the checks below only pass over one graphic
  // and still let the children be tried.
  if (!g->activeInHierarchy() || g->IsDestroying()) return;
  for (const auto& c : g->components()) {
    auto* gr = dynamic_cast<Graphic*>(c.get());
    if (!gr || !gr->raycastTarget || !gr->isActiveAndEnabled()) continue;
    if (!gr->Raycast(world)) continue;
    if (!CanvasGroup::BlocksRaycastsOf(g)) continue;
    if (!PassesFilters(g, world) || !RectMask2D::IsVisible(g, world)) continue;
    // Overwrites any earlier hit: if a panel and its child button both contain the point, the
    // panel is stored first and the button replaces it. The break leaves only the component loop.
    best = g;
    break;
  }
  for (Transform* child : g->transform()->children()) Walk(child->gameObject(), world, best);
}

// Lists g first, then its parents up to the root; UpdateHover relies on this order.
std::vector<GameObject*> Chain(GameObject* g) {
  std::vector<GameObject*> out;
  for (GameObject* o = g; o; o = ParentObject(o)) out.push_back(o);
  return out;
}

void Fill(PointerEventData& d, Vec2 pixel, const UIHit& hit) {
  // The delta must be taken before position is overwritten: moving from (100, 50) to (110, 50)
  // gives (10, 0).
  d.delta = pixel - d.position;
  d.position = pixel;
  d.pointerEnter = hit.object;
  // With no UI hit, the position is given in the last root canvas; without any canvas the old
  // value stays.
  if (hit.canvas) d.canvasPosition = hit.canvasPoint;
  else if (auto roots = Canvas::RootCanvases(); !roots.empty()) d.canvasPosition = roots.back()->PixelToCanvas(pixel);
  d.used = false;
}

// Enter and exit events for the UI chain under the pointer (each object, not bubbling).
void UpdateHover(GameObject* target) {
  State& s = S();
  std::vector<GameObject*> now = target ? Chain(target) : std::vector<GameObject*>{};
  // Works on a copy, since s.hovered is rebuilt below. Going from Canvas/A/X to Canvas/B/Y sends
  // exits to X then A, and enters to B then Y; Canvas is in both chains and hears nothing.
  std::vector<Ref<GameObject>> old = s.hovered;
  auto contains = [](const std::vector<GameObject*>& v, GameObject* g) {
    return std::find(v.begin(), v.end(), g) != v.end();
  };
  for (auto& r : old)
    if (GameObject* g = r.get(); g && !contains(now, g))
      ExecuteOn<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
  // The Refs are read again only now, after the exit handlers have run.
  std::vector<GameObject*> oldRaw;
  for (auto& r : old) oldRaw.push_back(r.get());
  s.hovered.clear();
  for (GameObject* g : now) s.hovered.emplace_back(g);
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (!contains(oldRaw, *it))
      ExecuteOn<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

// Tries the collider's own object first and, if ExecuteOn returns false there, the object of its
// attached rigidbody, so a body can answer for colliders on its children. A null collider does
// nothing.
template <class F>
void MouseCall(Collider2D* c, F&& fn) {
  if (!c) return;
  GameObject* g = c->gameObject();
  if (!ExecuteOn<IMouseHandler>(g, fn))
    if (Rigidbody2D* body = c->attachedRigidbody(); body && body->gameObject() != g)
      ExecuteOn<IMouseHandler>(body->gameObject(), fn);
}

void UpdateMouseOver(Collider2D* now) {
  State& s = S();
  Collider2D* old = s.mouseOver.get();
  if (old == now) return;
  // Stored before the calls, so a handler that leads back into the router already sees the new
  // collider.
  s.mouseOver = Ref(now);
  if (old) MouseCall(old, [](IMouseHandler& h) { h.OnMouseExit(); });
  if (now) MouseCall(now, [](IMouseHandler& h) { h.OnMouseEnter(); });
}

}  // namespace

void PointerRouter::Attach() {
  // Kept for the life of the program; a second Attach returns early, as connecting twice would
  // deliver each event twice.
  static Connections wired;
  if (wired.size() > 0) return;
  wired += Input::pointerEvents().Connect([](const PointerInput& e) {
    switch (e.kind) {
      case PointerInput::Kind::Down: Down(e.pixel); break;
      case PointerInput::Kind::Move: Move(e.pixel); break;
      case PointerInput::Kind::Up: Up(e.pixel); break;
      case PointerInput::Kind::Scroll: Scroll(e.pixel, e.wheel); break;
      case PointerInput::Kind::Leave: Leave(); break;
      case PointerInput::Kind::Tick: Tick(e.held, e.wentDown, e.pixel); break;
    }
  });
  // Joins with the value already there, so a yes from another listener is kept.
  wired += Input::pointerOverUIQuery().Connect([](Vec2 pixel, bool& over) { over = over || IsPointerOverUI(pixel); });
  wired += Input::onReset().Connect([] { Reset(); });
}

// At a design scale of 0.5 this is 10 pixels; at 0.1 it would be 2, so the floor of 4 applies.
float PointerRouter::DragThreshold() { return std::max(4.f, 20.f * Screen::DesignScale()); }

void PointerRouter::SetScreenToWorld(ScreenToWorld f) { S().screenToWorld = std::move(f); }

Vec2 PointerRouter::PixelToWorld(Vec2 pixel) {
  if (S().screenToWorld) return S().screenToWorld(pixel);
  return PixelToWorldWithoutCamera(pixel);
}

Vec2 PointerRouter::PixelToWorldWithoutCamera(Vec2 pixel) {
  // On a screen 1000 pixels high one pixel is 0.01 units, so the top edge maps to y = 5 and the
  // bottom to -5. The max avoids dividing by a zero height.
  float unitsPerPixel = 10.f / std::max(1, Screen::height());
  return {(pixel.x - Screen::width() * 0.5f) * unitsPerPixel, (Screen::height() * 0.5f - pixel.y) * unitsPerPixel};
}

UIHit PointerRouter::RaycastUI(Vec2 pixel) {
  std::vector<Canvas*> roots = Canvas::RootCanvases();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    Canvas* canvas = *it;
    Vec2 local = canvas->PixelToCanvas(pixel);
    Vec2 world = canvas->transform()->TransformPoint({local.x, local.y, 0});
    GameObject* best = nullptr;
    Walk(canvas->gameObject(), world, best);
    // The first canvas with a hit ends the search, so canvases drawn beneath it are not tried.
    if (best) return {best, canvas, local};
  }
  return {};
}

Collider2D* PointerRouter::RaycastColliders(Vec2 pixel) { return Physics2D::OverlapPoint(PixelToWorld(pixel)); }

void PointerRouter::Down(Vec2 pixel) {
  State& s = S();
  UIHit hit = RaycastUI(pixel);
  Fill(s.data, pixel, hit);
  s.hasPosition = true;
  UpdateHover(hit.object);
  s.down = true;
  PointerEventData& d = s.data;
  d.pressPosition = pixel;
  d.dragging = false;
  d.eligibleForClick = true;
  // Clears what the last press left, so a press that hits no UI cannot drag or click an old
  // target.
  d.pointerPress = d.rawPointerPress = d.pointerDrag = nullptr;
  s.press = s.rawPress = s.drag = nullptr;
  s.mouseDown = nullptr;
  if (hit.object) {
    UpdateMouseOver(nullptr);
    GameObject* downTarget = FindHandlerObject<IPointerDownHandler>(hit.object);
    // The nearest down handler wins over a click handler. Up clicks only when the click handler it
    // finds is this same object, so a child with only a down handler keeps its clickable parent
    // from being clicked.
    GameObject* press = downTarget ? downTarget : FindHandlerObject<IPointerClickHandler>(hit.object);
    s.press = Ref(press);
    s.rawPress = Ref(hit.object);
    s.drag = Ref(FindHandlerObject<IDragHandler>(hit.object));
    d.pointerPress = press;
    d.rawPointerPress = hit.object;
    d.pointerDrag = s.drag.get();
    if (downTarget) ExecuteOn<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Read from the Ref again because OnPointerDown has just run.
    if (GameObject* drag = s.drag.get())
      ExecuteOn<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(d);
      });
    // A press on UI ends here and never reaches the colliders behind it.
    return;
  }
  Collider2D* c = RaycastColliders(pixel);
  UpdateMouseOver(c);
  s.mouseDown = Ref(c);
  MouseCall(c, [](IMouseHandler& h) { h.OnMouseDown(); });
}

void PointerRouter::Move(Vec2 pixel) {
  State& s = S();
  UIHit hit = RaycastUI(pixel);
  Fill(s.data, pixel, hit);
  s.hasPosition = true;
  PointerEventData& d = s.data;
  UpdateHover(hit.object);
  if (!hit.object) UpdateMouseOver(RaycastColliders(pixel));
  else UpdateMouseOver(nullptr);
  if (!s.down) return;
  bool beyond = Vec2::Distance(pixel, d.pressPosition) > DragThreshold();
  // Not undone within the press: moving out past the threshold and back again no longer clicks.
  if (beyond) d.eligibleForClick = false;
  GameObject* drag = s.drag.get();
  d.pointerDrag = drag;
  d.pointerPress = s.press.get();
  // Starts once per press; dragging is still false while OnBeginDrag runs.
  if (drag && !d.dragging && beyond) {
    ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
    // The press ends when something else starts dragging (a button inside a scroll view).
    if (GameObject* press = s.press.get(); press && press != drag) {
      ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      // With press cleared, Up sends neither a second OnPointerUp nor a click.
      s.press = nullptr;
      d.pointerPress = nullptr;
    }
  }
  // The Move that begins a drag also sends the first OnDrag. The target is read again, as
  // OnBeginDrag has run since.
  if (d.dragging && (drag = s.drag.get()))
    ExecuteOn<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void PointerRouter::Up(Vec2 pixel) {
  State& s = S();
  UIHit hit = RaycastUI(pixel);
  Fill(s.data, pixel, hit);
  PointerEventData& d = s.data;
  if (!s.down) return;
  s.down = false;
  // Checked again here because the release may be far from the press with no Move in between.
  if (Vec2::Distance(pixel, d.pressPosition) > DragThreshold()) d.eligibleForClick = false;
  GameObject* press = s.press.get();
  d.pointerPress = press;
  d.pointerDrag = s.drag.get();
  if (press) ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* clickTarget = hit.object ? FindHandlerObject<IPointerClickHandler>(hit.object) : nullptr;
  if (press && d.eligibleForClick && clickTarget == press) {
    double now = Time::unscaledTime();
    // Counts clicks less than 0.3 seconds after the previous one, on whichever object that was:
    // clicks at 10.0, 10.2 and 10.6 count 1, 2, 1.
    d.clickCount = now - d.clickTime < 0.3 ? d.clickCount + 1 : 1;
    d.clickTime = now;
    ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (d.dragging)
    if (GameObject* drag = s.drag.get()) ExecuteOn<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = d.rawPointerPress = d.pointerDrag = nullptr;
  s.press = s.rawPress = s.drag = nullptr;

  if (Collider2D* down = s.mouseDown.get()) {
    s.mouseDown = nullptr;
    // Found before OnMouseUp runs, so that handler cannot change the answer. UI under the pointer
    // counts as having left the collider.
    Collider2D* over = hit.object ? nullptr : RaycastColliders(pixel);
    MouseCall(down, [](IMouseHandler& h) { h.OnMouseUp(); });
    // OnMouseUp may have destroyed the collider, hence the check that it is alive.
    if (over == down && down->IsAlive()) MouseCall(down, [](IMouseHandler& h) { h.OnMouseUpAsButton(); });
  }
  UpdateHover(hit.object);
}

void PointerRouter::Scroll(Vec2 pixel, Vec2 wheel) {
  State& s = S();
  UIHit hit = RaycastUI(pixel);
  if (!hit.object) return;
  Fill(s.data, pixel, hit);
  s.data.scrollDelta = wheel;
  if (GameObject* g = FindHandlerObject<IScrollHandler>(hit.object))
    ExecuteOn<IScrollHandler>(g, [&](IScrollHandler& h) { h.OnScroll(s.data); });
  // Cleared so that later events, which share this data, do not carry an old wheel movement.
  s.data.scrollDelta = {};
}

void PointerRouter::Tick(bool held, bool wentDown, Vec2 pixel) {
  State& s = S();
  // Skips the frame of the press, so OnMouseDrag starts a frame after OnMouseDown. It follows the
  // pressed collider even when the pointer has moved off it.
  if (held && !wentDown)
    if (Collider2D* c = s.mouseDown.get()) MouseCall(c, [](IMouseHandler& h) { h.OnMouseDrag(); });
  if (Collider2D* c = s.mouseOver.get()) MouseCall(c, [](IMouseHandler& h) { h.OnMouseOver(); });
}

// Ends hovering only; press and drag targets stay until Up, Down or Reset.
void PointerRouter::Leave() {
  UpdateHover(nullptr);
  UpdateMouseOver(nullptr);
}

void PointerRouter::Reset() {
  State& s = S();
  // The camera mapping is set from outside rather than by pointer events, so it survives.
  // Everything else is dropped without exit or up calls.
  auto keep = s.screenToWorld;
  s = State{};
  s.screenToWorld = keep;
}

}  // namespace engine
