/*
 * Supplies the colour arithmetic, path shapes and fills from which sprites are composed on a
 * Canvas. A drawing usually builds a path with a shape function, then passes it to a fill. The
 * gradient fills keep the path so that an outline can follow, while Toon, ToonH, OutlineOf and
 * Gloss use it up. Take ends the drawing and gives the image to the caller.
 */
#include "tools/art/draw_utils.h"

#include <algorithm>
#include <cmath>

namespace art {

// Reads 0xRRGGBB and ignores the top byte: 0xffa62b gives red 1.0, green 166 / 255 = 0.651 and
// blue 43 / 255 = 0.169.
Color Hex(uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Blends linearly, alpha included; t is not clamped, so values outside 0 to 1 overshoot the two
// colours.
Color Mix(Color a, Color b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Lighten(Color c, double t) { return Mix(c, {1, 1, 1, c.a}, t); }
Color Darken(Color c, double t) {
  // Darken towards a deep blue-purple rather than black: shadows stay colourful.
  return Mix(c, {0.10, 0.07, 0.20, c.a}, t);
}
Color WithAlpha(Color c, double alpha) { return {c.r, c.g, c.b, alpha}; }

// Converts to hue, saturation and value, turns the hue and converts back. Red turned by 120
// degrees lands in sector 2 with f = 0, p = 0 and t = 0, giving pure green.
Color Hue(Color c, double degrees) {
  double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  double d = mx - mn, h = 0;
  // A grey has no hue; h stays 0, and its zero saturation makes the rotation harmless.
  if (d > 1e-9) {
    if (mx == c.r) h = std::fmod((c.g - c.b) / d + 6.0, 6.0);
    else if (mx == c.g) h = (c.b - c.r) / d + 2.0;
    else h = (c.r - c.g) / d + 4.0;
  }
  double s = mx > 0 ? d / mx : 0, v = mx;
  // Adding 360 keeps the sum from going negative for turns down to -360 degrees, since fmod keeps
  // the sign of its input.
  h = std::fmod(h * 60.0 + degrees + 360.0, 360.0) / 60.0;
  double f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (static_cast<int>(h) % 6) {
    case 0: return {v, t, p, c.a};
    case 1: return {q, v, p, c.a};
    case 2: return {p, v, t, c.a};
    case 3: return {p, q, v, c.a};
    case 4: return {t, p, v, c.a};
    default: return {v, p, q, c.a};
  }
}

void SetColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// cr_ is created from surface_, so surface_ must stay declared before it in the class: members are
// initialised in declaration order.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// Take leaves both pointers null, so a surface handed over is not destroyed here.
Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// The context goes first and the flush completes pending drawing before ownership moves.
// Afterwards cr() returns null, so nothing more can be drawn.
SurfacePtr Canvas::Take() {
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_flush(surface_);
  SurfacePtr out(surface_);
  surface_ = nullptr;
  return out;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so a 10 by 4 box asked for 5 gets 2; cairo links
  // the four arcs with straight edges.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would put the cairo context into an error state, so empty ellipses add nothing.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // The path survives the restore but the scale does not, so a later stroke has an even width.
  cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg) {
  // Subtracting 90 degrees points the first tip upwards, as y grows downwards. Outer and inner
  // corners then alternate, two per point.
  double a0 = (rotationDeg - 90) * M_PI / 180;
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = a0 + i * M_PI / points;
    double r = (i % 2 == 0) ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void RoundedPolygon(cairo_t* cr, const double* xy, int count, double r) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < count; ++i) {
    int p = (i + count - 1) % count, n = (i + 1) % count;
    double x = xy[2 * i], y = xy[2 * i + 1];
    double ax = xy[2 * p] - x, ay = xy[2 * p + 1] - y;
    double bx = xy[2 * n] - x, by = xy[2 * n + 1] - y;
    double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    // Using at most half of each edge keeps neighbouring roundings from overlapping.
    double rr = std::min({r, la / 2, lb / 2});
    // Avoids dividing by a zero edge length. Both copies of a repeated point touch such an edge,
    // so both are left out.
    if (la < 1e-9 || lb < 1e-9) continue;
    double x1 = x + ax / la * rr, y1 = y + ay / la * rr;
    double x2 = x + bx / lb * rr, y2 = y + by / lb * rr;
    cairo_line_to(cr, x1, y1);
    cairo_curve_to(cr, x, y, x, y, x2, y2);
  }
  cairo_close_path(cr);
}

// Beyond y0 and y1 cairo extends the end colours. The context holds its own reference to the
// pattern, so it can be released here.
void FillVertical(cairo_t* cr, Color top, Color bottom, double y0, double y1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void FillHorizontal(cairo_t* cr, Color left, Color right, double x0, double x1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, left.r, left.g, left.b, left.a);
  cairo_pattern_add_color_stop_rgba(p, 1, right.r, right.g, right.b, right.a);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void FillRadial(cairo_t* cr, Color inner, Color outer, double cx, double cy, double r0, double r1) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

Color OutlineColor(Color base) { return WithAlpha(Darken(base, 0.55), 0.9 * base.a); }

void OutlineOf(cairo_t* cr, Color base, double width) {
  if (width > 0) {
    SetColor(cr, OutlineColor(base));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  } else {
    // With no outline the path is still cleared, so callers can count on it being consumed.
    cairo_new_path(cr);
  }
}

// The outline is stroked after the fill and centred on the edge, so half its width lies outside
// the shape.
void Toon(cairo_t* cr, Color base, double y0, double y1, double outline) {
  FillVertical(cr, Lighten(base, 0.28), Darken(base, 0.12), y0, y1);
  OutlineOf(cr, base, outline);
}

void ToonH(cairo_t* cr, Color base, double x0, double x1, double outline) {
  FillHorizontal(cr, Lighten(base, 0.25), Darken(base, 0.12), x0, x1);
  OutlineOf(cr, base, outline);
}

void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  // Clipping also empties the path, so the ellipse below starts afresh; the restore then removes
  // the clip.
  cairo_clip(cr);
  Ellipse(cr, cx, cy, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r, Color c) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
  // A straight fade would still have 55% of the alpha here; 45% makes the glow drop faster near
  // its centre and trail off gently.
  cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, c.a * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace art
