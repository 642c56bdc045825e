// A transform with a rectangle: anchors in the parent's rectangle, a pivot, a size and an anchored
// position. The local position (the pivot's place in the parent) follows from those and stays in step
// when it is set directly.
#pragma once

#include <string>

#include "engine/object.h"

namespace engine {

class RectTransform : public Transform {
 public:
  RectTransform() { isRect_ = true; }

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // Sets the size (not the size delta) along one axis, whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  void SetSize(Vec2 size);
  Vec2 size() const { Rect r = rect(); return {r.width, r.height}; }
  // Fills the parent: anchors 0..1, no size delta, centred.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The rectangle in local space (around the pivot).
  Rect rect() const;
  // The four corners in world space: bottom left, top left, top right, bottom right.
  void GetWorldCorners(Vec3 out[4]) const;
  // Axis-aligned world bounds of the corners.
  Rect WorldRect() const;

  // Recomputes the local position from the anchors (after the parent's rectangle changed).
  void Refresh();

  std::string TypeName() const override { return "RectTransform"; }
  void OnParentChanged(bool worldPositionStays) override;

 private:
  friend class Transform;
  friend class Canvas;
  Rect ParentRect() const;
  Vec2 AnchorReference(const Rect& parent) const;
  void SyncFromLocal();
  void SyncRect() override { SyncFromLocal(); }
  void Apply();  // anchored position -> local position, and size-change notifications
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
  Vec2 lastSize_{-1, -1};
  bool applying_ = false;
};

// Creates an active UI object (with a RectTransform) under `parent`.
GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);

}  // namespace engine
