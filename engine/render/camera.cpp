/*
 * Keeps the list of enabled cameras and converts points between world, screen, viewport and
 * drawing-target pixels. A camera joins the list when enabled and leaves it when disabled or
 * destroyed, and main() searches it in that order. Each conversion reads the transform and the
 * screen size afresh, so a moved camera or resized screen needs no notification.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/screen.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cams;
  return cams;
}
}  // namespace

const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::OnEnable() {
  auto& cams = Cameras();
  // The search keeps a camera from being listed twice if it is enabled again without a disable
  // between.
  if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::OnDisable() {
  auto& cams = Cameras();
  cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

void Camera::OnDestroy() { OnDisable(); }

float Camera::PixelsPerUnit() const {
  // The floor keeps the division finite for a zero or negative size. With height 1000 and size 5
  // the scale is 100 pixels per unit.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return static_cast<float>(Screen::height()) / (2 * size);
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
  Vec3 c = transform()->position();
  float k = PixelsPerUnit();
  return {(w.x - c.x) * k + Screen::width() / 2.f, (w.y - c.y) * k + Screen::height() / 2.f, w.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  Vec3 c = transform()->position();
  float k = PixelsPerUnit();
  return {(s.x - Screen::width() / 2.f) / k + c.x, (s.y - Screen::height() / 2.f) / k + c.y, s.z + c.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
  Vec3 s = WorldToScreenPoint(w);
  return {s.x / Screen::width(), s.y / Screen::height(), s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  return ScreenToWorldPoint({v.x * Screen::width(), v.y * Screen::height(), v.z});
}

Affine2 Camera::WorldToPixel() const {
  Vec3 c = transform()->position();
  float k = PixelsPerUnit();
  // The negative y scale turns y-up into y-down.
  return {k, 0, 0, -k, Screen::width() / 2.f - c.x * k, Screen::height() / 2.f + c.y * k};
}

Rect Camera::ViewRect() const {
  Vec3 c = transform()->position();
  float k = PixelsPerUnit();
  float w = Screen::width() / k, h = Screen::height() / k;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace engine
