// The base of every drawn UI element (images, texts). Drawing is the renderer's business; pointer
// events find the topmost graphic under the pointer whose raycastTarget is set.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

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
};

}  // namespace engine
