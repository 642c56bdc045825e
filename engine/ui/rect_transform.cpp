/*
 * Works out a UI element's size and local position from its anchors, pivot, size delta and
 * anchored position. The setters store their values and end in Apply, which writes the local
 * position and, when the size has changed, passes that on to child rects and sibling components.
 * SyncFromLocal goes the other way, from local to anchored position. rect() computes the size on
 * each call from the parent's rectangle, so a size request is first turned into a size delta.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
  return GameObject::CreateWith<RectTransform>(name, parent);
}

Rect RectTransform::ParentRect() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  return {};
}

Rect RectTransform::rect() const {
  Rect pr = ParentRect();
  // In a parent 400 wide, anchors 0 to 1 with a size delta of -20 give 380; when both anchors are
  // equal, the size delta is the size.
  float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

// The point the anchored position is measured from: between the anchors, as far along as the pivot
// says, in the parent's local space.
Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + ax * pr.width, pr.y + ay * pr.height};
}

void RectTransform::Apply() {
  if (applying_) return;
  applying_ = true;
  Vec2 ref = AnchorReference(ParentRect());
  localPosition_ = {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z};
  dirty_ = false;
  MarkDirty();
  Rect r = rect();
  Vec2 size{r.width, r.height};
  bool sizeChanged = !(size == lastSize_);
  lastSize_ = size;
  // Released before the notifications so that a handler can set this transform again. lastSize_ is
  // already updated, so such a call notifies again only if the size changes once more.
  applying_ = false;
  if (sizeChanged) {
    for (Transform* c : children())
      if (c->isRect_) static_cast<RectTransform*>(c)->Apply();
    if (GameObject* g = gameObject())
      for (const auto& comp : g->components())
        if (comp.get() != this && comp->isActiveAndEnabled()) comp->OnRectTransformDimensionsChange();
  }
}

void RectTransform::SyncFromLocal() {
  if (applying_) return;
  Vec2 ref = AnchorReference(ParentRect());
  anchoredPosition_ = {localPosition_.x - ref.x, localPosition_.y - ref.y};
}

void RectTransform::Refresh() { Apply(); }

void RectTransform::OnParentChanged(bool worldPositionStays) {
  // Either the local position holds and the anchored one follows, or the anchored position holds
  // and is applied inside the new parent.
  if (worldPositionStays) SyncFromLocal();
  else Apply();
}

void RectTransform::SetAnchorMin(Vec2 v) { anchorMin_ = v; Apply(); }
void RectTransform::SetAnchorMax(Vec2 v) { anchorMax_ = v; Apply(); }
void RectTransform::SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; Apply(); }
void RectTransform::SetPivot(Vec2 v) { pivot_ = v; Apply(); }
void RectTransform::SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; Apply(); }
void RectTransform::SetSizeDelta(Vec2 v) { sizeDelta_ = v; Apply(); }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect pr = ParentRect();
  // rect() solved for the size delta: size 300 in a parent 400 wide with an anchor span of 0.5
  // needs 300 - 200 = 100.
  if (axis == 0) sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  Apply();
}

void RectTransform::SetSize(Vec2 size) {
  Rect pr = ParentRect();
  sizeDelta_ = {size.x - pr.width * (anchorMax_.x - anchorMin_.x), size.y - pr.height * (anchorMax_.y - anchorMin_.y)};
  Apply();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  pivot_ = {0.5f, 0.5f};
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // Uneven margins shift the centre: left 30 and right 10 in a parent 400 wide give a width of
  // 360, centred 10 to the right.
  anchoredPosition_ = {(left - right) / 2, (bottom - top) / 2};
  Apply();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  const Affine2& m = LocalToWorld();
  Vec2 c[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  Vec3 p = position();
  for (int i = 0; i < 4; ++i) {
    Vec2 w = m.Apply(c[i]);
    out[i] = {w.x, w.y, p.z};
  }
}

Rect RectTransform::WorldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& v : c) {
    x0 = std::min(x0, v.x); x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y); y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
