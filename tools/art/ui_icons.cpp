// Icons: white glyphs with a soft ink outline and shadow, readable on any button colour.
#include <cmath>
#include <functional>

#include "tools/art/ui_art.h"

namespace art {
namespace {

using PathFn = std::function<void(cairo_t*)>;

// Filled shapes and stroked lines of one glyph, drawn in three passes: shadow, ink rim, face.
struct Glyph {
  // Each function only lays down a path in the 96 by 96 icon space, and DrawGlyph picks the
  // colours and paints. Either may stay empty and is then skipped; both run once per pass.
  PathFn fill;
  PathFn lines;
  // Width of the face stroke itself. The shadow and rim passes add 6, so the default 9 becomes 15
  // and leaves 3 units of ink on each side.
  double lineWidth = 9;
};

// Paints back to front, with the shadow 4 units lower. The caller must hand over an empty current
// path, since whatever is left on it would be painted with the glyph.
void DrawGlyph(cairo_t* cr, const Glyph& g, Color face = Hex(0xffffff)) {
  const Color ink = Hex(0x3b3363, 0.85);
  for (int pass = 0; pass < 3; ++pass) {
    cairo_save(cr);
    if (pass == 0) cairo_translate(cr, 0, 4);
    Color c = pass == 0 ? Hex(0x1e1a3a, 0.3) : pass == 1 ? ink : face;
    double extra = pass == 2 ? 0 : 6;
    if (g.fill) {
      g.fill(cr);
      if (pass == 2) {
        FillVertical(cr, face, Mix(face, Hex(0xd5def0), 0.6), 8, 88);
        // FillVertical leaves the path in place; without this the lines below would be stroked
        // together with the outline of the fill.
        cairo_new_path(cr);
      } else {
        SetColor(cr, c);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, extra);
        cairo_stroke(cr);
      }
    }
    if (g.lines) {
      g.lines(cr);
      cairo_set_line_width(cr, g.lineWidth + extra);
      SetColor(cr, c);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
}

void Icon(std::vector<Sprite>& out, const char* name, const Glyph& g) {
  Canvas c(96, 96);
  DrawGlyph(c.cr(), g);
  out.push_back(MakeSprite(name, c));
}

void Speaker(cairo_t* cr) {
  const double pts[] = {14, 38, 30, 38, 50, 20, 50, 76, 30, 58, 14, 58};
  RoundedPolygon(cr, pts, 6, 3);
}

// The stems end flush with the heads: 30 + 12 = 36 + 6 = 42 on the left, 66 + 12 = 72 + 6 = 78 on
// the right. The parts overlap, and the face pass covers the ink where they cross.
void Note(cairo_t* cr) {
  Ellipse(cr, 30, 70, 12, 9);
  Ellipse(cr, 66, 62, 12, 9);
  cairo_rectangle(cr, 36, 22, 6, 48);
  cairo_rectangle(cr, 72, 14, 6, 48);
  const double beam[] = {36, 22, 78, 14, 78, 28, 36, 36};
  RoundedPolygon(cr, beam, 4, 1);
}

void Gear(cairo_t* cr) {
  const int teeth = 8;
  cairo_new_sub_path(cr);
  for (int i = 0; i < teeth * 4; ++i) {
    double a = i * 2 * M_PI / (teeth * 4);
    // Four points per tooth: two on radius 38 for the tip, two on 29 for the gap. With 8 teeth the
    // 32 points lie 11.25 degrees apart, and the change of radius gives sloped flanks.
    double r = (i % 4 == 0 || i % 4 == 1) ? 38 : 29;
    cairo_line_to(cr, 48 + r * std::cos(a), 48 + r * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  // The hole runs against the direction of the rim, so under cairo's default winding rule the two
  // cancel and the centre stays unfilled.
  cairo_arc_negative(cr, 48, 48, 12, 2 * M_PI, 0);
  cairo_close_path(cr);
}

void CloseButton(std::vector<Sprite>& out) {
  Canvas c(96, 96);
  cairo_t* cr = c.cr();
  cairo_arc(cr, 48, 51, 40, 0, 2 * M_PI);
  SetColor(cr, Hex(0x1e1a3a, 0.25));
  cairo_fill(cr);
  cairo_arc(cr, 48, 47, 40, 0, 2 * M_PI);
  Toon(cr, ui::kRed, 7, 87, 3.5);
  Ellipse(cr, 48, 30, 26, 13);
  FillVertical(cr, Hex(0xffffff, 0.5), Hex(0xffffff, 0.05), 17, 43);
  // Drops the gloss ellipse; the cross has no fill, so DrawGlyph would otherwise stroke the
  // ellipse along with its lines.
  cairo_new_path(cr);
  Glyph x;
  x.lines = [](cairo_t* cr) {
    cairo_move_to(cr, 33, 32);
    cairo_line_to(cr, 63, 62);
    cairo_move_to(cr, 63, 32);
    cairo_line_to(cr, 33, 62);
  };
  x.lineWidth = 10;
  DrawGlyph(cr, x);
  out.push_back(MakeSprite("IconClose", c));
}

}  // namespace

void AddIcons(std::vector<Sprite>& out) {
  Glyph shop;
  shop.fill = [](cairo_t* cr) {
    const double basket[] = {22, 34, 84, 34, 76, 64, 30, 64};
    RoundedPolygon(cr, basket, 4, 4);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 36, 78, 7, 0, 2 * M_PI);
    // Without a new sub-path cairo_arc would join this wheel to the end of the first by a straight
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 70, 78, 7, 0, 2 * M_PI);
  };
  shop.lines = [](cairo_t* cr) {
    cairo_move_to(cr, 8, 20);
    cairo_line_to(cr, 18, 20);
    cairo_line_to(cr, 30, 64);
  };
  shop.lineWidth = 7;
  Icon(out, "IconShop", shop);

  Glyph trophy;
  trophy.fill = [](cairo_t* cr) {
    cairo_move_to(cr, 26, 16);
    cairo_line_to(cr, 70, 16);
    cairo_curve_to(cr, 70, 48, 60, 60, 48, 60);
    cairo_curve_to(cr, 36, 60, 26, 48, 26, 16);
    cairo_close_path(cr);
    cairo_rectangle(cr, 43, 58, 10, 14);
    RoundedRect(cr, 28, 70, 40, 12, 4);
  };
  trophy.lines = [](cairo_t* cr) {
    // Running backwards from top to bottom takes this arc through the left side; the one below
    // runs forwards through the right, so the handles mirror each other about x = 48.
    cairo_arc_negative(cr, 25, 32, 11, -M_PI / 2, M_PI / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 71, 32, 11, -M_PI / 2, M_PI / 2);
  };
  trophy.lineWidth = 6;
  Icon(out, "IconCareer", trophy);

  Glyph account;
  account.fill = [](cairo_t* cr) {
    cairo_arc(cr, 48, 32, 17, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 16, 84);
    cairo_curve_to(cr, 16, 62, 30, 54, 48, 54);
    cairo_curve_to(cr, 66, 54, 80, 62, 80, 84);
    cairo_close_path(cr);
  };
  Icon(out, "IconAccount", account);

  Glyph speed;
  speed.fill = [](cairo_t* cr) {
    const double a[] = {12, 22, 48, 48, 12, 74};
    const double b[] = {46, 22, 82, 48, 46, 74};
    RoundedPolygon(cr, a, 3, 6);
    RoundedPolygon(cr, b, 3, 6);
  };
  Icon(out, "IconSpeed", speed);

  Glyph soundOn;
  soundOn.fill = Speaker;
  soundOn.lines = [](cairo_t* cr) {
    cairo_arc(cr, 50, 48, 14, -0.8, 0.8);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 50, 48, 28, -0.8, 0.8);
  };
  soundOn.lineWidth = 6;
  Icon(out, "IconSoundOn", soundOn);

  Glyph soundOff;
  soundOff.fill = Speaker;
  soundOff.lines = [](cairo_t* cr) {
    cairo_move_to(cr, 60, 36);
    cairo_line_to(cr, 82, 60);
    cairo_move_to(cr, 82, 36);
    cairo_line_to(cr, 60, 60);
  };
  soundOff.lineWidth = 7;
  Icon(out, "IconSoundOff", soundOff);

  Glyph musicOn;
  musicOn.fill = Note;
  Icon(out, "IconMusicOn", musicOn);

  Glyph musicOff;
  musicOff.fill = Note;
  musicOff.lines = [](cairo_t* cr) {
    cairo_move_to(cr, 14, 14);
    cairo_line_to(cr, 84, 84);
  };
  musicOff.lineWidth = 7;
  Icon(out, "IconMusicOff", musicOff);

  Glyph settings;
  settings.fill = Gear;
  Icon(out, "IconSettings", settings);

  Glyph bin;
  bin.fill = [](cairo_t* cr) {
    const double can[] = {24, 30, 72, 30, 66, 86, 30, 86};
    RoundedPolygon(cr, can, 4, 5);
    RoundedRect(cr, 16, 18, 64, 10, 4);
    RoundedRect(cr, 38, 10, 20, 10, 4);
  };
  Icon(out, "IconBin", bin);

  Glyph back;
  back.fill = [](cairo_t* cr) {
    const double arrow[] = {12, 48, 46, 16, 46, 34, 84, 34, 84, 62, 46, 62, 46, 80};
    RoundedPolygon(cr, arrow, 7, 4);
  };
  Icon(out, "IconBack", back);

  // Not made through Icon because the red disc has to be on the canvas before the glyph.
  CloseButton(out);
}

}  // namespace art
