/*
 * Scrolls a content rectangle behind a view by dragging, wheel, inertia or direct calls. Bounds
 * puts view and content into the view's local space, and CalculateOffset derives from them the
 * correction that brings the content back over the view. Input handlers and LateUpdate compute a
 * wanted position, correct it as the movement type demands and pass it to SetContentPosition,
 * which respects the enabled axes and emits onValueChanged. A drag builds up velocity in
 * LateUpdate, which uses it up after the release.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// Turns a pull past the edge into a smaller visible one that approaches the view size without
// reaching it: 100 over in a view of 500 shows about 49.5. The sign of the pull is kept.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / ((std::fabs(over) * 0.55f / viewSize) + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// A critically damped spring towards the target. The velocity is carried from frame to frame by
// the caller, and the polynomial in `exp` approximates e to the power -x.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // The step went past the target, so it ends exactly there, with no speed left.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::Bounds(Rect& view, Rect& cb) const {
  RectTransform* v = View();
  view = v ? v->rect() : Rect{};
  RectTransform* c = content.get();
  if (!c || !v) {
    // With nothing to scroll, the content counts as exactly filling the view, so no offset arises.
    cb = view;
    return;
  }
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& w : corners) {
    // Going through world space takes in any scale or rotation of the content.
    Vec3 p = v->InverseTransformPoint(w);
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  cb = {x0, y0, x1 - x0, y1 - y0};
  // Content smaller than the view is treated as filling it (about its pivot).
  Vec2 pivot = c->pivot();
  if (cb.width < view.width) {
    float d = view.width - cb.width;
    cb.x -= pivot.x * d;
    cb.width = view.width;
  }
  if (cb.height < view.height) {
    float d = view.height - cb.height;
    // The pivot decides where short content rests: with pivot y 1 the added height all goes below,
    // so the content stays at the top.
    cb.y -= pivot.y * d;
    cb.height = view.height;
  }
}

// What must be added after moving by `delta` so that no gap shows at an edge. If the content's
// left edge would end up 30 inside the view, x is -30. Axes that are switched off stay 0, and the
// small tolerance ignores rounding.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Rect view, cb;
  Bounds(view, cb);
  if (horizontal) {
    float minOff = view.x - (cb.x + delta.x), maxOff = view.xMax() - (cb.xMax() + delta.x);
    if (minOff < -0.001f) offset.x = minOff;
    else if (maxOff > 0.001f) offset.x = maxOff;
  }
  if (vertical) {
    float minOff = view.y - (cb.y + delta.y), maxOff = view.yMax() - (cb.yMax() + delta.y);
    if (maxOff > 0.001f) offset.y = maxOff;
    else if (minOff < -0.001f) offset.y = minOff;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 cur = c->anchoredPosition();
  // An axis that is switched off keeps its current value, whatever the caller asked for.
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p == cur) return;
  c->SetAnchoredPosition(p);
  onValueChanged.Emit(normalizedPosition());
}

// `look` is the way the view should travel, so the content moves the opposite way. False means
// that less than half a unit of movement was left, as at the end of the range.
bool ScrollRect::ScrollBy(Vec2 look) {
  RectTransform* c = content.get();
  if (!c) return false;
  Vec2 delta{horizontal ? -look.x : 0, vertical ? -look.y : 0};
  if (movementType != MovementType::Unrestricted) delta += CalculateOffset(delta);
  if (std::fabs(delta.x) < 0.5f && std::fabs(delta.y) < 0.5f) return false;
  StopMovement();
  SetContentPosition(c->anchoredPosition() + delta);
  return true;
}

void ScrollRect::ScrollToShow(RectTransform* child) {
  RectTransform* v = View();
  if (!v || !child || !content || dragging_) return;
  Vec3 corners[4];
  child->GetWorldCorners(corners);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& w : corners) {
    Vec3 p = v->InverseTransformPoint(w);
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  Rect view = v->rect();
  Vec2 look;
  if (vertical) {
    // Only the overhang is scrolled: a child reaching 60 below the view gives -60, which lifts the
    // content by 60. The top edge is tested first, so it wins when both ends stick out.
    if (y1 > view.yMax()) look.y = y1 - view.yMax();
    else if (y0 < view.y) look.y = y0 - view.y;
  }
  if (horizontal) {
    if (x1 > view.xMax()) look.x = x1 - view.xMax();
    else if (x0 < view.x) look.x = x0 - view.x;
  }
  if (look.x != 0 || look.y != 0) ScrollBy(look);
}

Vec2 ScrollRect::LocalPoint(const PointerEventData& e) const {
  RectTransform* v = View();
  Vec2 canvasPoint = e.canvasPosition;
  // Measured in the view's space, which stays still while the content moves, so the drag does not
  // feed back into its own input.
  if (Canvas* canvas = GetComponentInParent<Canvas>()) canvasPoint = canvas->PixelToCanvas(e.position);
  Vec3 p = v ? v->InverseTransformPoint({canvasPoint.x, canvasPoint.y, 0}) : Vec3{canvasPoint.x, canvasPoint.y, 0};
  return {p.x, p.y};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content) return;
  pointerStart_ = LocalPoint(e);
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content) return;
  Vec2 delta = LocalPoint(e) - pointerStart_;
  // Taken from where the drag began, not from the last event, so rounding and edge corrections do
  // not build up.
  Vec2 pos = contentStart_ + delta;
  Vec2 offset = CalculateOffset(pos - content->anchoredPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    Rect view, cb;
    Bounds(view, cb);
    // `pos` is now exactly at the edge, and this gives back the damped part of the pull: an offset
    // of -100 in a view of 500 leaves the content about 49.5 past it.
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content) return;
  Vec2 d = e.scrollDelta;
  // A list with one axis accepts the wheel's other axis when its own reads zero, so a sideways
  // wheel still scrolls a vertical list.
  if (vertical && !horizontal) d = {0, d.y != 0 ? d.y : d.x};
  if (horizontal && !vertical) d = {d.x != 0 ? d.x : d.y, 0};
  // Wheel up shows what is above: the content moves down.
  Vec2 pos = content->anchoredPosition() + Vec2{d.x, -d.y} * scrollSensitivity;
  if (movementType == MovementType::Clamped || movementType == MovementType::Elastic)
    pos += CalculateOffset(pos - content->anchoredPosition());
  velocity = {};
  SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset({0, 0});
  if (!dragging_ && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
    Vec2 pos = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& p = axis == 0 ? pos.x : pos.y;
      float& v = axis == 0 ? velocity.x : velocity.y;
      float off = axis == 0 ? offset.x : offset.y;
      if (movementType == MovementType::Elastic && off != 0) {
        // Content past its edge springs back to p + off, whether or not inertia is on.
        p = SmoothDamp(p, p + off, v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of the frame rate: a rate of 0.5
        // halves the speed each second, however many frames that takes.
        v *= std::pow(decelerationRate, dt);
        // The decay alone would never reach zero, so speeds below one unit per second count as
        // rest.
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentPosition(pos);
  }
  if (dragging_ && inertia && dt > 0) {
    Vec2 now = c->anchoredPosition();
    Vec2 nv = (now - prevPosition_) / dt;
    // Smooths the speed over several frames so that one jerky frame does not decide the throw: at
    // dt 0.02 the new value counts for 20 percent.
    velocity = Vec2::Lerp(velocity, nv, std::min(1.f, dt * 10));
  }
  // Recorded outside drags too, so the first frame of a drag does not measure a jump from an old
  // position.
  prevPosition_ = c->anchoredPosition();
}

Vec2 ScrollRect::normalizedPosition() {
  Rect view, cb;
  Bounds(view, cb);
  Vec2 out;
  out.x = cb.width - view.width > 0.001f ? (view.x - cb.x) / (cb.width - view.width) : 0;
  // 0 is the bottom and 1 the top: content 800 high in a view of 500 hides 300, and at the top all
  // 300 lie below the view. Content that fits gives 0.
  out.y = cb.height - view.height > 0.001f ? (view.y - cb.y) / (cb.height - view.height) : 0;
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  // Each axis is set on its own, so a change on both emits onValueChanged twice.
  SetHorizontalNormalizedPosition(n.x);
  SetVerticalNormalizedPosition(n.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(true, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(false, v); }

// Moves the content along one axis so that `v` of its hidden part lies before the view, even when
// dragging along that axis is off.
void ScrollRect::SetNormalizedAxis(bool alongX, float v) {
  RectTransform* c = content.get();
  if (!c) return;
  Rect view, cb;
  Bounds(view, cb);
  float hidden = alongX ? cb.width - view.width : cb.height - view.height;
  // The wanted place of the content's lower or left edge: with 300 hidden and v = 1 it lies 300
  // before the view's edge.
  float targetMin = (alongX ? view.x : view.y) - v * hidden;
  Vec2 ap = c->anchoredPosition();
  (alongX ? ap.x : ap.y) += targetMin - (alongX ? cb.x : cb.y);
  bool& axisOn = alongX ? horizontal : vertical;
  bool was = axisOn;
  // SetContentPosition drops changes on an axis that is off, so the axis is switched on for this
  // call and then restored.
  axisOn = true;
  SetContentPosition(ap);
  axisOn = was;
  (alongX ? velocity.x : velocity.y) = 0;
}

}  // namespace engine
