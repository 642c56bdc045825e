// Currency, gift boxes, lock, stars, pointer, celebration effects and a cloud.
#include <cmath>

#include "tools/art/ui_art.h"

namespace art {
namespace {

void Coin(std::vector<Sprite>& out) {
  const int s = 96;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  double cx = 48, cy = 46, r = 40;
  // A darker disc 4 lower shows as the thickness of the coin below its face.
  cairo_arc(cr, cx, cy + 4, r, 0, 2 * M_PI);
  SetColor(cr, Hex(0xc77d12));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillVertical(cr, Hex(0xffe680), Hex(0xffb020), cy - r, cy + r);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Hex(0xa8610c));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
  // This gradient runs from dark to light, the reverse of the rim's, which makes the inner disc
  // look sunken.
  FillVertical(cr, Hex(0xffb526), Hex(0xffdc5e), cy - r, cy + r);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Hex(0xd8860f));
  cairo_stroke(cr);
  Star(cr, cx, cy + 1, r * 0.5, r * 0.22, 5, 0);
  FillVertical(cr, Hex(0xfffbe0), Hex(0xffe27a), cy - r * 0.5, cy + r * 0.5);
  cairo_set_line_width(cr, 2);
  SetColor(cr, Hex(0xd8860f));
  cairo_stroke(cr);
  Ellipse(cr, cx - r * 0.35, cy - r * 0.5, r * 0.28, r * 0.14);
  SetColor(cr, Hex(0xffffff, 0.7));
  cairo_fill(cr);
  out.push_back(MakeSprite("Coin", c));
}

void Ruby(std::vector<Sprite>& out) {
  const int s = 96;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  // A cut gem: crown facets on top, pavilion below.
  const double top = 16, girdle = 38, bottom = 86;
  // Five points from the top left clockwise: the flat top, the right girdle corner, the bottom tip
  // and the left girdle corner.
  const double outline[] = {26, top, 70, top, 88, girdle, 48, bottom, 8, girdle};
  RoundedPolygon(cr, outline, 5, 3);
  FillVertical(cr, Hex(0xff7a9c), Hex(0xd3124a), top, bottom);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Hex(0x8c0a33));
  cairo_stroke(cr);
  const double facets[][6] = {{26, top, 36, girdle, 8, girdle}, {70, top, 88, girdle, 60, girdle},
                              {36, girdle, 60, girdle, 48, bottom}, {26, top, 70, top, 48, girdle}};
  // White opacity of the facet with the same index, so both lists must keep the same order and
  // length. The 0.0 leaves the right crown facet at the gem's own colour, but its edges are still
  // drawn.
  const double alphas[] = {0.35, 0.0, 0.25, 0.45};
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, facets[i][0], facets[i][1]);
    cairo_line_to(cr, facets[i][2], facets[i][3]);
    cairo_line_to(cr, facets[i][4], facets[i][5]);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, alphas[i]);
    // Keeps the triangle for the edge stroke that follows.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Hex(0xa0103e, 0.7));
    cairo_stroke(cr);
  }
  cairo_move_to(cr, 30, 22);
  cairo_line_to(cr, 42, 22);
  cairo_set_line_width(cr, 3.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_stroke(cr);
  out.push_back(MakeSprite("Ruby", c));
}

void Box(std::vector<Sprite>& out, const char* name, Color body, Color ribbon, bool senior) {
  const int s = 140;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  // The parts are painted from back to front, so the glow has to come before the shadow and the
  // box.
  if (senior) Glow(cr, 70, 76, 68, Hex(0xffe27a, 0.8));
  Ellipse(cr, 70, 126, 48, 8);
  SetColor(cr, Hex(0x2a1f4d, 0.2));
  cairo_fill(cr);
  // Box body and lid.
  RoundedRect(cr, 24, 58, 92, 66, 10);
  Toon(cr, body, 58, 124, 3);
  RoundedRect(cr, 16, 40, 108, 26, 9);
  // The lid reaches down to 66 and the body starts at 58, so the lid hides the body's top edge.
  Toon(cr, Lighten(body, 0.08), 40, 66, 3);
  // Ribbon down the middle and across the lid.
  RoundedRect(cr, 60, 40, 20, 84, 3);
  Toon(cr, ribbon, 40, 124, 2.5);
  // Bow.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 70, 40);
    // The side factor mirrors the loop about x = 70: its outer end is at 40 for -1 and at 100 for
    // 1.
    cairo_curve_to(cr, 70 + side * 12, 12, 70 + side * 40, 16, 70 + side * 30, 38);
    cairo_curve_to(cr, 70 + side * 24, 44, 70 + side * 10, 42, 70, 40);
    cairo_close_path(cr);
    Toon(cr, ribbon, 14, 44, 2.5);
  }
  // The knot comes after both loops and covers the point (70, 40) where they meet.
  cairo_arc(cr, 70, 38, 8, 0, 2 * M_PI);
  Toon(cr, Lighten(ribbon, 0.1), 30, 46, 2.5);
  RoundedRect(cr, 30, 64, 24, 10, 5);
  SetColor(cr, Hex(0xffffff, 0.35));
  cairo_fill(cr);
  if (senior) {
    // Gem studs and a crown mark for the premium box.
    for (double x : {38.0, 102.0}) {
      Star(cr, x, 96, 9, 4, 4, 0);
      SetColor(cr, Hex(0xfff3b0));
      cairo_fill(cr);
    }
    Star(cr, 70, 92, 12, 5.5, 5, 0);
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
  }
  out.push_back(MakeSprite(name, c));
}

void Lock(std::vector<Sprite>& out) {
  const int s = 96;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  cairo_arc(cr, 48, 40, 22, M_PI, 2 * M_PI);
  cairo_set_line_width(cr, 14);
  SetColor(cr, Hex(0x5d5a7a));
  cairo_stroke(cr);
  // The stroke before cleared the path, so the arc is built again. Widths of 14 and 8 leave a dark
  // rim of 3 on each side of the shackle.
  cairo_arc(cr, 48, 40, 22, M_PI, 2 * M_PI);
  cairo_set_line_width(cr, 8);
  SetColor(cr, Hex(0xc9cde0));
  cairo_stroke(cr);
  RoundedRect(cr, 16, 40, 64, 48, 12);
  Toon(cr, ui::kGold, 40, 88, 3);
  cairo_arc(cr, 48, 60, 7, 0, 2 * M_PI);
  SetColor(cr, Hex(0x7a4b07));
  cairo_fill(cr);
  RoundedRect(cr, 45, 62, 6, 14, 3);
  // The brown set for the round part of the keyhole is still the source, so the slot takes the
  // same colour.
  cairo_fill(cr);
  RoundedRect(cr, 22, 45, 24, 8, 4);
  SetColor(cr, Hex(0xffffff, 0.5));
  cairo_fill(cr);
  out.push_back(MakeSprite("Lock", c));
}

void StarSprite(std::vector<Sprite>& out, const char* name, Color base) {
  const int s = 96;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  double pts[20];
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart start at the top and alternate between the outer radius 42 and
    // the inner 19.
    double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 19 : 42;
    pts[2 * i] = 48 + r * std::cos(a);
    // The centre is at 52, not 48, because a five-pointed star reaches less far down than up: from
    // 52 - 42 = 10 to about 52 + 34 = 86, which is centred on the canvas.
    pts[2 * i + 1] = 52 + r * std::sin(a);
  }
  RoundedPolygon(cr, pts, 10, 5);
  Toon(cr, base, 10, 90, 3);
  Ellipse(cr, 40, 36, 9, 6);
  SetColor(cr, Hex(0xffffff, 0.6));
  cairo_fill(cr);
  out.push_back(MakeSprite(name, c));
}

void Checkmark(std::vector<Sprite>& out) {
  Canvas c(96, 96);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 18, 50);
  cairo_line_to(cr, 40, 72);
  cairo_line_to(cr, 80, 24);
  cairo_set_line_width(cr, 22);
  SetColor(cr, Darken(ui::kGreen, 0.45));
  // The path is kept for the narrower stroke on top; 22 against 15 leaves a dark edge of 3.5 on
  // each side.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 15);
  SetColor(cr, Lighten(ui::kGreen, 0.1));
  cairo_stroke(cr);
  out.push_back(MakeSprite("Checkmark", c));
}

void RedDot(std::vector<Sprite>& out) {
  Canvas c(40, 40);
  cairo_t* cr = c.cr();
  cairo_arc(cr, 20, 20, 16, 0, 2 * M_PI);
  Toon(cr, ui::kRed, 4, 36, 3);
  Ellipse(cr, 15, 13, 6, 3.5);
  SetColor(cr, Hex(0xffffff, 0.7));
  cairo_fill(cr);
  out.push_back(MakeSprite("RedDot", c));
}

void Finger(std::vector<Sprite>& out) {
  // A pointing hand whose fingertip sits at the pivot, tilted so it points up and to the left.
  const int w = 120, h = 150;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_translate(cr, 22, 12);
  // The move comes before the turn, so the hand tilts about (22, 12) near the fingertip and not
  // about the canvas corner. The angle is about 20 degrees anticlockwise, and the next move
  // follows the tilted axis.
  cairo_rotate(cr, -0.35);
  Color skin = Hex(0xffd9b8);
  cairo_translate(cr, 0, 4);
  // Curled fingers and palm.
  RoundedRect(cr, -6, 50, 72, 62, 24);
  Toon(cr, skin, 50, 112, 3);
  for (int i = 0; i < 3; ++i) {
    // The fingers are 18 wide but 17 apart, so they overlap by 1 and leave no gap. The third ends
    // at 48 + 18 = 66, the palm's right edge.
    RoundedRect(cr, 14 + i * 17, 44, 18, 30, 9);
    Toon(cr, skin, 44, 74, 2.5);
  }
  // Index finger.
  RoundedRect(cr, -6, -2, 22, 70, 11);
  // Drawn after the palm so that the finger lies over it where they overlap, from 50 to 68.
  Toon(cr, skin, -2, 68, 3);
  Ellipse(cr, 5, 7, 6, 5);
  SetColor(cr, Hex(0xffffff, 0.6));
  cairo_fill(cr);
  // Cuff.
  RoundedRect(cr, -4, 104, 68, 24, 8);
  Toon(cr, ui::kBlue, 104, 128, 3);
  // The pivot is given in canvas pixels without the tilt: 22 / 120 = 0.18 from the left and 1 - 14
  // / 150 = 0.91 from the bottom.
  Sprite s = MakeSprite("Finger", c, 22.0 / w, 1 - 14.0 / h);
  out.push_back(std::move(s));
}

void RayBurst(std::vector<Sprite>& out) {
  const int s = 512;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  double cx = s / 2.0;
  for (int i = 0; i < 16; ++i) {
    // Sixteen rays are 22.5 degrees apart. Each is 0.18 radians wide, about 10 degrees, so the
    // gaps are slightly wider than the rays.
    double a = i * M_PI / 8;
    cairo_move_to(cr, cx, cx);
    cairo_line_to(cr, cx + std::cos(a - 0.09) * cx, cx + std::sin(a - 0.09) * cx);
    cairo_line_to(cr, cx + std::cos(a + 0.09) * cx, cx + std::sin(a + 0.09) * cx);
    cairo_close_path(cr);
  }
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cx, 0, cx, cx, cx);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.98, 0.8, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.9, 0.45, 0.5);
  // The opacity falls to 0 at radius 256, where the rays end, so their cut ends don't show.
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.3, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this only releases the one made here.
  cairo_pattern_destroy(p);
  out.push_back(MakeSprite("RayBurst", c));
}

void SoftGlow(std::vector<Sprite>& out) {
  Canvas c(256, 256);
  // A radius of 127 in a half width of 128 keeps the glow 1 short of the canvas edges.
  Glow(c.cr(), 128, 128, 127, Hex(0xffffff, 0.95));
  out.push_back(MakeSprite("GlowSoft", c));
}

void Cloud(std::vector<Sprite>& out) {
  const int w = 256, h = 140;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // Each puff is x, y and radius. The list is used twice, first 6 lower for the shadow and then
  // for the cloud, so both keep the same outline.
  const double puffs[][3] = {{70, 86, 40}, {120, 62, 50}, {176, 76, 42}, {210, 96, 28}, {40, 102, 26}};
  for (const auto& p : puffs) cairo_arc(cr, p[0], p[1] + 6, p[2], 0, 2 * M_PI), cairo_new_sub_path(cr);
  RoundedRect(cr, 20, 90, 214, 40, 20);
  SetColor(cr, Hex(0x9fc3e6, 0.5));
  cairo_fill(cr);
  // The new sub-path after each circle prevents a joining line to the next. The circles all turn
  // the same way, so their overlaps stay filled.
  for (const auto& p : puffs) cairo_arc(cr, p[0], p[1], p[2], 0, 2 * M_PI), cairo_new_sub_path(cr);
  RoundedRect(cr, 20, 84, 214, 40, 20);
  // The gradient starts at 12, the top of the tallest puff: 62 - 50.
  FillVertical(cr, Hex(0xffffff), Hex(0xe3f0fb), 12, 126);
  cairo_new_path(cr);
  out.push_back(MakeSprite("Cloud", c));
}

void PlaneShadow(std::vector<Sprite>& out) {
  Canvas c(200, 48);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, 100, 24);
  // Flattens the round glow into an ellipse: 98 * 0.22 is about 21.6, which fits the half height
  // of 24. The move to the centre comes first so that the scale doesn't shift it.
  cairo_scale(cr, 1, 0.22);
  Glow(cr, 0, 0, 98, Hex(0x1e1a3a, 0.45));
  cairo_restore(cr);
  out.push_back(MakeSprite("PlaneShadow", c));
}

}  // namespace

void AddItems(std::vector<Sprite>& out) {
  Coin(out);
  Ruby(out);
  Box(out, "GiftBox", Hex(0xff5a6e), ui::kGold, false);
  Box(out, "SeniorBox", Hex(0x8a5cf6), Hex(0xffd23f), true);
  Lock(out);
  // Both stars come from the same outline and differ only in colour, so one can replace the other
  // in place.
  StarSprite(out, "Star", ui::kGold);
  StarSprite(out, "StarGrey", Hex(0xc3c7d6));
  Checkmark(out);
  RedDot(out);
  Finger(out);
  RayBurst(out);
  SoftGlow(out);
  Cloud(out);
  PlaneShadow(out);
}

}  // namespace art
