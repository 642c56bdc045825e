// Pointer events on 2D objects: a component that implements this interface on an object with a 2D
// collider hears the pointer over that collider, when no UI element is under the pointer.
//   OnMouseDown        the pointer went down over the collider
//   OnMouseDrag        every frame after that while it stays down (wherever it is)
//   OnMouseUp          it was released (wherever it is)
//   OnMouseUpAsButton  it was released over the same collider it went down on
//   OnMouseEnter/Exit  it came over / left the collider; OnMouseOver each frame while over it
#pragma once

namespace engine {

class IMouseHandler {
 public:
  virtual ~IMouseHandler() = default;
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}
  virtual void OnMouseOver() {}
};

}  // namespace engine
