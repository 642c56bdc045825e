// The root of screen-space UI. The canvas covers the screen in canvas units: the 1080 x 1920 design
// resolution expanded to the screen's shape (the shorter side matches the design). UI world
// coordinates are canvas units with the origin at the screen's centre, y up.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Camera;

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  int sortingOrder = 0;
  // The camera that pointer events on this canvas are read with (screen-space canvases need none).
  Camera* worldCamera = nullptr;

  // Pixels per canvas unit.
  float scaleFactor() const;
  // Canvas size in canvas units.
  Vec2 size() const;
  // Fits the canvas to the current screen (runs every frame; cheap when nothing changed).
  void Refresh();

  // Canvas-space point (canvas units, origin at the centre, y up) to a screen pixel (origin top left,
  // y down), and back.
  Vec2 CanvasToPixel(Vec2 p) const;
  Vec2 PixelToCanvas(Vec2 pixel) const;

  // Root canvases in drawing order (sorting order, then scene order).
  static std::vector<Canvas*> RootCanvases();
  // The same into `out` (cleared first), for a per-frame caller that keeps the list.
  static void RootCanvases(std::vector<Canvas*>& out);

  std::string TypeName() const override { return "Canvas"; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  int lastW_ = -1, lastH_ = -1;
  Vec2 lastRef_{};
};

}  // namespace engine
