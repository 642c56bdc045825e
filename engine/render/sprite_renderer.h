// Draws a sprite in the world at its transform (position, rotation, scale), tinted by `color`, in
// the order of sortingOrder, then depth (farther first), then hierarchy order.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/sprite.h"

namespace engine {

class Painter;
class Camera;

class SpriteRenderer : public Component {
 public:
  SpritePtr sprite;
  Color color = Color::White();
  int sortingOrder = 0;
  bool flipX = false, flipY = false;

  void SetSprite(SpritePtr s) { sprite = std::move(s); }
  void SetColor(const Color& c) { color = c; }
  void SetAlpha(float a) { color.a = a; }

  // The sprite's rectangle in local units (around the pivot), and its world bounds (axis-aligned).
  Rect LocalRect() const;
  Rect WorldBounds() const;

  void Draw(Painter& painter, const Affine2& worldToPixel) const;

  std::string TypeName() const override { return "SpriteRenderer"; }
};

}  // namespace engine
