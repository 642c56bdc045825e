// The base of every drawn UI element (images, texts). The renderer walks each root canvas in
// hierarchy order and calls Draw on every enabled graphic; pointer events find the topmost graphic
// under the pointer whose raycastTarget is set.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Painter;
class Canvas;

// What a graphic needs to draw itself: the canvas-to-pixel mapping and the alpha of the canvas
// groups above it.
struct UiDrawContext {
  const Canvas* canvas = nullptr;
  Affine2 canvasToPixel;
  float groupAlpha = 1;
  float scaleFactor = 1;  // pixels per canvas unit
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
  // True when the world-space point (canvas units) lies on this graphic.
  virtual bool Raycast(Vec2 worldPoint) const;
  // The effective alpha after every CanvasGroup above it.
  float InheritedAlpha() const;

  void SetColor(const Color& c) { color = c; }
  void SetAlpha(float a) { color.a = a; }

  // The mapping from this graphic's local space to pixels.
  Affine2 LocalToPixel(const UiDrawContext& ctx) const;
  virtual void Draw(Painter& painter, const UiDrawContext& ctx) {}
};

}  // namespace engine
