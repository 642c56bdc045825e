// The screen: its size in pixels and the device's safe area, and conversions from the 1080 x 1920
// design space (origin top left) that scripts and tools use.
#pragma once

#include "engine/math.h"

namespace engine {

class Screen {
 public:
  static constexpr float kDesignWidth = 1080.f;
  static constexpr float kDesignHeight = 1920.f;

  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int w, int h) { width_ = w; height_ = h; }
  static float dpi() { return dpi_; }
  static void SetDpi(float dpi) { dpi_ = dpi; }
  // The safe area in pixels, origin bottom left (the whole screen unless set).
  static Rect safeArea();
  static void SetSafeArea(const Rect& r) { safe_ = r; safeSet_ = true; }
  static void ClearSafeArea() { safeSet_ = false; }
  // Pixels per canvas unit for the design resolution (the canvas expands to the screen's shape).
  static float DesignScale();
  // Design-space point (origin top left, y down) to a screen pixel (origin top left, y down) and back.
  static Vec2 DesignToPixel(Vec2 design) { return design * DesignScale(); }
  static Vec2 PixelToDesign(Vec2 pixel) { return pixel / DesignScale(); }

 private:
  static inline int width_ = 540, height_ = 960;
  static inline float dpi_ = 160;
  static inline Rect safe_{};
  static inline bool safeSet_ = false;
};

inline Rect Screen::safeArea() {
  return safeSet_ ? safe_ : Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
}

inline float Screen::DesignScale() {
  float sx = width_ / kDesignWidth, sy = height_ / kDesignHeight;
  return sx < sy ? sx : sy;
}

}  // namespace engine
