// Pointer events on UI elements: the data every handler receives and the handler interfaces. A
// component that wants an event implements the interface; the event goes to the nearest object,
// from the element under the pointer up through its parents, that has an active handler.
#pragma once

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

struct PointerEventData {
  Vec2 position;          // pixels, origin top left, y down
  Vec2 delta;             // pixels moved since the last event
  Vec2 pressPosition;     // pixels where the pointer went down
  Vec2 canvasPosition;    // `position` in the root canvas's units (origin at the centre, y up)
  Vec2 scrollDelta;       // wheel steps (x right, y up), for scroll events
  GameObject* pointerEnter = nullptr;     // the element under the pointer (the raycast hit)
  GameObject* pointerPress = nullptr;     // the object that took the press (down or click handler)
  GameObject* rawPointerPress = nullptr;  // the element the press hit
  GameObject* pointerDrag = nullptr;      // the object that takes drag events
  bool dragging = false;
  bool eligibleForClick = false;
  double clickTime = 0;                   // unscaled time of the last click
  int clickCount = 0;
  bool used = false;                      // a handler may mark the event used
  void Use() { used = true; }
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
// Sent on press to the object that would take a drag, before any drag starts (a scroll view stops
// its inertia here).
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };

// The first active, enabled component of `object` that implements `Handler`, or null.
template <class Handler>
Handler* FindHandlerOn(const GameObject* object) {
  if (!object || !object->activeInHierarchy() || object->IsDestroying()) return nullptr;
  for (const auto& c : object->components())
    if (c->enabled() && !c->IsDestroying())
      if (auto* h = dynamic_cast<Handler*>(c.get())) return h;
  return nullptr;
}

// The nearest object, `object` itself first and then its parents, with a `Handler`.
template <class Handler>
GameObject* FindHandlerObject(GameObject* object) {
  for (GameObject* g = object; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
    if (FindHandlerOn<Handler>(g)) return g;
  return nullptr;
}

// Calls `fn(handler)` on every active handler component of `object`; returns whether there was one.
template <class Handler, class F>
bool ExecuteOn(GameObject* object, F&& fn) {
  if (!object || !object->activeInHierarchy() || object->IsDestroying()) return false;
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components())
    if (c->enabled() && !c->IsDestroying() && dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<Handler*>(c));
  return !targets.empty();
}

}  // namespace engine
