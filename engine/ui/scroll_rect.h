// A scroll view: drags move the content inside the viewport (vertically and/or horizontally); after a
// release the content glides on (inertia) and springs back inside its bounds (elastic), or stops at
// the bounds (clamped). normalizedPosition is 0..1 per axis (vertical: 1 at the top). Runs in
// unscaled time.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/signal.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this object's rectangle when not set
  bool horizontal = false, vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 40;
  Vec2 velocity;  // canvas units per second
  Signal<Vec2> onValueChanged;

  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 p);
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);
  void SetHorizontalNormalizedPosition(float v);
  void StopMovement() { velocity = {}; }
  // Moves the view by `look` canvas units (y up: a positive y shows what lies above), no further than
  // the content reaches; true when it moved. Used by the focus to bring the next rows in.
  bool ScrollBy(Vec2 look);
  // Scrolls as little as needed for `child` (inside the content) to lie inside the view.
  void ScrollToShow(RectTransform* child);
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  std::string TypeName() const override { return "ScrollRect"; }

 protected:
  void LateUpdate() override;
  RectTransform* View() const;
  // Content and view bounds in the viewport's local space.
  void Bounds(Rect& view, Rect& contentBounds) const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 anchored);
  Vec2 LocalPoint(const PointerEventData& e) const;

 private:
  void SetNormalizedAxis(bool alongX, float v);
  bool dragging_ = false;
  Vec2 pointerStart_, contentStart_, prevPosition_;
};

}  // namespace engine
