// An orthographic camera looking down the z axis at the plane of world sprites. orthographicSize is
// half the view height in world units; the view's width follows the screen's shape. The camera's
// position is its transform's position.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor = Color::FromRGB(0x31, 0x4D);

  // The enabled camera tagged "MainCamera", else the first enabled camera, else nullptr.
  static Camera* main();
  static const std::vector<Camera*>& allCameras();

  // Pixels per world unit at the current screen size.
  float PixelsPerUnit() const;
  // Screen points are pixels with the origin at the bottom left (y up); z carries the distance
  // from the camera. Viewport points are 0..1 over the screen, origin bottom left.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // World to pixels of the drawing target (origin top left, y down).
  Affine2 WorldToPixel() const;
  // The world rectangle the camera sees.
  Rect ViewRect() const;

  std::string TypeName() const override { return "Camera"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
