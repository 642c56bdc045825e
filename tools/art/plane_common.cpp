/*
 * Paints the cairo effects that both plane views share, and turns the design table into named
 * sprites. The two sprite builders walk PlaneDesigns in order, draw one picture per design and
 * number it from zero. The effect functions keep no state between calls: each builds a path on the
 * caller's context and fills or strokes it at once.
 */
#include <cmath>
#include <cstdio>

#include "tools/art/plane_art.h"

namespace art {

// Weighted brightness with channels in 0..1: white gives 1.0 and is pale, while 0xffd166 gives
// about 0.83 and is not.
bool IsPale(Color c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b > 0.86; }

void PropDisc(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A spinning propeller: a faint disc with two blurred blade sweeps.
  Ellipse(cr, cx, cy, rx, ry);
  // The gradient is round even when the disc is a thin ellipse, so the long radius sets its reach.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(rx, ry));
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 0.8, 0.85, 0.9, 1, 0.32);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 0.9, 1, 0.12);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  for (int i = 0; i < 2; ++i) {
    double a = 0.5 + i * M_PI;
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, 0.96, a, a + 0.5);
    cairo_close_path(cr);
  }
  // A path isn't part of cairo's saved state, so the wedges survive the restore, and the rim below
  // is stroked at an unscaled width.
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0.25, 0.22, 0.35, 0.28);
  cairo_fill(cr);
  Ellipse(cr, cx, cy, rx, ry);
  cairo_set_source_rgba(cr, 0.3, 0.3, 0.45, 0.35);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void Flame(cairo_t* cr, double x, double y, double length, double radius, Color hot, bool sideways) {
  // A soft exhaust plume starting at (x, y) and pointing away: to the left in side view,
  // downwards in top view.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // A quarter turn maps local negative x to positive y, which is down on the canvas.
  if (!sideways) cairo_rotate(cr, -M_PI / 2);
  // Local frame: the plume runs towards negative x.
  auto plume = [&](double len, double rad, Color c0, Color c1) {
    cairo_move_to(cr, 2, -rad);
    cairo_curve_to(cr, -len * 0.35, -rad * 1.05, -len * 0.75, -rad * 0.45, -len, 0);
    cairo_curve_to(cr, -len * 0.75, rad * 0.45, -len * 0.35, rad * 1.05, 2, rad);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, -len, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  };
  // Largest first, so the paler, shorter cores lie on top: length 54 gives 54, 33.5 and 16.2.
  plume(length, radius, WithAlpha(hot, 0.85), hot);
  plume(length * 0.62, radius * 0.62, WithAlpha(Lighten(hot, 0.55), 0.95), Lighten(hot, 0.4));
  plume(length * 0.3, radius * 0.34, Hex(0xffffff, 0.95), Hex(0xffffff));
  cairo_restore(cr);
}

void Sparkle(cairo_t* cr, double cx, double cy, double r, Color c) {
  Glow(cr, cx, cy, r * 1.4, WithAlpha(c, 0.5));
  cairo_move_to(cr, cx, cy - r);
  // Both control points coincide near the centre, which pinches each side inwards into a
  // four-pointed star.
  cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
  cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
  cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
  cairo_close_path(cr);
  SetColor(cr, Lighten(c, 0.6));
  cairo_fill(cr);
}

std::vector<Sprite> SidePlaneSprites() {
  std::vector<Sprite> out;
  for (const PlaneDesign& d : PlaneDesigns()) {
    char name[32];
    // Level 1 becomes plane00 and level 40 plane39.
    std::snprintf(name, sizeof name, "plane%02d", d.level - 1);
    out.push_back({name, DrawPlaneSide(d)});
  }
  return out;
}

std::vector<Sprite> UpPlaneSprites() {
  std::vector<Sprite> out;
  for (const PlaneDesign& d : PlaneDesigns()) {
    char name[32];
    std::snprintf(name, sizeof name, "planetop%02d", d.level - 1);
    out.push_back({name, DrawPlaneTop(d)});
  }
  return out;
}

}  // namespace art
