// Panels, ribbon, tabs, buttons and bars: all 9-slice, with corners that stay round at any size.
#include <cmath>

#include "tools/art/ui_art.h"

namespace art {
namespace {

// alpha scales the shadow, rim, face and highlight alike, so a translucent panel keeps the balance
// between its layers.
void Panel(std::vector<Sprite>& out, const char* name, Color fill, Color edge, double alpha) {
  const int size = 160, r = 40;
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  // Soft drop shadow at the bottom, the outer rim, and the face.
  RoundedRect(cr, 4, 10, size - 8, size - 12, r);
  SetColor(cr, Hex(0x2a1f4d, 0.25 * alpha));
  cairo_fill(cr);
  RoundedRect(cr, 4, 4, size - 8, size - 12, r);
  FillVertical(cr, WithAlpha(Lighten(edge, 0.2), alpha), WithAlpha(Darken(edge, 0.1), alpha), 4, size - 8);
  cairo_new_path(cr);
  // The face sits 8 units inside the rim at the top and sides, so its radius is 8 smaller and the
  // curves there stay concentric.
  RoundedRect(cr, 12, 12, size - 24, size - 30, r - 8);
  FillVertical(cr, WithAlpha(Lighten(fill, 0.35), alpha), WithAlpha(fill, alpha), 12, size - 18);
  cairo_set_line_width(cr, 2);
  SetColor(cr, WithAlpha(Hex(0xffffff), 0.6 * alpha));
  cairo_stroke(cr);
  // The rounded corners end at 4 + 40 = 44, inside the 52 unit slices. The bottom takes 60 because
  // the rim ends higher there, at 152, with the shadow below it down to 158.
  out.push_back(MakeSliced(name, c, 52, 52, 52, 60));
}

// The released and pressed sprites share canvas, slices and lower edge, so on a swap the button
// seems to sink in place. Released, the face spans 4 to 101 and shows a 13 unit lip down to 114;
// pressed, it spans 12 to 109 and the lip shrinks to 5.
void Button(std::vector<Sprite>& out, const char* name, Color base, bool pressed) {
  const int w = 160, h = 120, r = 34;
  const double lip = pressed ? 5 : 13, drop = pressed ? 8 : 0;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 4, 6 + drop, w - 8, h - 10 - drop, r);
  SetColor(cr, Hex(0x2a1f4d, 0.22));
  cairo_fill(cr);
  RoundedRect(cr, 4, 4 + drop, w - 8, h - 10 - drop, r);
  SetColor(cr, Darken(base, 0.38));
  cairo_fill(cr);
  double top = 4 + drop, bottom = h - 6 - lip;
  RoundedRect(cr, 4, top, w - 8, bottom - top, r);
  Color face = pressed ? Darken(base, 0.08) : base;
  FillVertical(cr, Lighten(face, 0.3), face, top, bottom);
  cairo_set_line_width(cr, 3);
  SetColor(cr, OutlineColor(base));
  cairo_stroke(cr);
  // Gloss band over the upper half.
  RoundedRect(cr, 14, top + 6, w - 28, (bottom - top) * 0.42, r * 0.6);
  FillVertical(cr, Hex(0xffffff, 0.55), Hex(0xffffff, 0.08), top + 6, top + 6 + (bottom - top) * 0.42);
  cairo_new_path(cr);
  // Outer rim, drawn last so the button reads as one piece.
  RoundedRect(cr, 4, 4 + drop, w - 8, h - 10 - drop, r);
  cairo_set_line_width(cr, 3);
  SetColor(cr, OutlineColor(base));
  cairo_stroke(cr);
  out.push_back(MakeSliced(name, c, 44, 44, 44, 52));
}

void RoundButton(std::vector<Sprite>& out, const char* name, Color base) {
  const int s = 150;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  // The canvas is square, so cx serves as the vertical centre too. The shadow, base and face discs
  // sit at heights 81, 78 and 72, which makes the lower edge look thick.
  double cx = s / 2.0, r = 64;
  cairo_arc(cr, cx, cx + 6, r, 0, 2 * M_PI);
  SetColor(cr, Hex(0x2a1f4d, 0.25));
  cairo_fill(cr);
  cairo_arc(cr, cx, cx + 3, r, 0, 2 * M_PI);
  SetColor(cr, Darken(base, 0.38));
  cairo_fill(cr);
  cairo_arc(cr, cx, cx - 3, r - 2, 0, 2 * M_PI);
  FillVertical(cr, Lighten(base, 0.35), base, cx - r, cx + r);
  cairo_set_line_width(cr, 3);
  SetColor(cr, OutlineColor(base));
  cairo_stroke(cr);
  Ellipse(cr, cx, cx - r * 0.45, r * 0.7, r * 0.38);
  FillVertical(cr, Hex(0xffffff, 0.55), Hex(0xffffff, 0.05), cx - r * 0.85, cx - r * 0.05);
  cairo_new_path(cr);
  out.push_back(MakeSprite(name, c));
}

void Ribbon(std::vector<Sprite>& out) {
  const int w = 360, h = 120;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  Color red = Hex(0xff5a6e);
  // Folded tails at both ends, behind the band.
  for (int side = 0; side < 2; ++side) {
    cairo_save(cr);
    // Maps x to 360 - x, so the same points draw the right tail: 4 lands on 356 and 62 on 298.
    if (side) {
      cairo_translate(cr, w, 0);
      cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, 4, 40);
    cairo_line_to(cr, 62, 40);
    cairo_line_to(cr, 62, 104);
    cairo_line_to(cr, 4, 104);
    cairo_line_to(cr, 22, 72);
    cairo_close_path(cr);
    Toon(cr, Darken(red, 0.18), 40, 104, 3);
    cairo_move_to(cr, 40, 90);
    cairo_line_to(cr, 62, 104);
    cairo_line_to(cr, 62, 90);
    cairo_close_path(cr);
    SetColor(cr, Darken(red, 0.5));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  RoundedRect(cr, 40, 14, w - 80, 78, 16);
  Toon(cr, red, 14, 92, 3);
  RoundedRect(cr, 52, 22, w - 104, 24, 10);
  FillVertical(cr, Hex(0xffffff, 0.45), Hex(0xffffff, 0.05), 22, 46);
  cairo_new_path(cr);
  const double dash[] = {8, 6};
  cairo_set_dash(cr, dash, 2, 0);
  RoundedRect(cr, 48, 20, w - 96, 66, 12);
  cairo_set_line_width(cr, 2);
  SetColor(cr, Hex(0xffffff, 0.55));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // The 90 unit side slices hold the tails, which end at 62, and the band's corners, which end at
  // 56, so neither is stretched sideways.
  out.push_back(MakeSliced("HeaderRibbon", c, 90, 40, 90, 44));
}

void Tab(std::vector<Sprite>& out, const char* name, bool selected) {
  const int w = 160, h = 100;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  Color base = selected ? ui::kOrange : Hex(0x8f86c9);
  // The sides run straight to the canvas edge with no lower corners, so the tab can stand flush on
  // what is below it; a bottom slice of 20 is therefore enough.
  cairo_move_to(cr, 4, h);
  cairo_line_to(cr, 4, 30);
  cairo_arc(cr, 30, 30, 26, M_PI, 1.5 * M_PI);
  // cairo_arc raises an end angle below the start by full turns, so 0 acts as 2 pi and this is a
  // quarter turn from the top to the right side.
  cairo_arc(cr, w - 30, 30, 26, 1.5 * M_PI, 0);
  cairo_line_to(cr, w - 4, h);
  cairo_close_path(cr);
  Toon(cr, base, 4, h, 3);
  RoundedRect(cr, 16, 12, w - 32, 26, 12);
  FillVertical(cr, Hex(0xffffff, selected ? 0.5 : 0.3), Hex(0xffffff, 0.02), 12, 38);
  cairo_new_path(cr);
  out.push_back(MakeSliced(name, c, 40, 40, 40, 20));
}

void Bar(std::vector<Sprite>& out, const char* name, Color top, Color bottom, bool back) {
  const int w = 120, h = 44, r = 20;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  if (back) {
    RoundedRect(cr, 2, 2, w - 4, h - 4, r);
    FillVertical(cr, Hex(0x2c2354), Hex(0x4a3f80), 2, h - 2);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Hex(0xffffff, 0.85));
    cairo_stroke(cr);
  } else {
    // Inset 5 against the back's 2, with a radius 3 smaller, so the fill nests in the back with an
    // even margin. The radius 17 is half the height of 34, which makes the ends half circles.
    RoundedRect(cr, 5, 5, w - 10, h - 10, r - 3);
    FillVertical(cr, top, bottom, 5, h - 5);
    cairo_new_path(cr);
    RoundedRect(cr, 11, 8, w - 22, 10, 5);
    SetColor(cr, Hex(0xffffff, 0.5));
    cairo_fill(cr);
  }
  out.push_back(MakeSliced(name, c, 22, 20, 22, 20));
}

// The focus ring of remote play: a thick warm gold outline between two dark edges, so that it reads on
// the orange tabs and the yellow slot dashes as well as on grass and panels, with a soft glow outside;
// the middle left clear so the focused control shows through.
void FocusRing(std::vector<Sprite>& out) {
  const int size = 128, r = 36;
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  // The glow is laid from the outside in: i = 6 gives a rectangle from 3 to 125 at alpha 0.07, i =
  // 1 the innermost at 0.42. The 4 unit strokes lie 1.5 apart and overlap, which softens the
  // steps; the outermost reaches 1, still on the canvas.
  for (int i = 6; i >= 1; --i) {
    RoundedRect(cr, 12 - i * 1.5, 12 - i * 1.5, size - 24 + i * 3, size - 24 + i * 3, r + i * 1.5);
    cairo_set_line_width(cr, 4);
    SetColor(cr, Hex(0xffd54f, 0.07 * (7 - i)));
    cairo_stroke(cr);
  }
  RoundedRect(cr, 12, 12, size - 24, size - 24, r);
  cairo_set_line_width(cr, 22);
  SetColor(cr, Hex(0x1b1236, 0.9));
  // One path is stroked three times, ever narrower: 22, 15 and 6 leave 3.5 units of dark and 4.5
  // of gold on each side of the pale core. The path must be preserved until the last stroke.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 15);
  SetColor(cr, Hex(0xffb300));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 6);
  SetColor(cr, Hex(0xfff3c4));
  cairo_stroke(cr);
  // The corners of the path end at 12 + 36 = 48, exactly on the slice lines.
  out.push_back(MakeSliced("FocusRing", c, 48, 48, 48, 48));
}

}  // namespace

void AddPanels(std::vector<Sprite>& out) {
  FocusRing(out);
  Panel(out, "PanelLight", ui::kCream, Hex(0x7d6bd6), 1.0);
  Panel(out, "PanelDark", Hex(0x2b2450), Hex(0x17112e), 0.78);
  Panel(out, "CellBack", Hex(0xfff0d4), Hex(0xf2b96b), 1.0);
  Ribbon(out);
  Tab(out, "TabOn", true);
  Tab(out, "TabOff", false);
  Button(out, "ButtonGreen", ui::kGreen, false);
  Button(out, "ButtonGreenPressed", ui::kGreen, true);
  Button(out, "ButtonOrange", ui::kOrange, false);
  Button(out, "ButtonOrangePressed", ui::kOrange, true);
  Button(out, "ButtonBlue", ui::kBlue, false);
  Button(out, "ButtonBluePressed", ui::kBlue, true);
  Button(out, "ButtonGrey", ui::kGrey, false);
  Button(out, "ButtonGreyPressed", ui::kGrey, true);
  RoundButton(out, "RoundButtonBlue", ui::kBlue);
  RoundButton(out, "RoundButtonOrange", ui::kOrange);
  RoundButton(out, "RoundButtonGreen", ui::kGreen);
  // The two empty colours are never read, because a back bar is painted in fixed colours.
  Bar(out, "BarBack", {}, {}, true);
  Bar(out, "BarFill", Hex(0xb6f36b), Hex(0x3fc45b), false);
  Bar(out, "BarFillBlue", Hex(0x8fe3ff), Hex(0x2f8cff), false);
}

}  // namespace art
