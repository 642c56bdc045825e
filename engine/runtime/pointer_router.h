// Routes the pointer to UI elements and 2D colliders.
//
// A press goes to the topmost UI element under the pointer: root canvases from the last drawn to the
// first, and within a canvas the last-drawn graphic whose raycastTarget is set and whose Raycast hits,
// skipping subtrees whose CanvasGroup blocks no raycasts and points clipped by a RectMask2D or refused by a filter
// (IRaycastFilter) on the element or an ancestor. Events bubble from there to the nearest object with
// a handler. When no UI element is under the pointer, the press goes to the topmost 2D collider under
// the main camera (IMouseHandler). A click is a press and a release on the same element without the
// pointer moving beyond the drag threshold.
//
// The router hears the pointer from Input (Input::pointerEvents) once the input module attaches it.
#pragma once

#include <functional>

#include "engine/math.h"

namespace engine {

class Canvas;
class Collider2D;
class GameObject;

struct UIHit {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;
  Vec2 canvasPoint;
};

class PointerRouter {
 public:
  // Connects the router to Input's pointer events, its UI query and its reset. Safe to call again;
  // it stays connected (without the input module's frame step no events come).
  static void Attach();

  static void Down(Vec2 pixel);
  static void Move(Vec2 pixel);
  static void Up(Vec2 pixel);
  static void Scroll(Vec2 pixel, Vec2 wheel);
  // Once a frame after the frame's events: OnMouseDrag and OnMouseOver.
  static void Tick(bool pointerHeld, bool wentDownThisFrame, Vec2 pixel);
  // The pointer left the screen (a finger lifted): exits for everything hovered.
  static void Leave();

  static UIHit RaycastUI(Vec2 pixel);
  static Collider2D* RaycastColliders(Vec2 pixel);
  static bool IsPointerOverUI(Vec2 pixel) { return RaycastUI(pixel).object != nullptr; }

  // Pixels the pointer must move before a press becomes a drag (and stops being a click).
  static float DragThreshold();

  // Screen pixel to a world point on the 2D plane (z = 0) through the main camera.
  using ScreenToWorld = std::function<Vec2(Vec2 pixel)>;
  static void SetScreenToWorld(ScreenToWorld f);
  static Vec2 PixelToWorld(Vec2 pixel);
  // Without a camera: a view 10 world units high centred on the origin.
  static Vec2 PixelToWorldWithoutCamera(Vec2 pixel);

  static void Reset();
};

}  // namespace engine
