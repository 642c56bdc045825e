// Small drawing vocabulary shared by every piece of generated art: colours, shapes, the
// soft-outlined gradient fill that gives the game its look, and an owned drawing canvas.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

namespace art {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

Color Hex(uint32_t rgb, double alpha = 1.0);
Color Mix(Color a, Color b, double t);
Color Lighten(Color c, double t);
Color Darken(Color c, double t);
Color WithAlpha(Color c, double alpha);
// Hue rotation in degrees, keeping saturation and value.
Color Hue(Color c, double degrees);

void SetColor(cairo_t* cr, Color c);

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// An ARGB32 drawing surface with its context; the surface outlives the context when taken.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Ends drawing and hands over the finished image.
  SurfacePtr Take();

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Path builders (they add to the current path, they do not fill).
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg);
// A polygon with every corner rounded by radius r (points in order, closed).
void RoundedPolygon(cairo_t* cr, const double* xy, int count, double r);

// Fills the current path with a vertical gradient between y0 (top colour) and y1, keeping the path.
void FillVertical(cairo_t* cr, Color top, Color bottom, double y0, double y1);
void FillHorizontal(cairo_t* cr, Color left, Color right, double x0, double x1);
void FillRadial(cairo_t* cr, Color inner, Color outer, double cx, double cy, double r0, double r1);

// The house style: a gentle top-lit gradient of `base` and a soft darker outline; consumes the path.
void Toon(cairo_t* cr, Color base, double y0, double y1, double outline);
// Same with a sideways gradient (used for top views, lit from the left).
void ToonH(cairo_t* cr, Color base, double x0, double x1, double outline);
// Stroke only, with the house outline colour of `base`; consumes the path.
void OutlineOf(cairo_t* cr, Color base, double width);
Color OutlineColor(Color base);

// A soft white gloss ellipse, clipped to the current path (which it consumes).
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// A radial glow centred on (cx, cy) fading to nothing at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, Color c);

}  // namespace art
