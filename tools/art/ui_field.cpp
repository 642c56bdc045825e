// Field art: parking pads, runway pieces and lights, finish lines, and the tiling backgrounds.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/art/ui_art.h"

namespace art {
namespace {

// A tiny deterministic generator: the same art on every machine and every build.
class Rng {
 public:
  // The seed must not be zero: shifts and xors of zero give zero, so each draw would then be 0.
  explicit Rng(uint32_t seed) : s_(seed) {}
  double Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // The low 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    return (s_ & 0xffffff) / double(0x1000000);
  }
  // Takes exactly one draw. Adding, removing or reordering calls changes the values that follow,
  // and with them the art.
  double Range(double a, double b) { return a + (b - a) * Next(); }

 private:
  uint32_t s_;
};

void ParkingSlot(std::vector<Sprite>& out, const char* name, bool highlight) {
  const int w = 220, h = 160;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // Drawn first so that the pad covers its middle. It starts at 2 and the pad at 8, which leaves a
  // green rim of 6 at the sides.
  if (highlight) {
    RoundedRect(cr, 2, 2, w - 4, h - 4, 30);
    SetColor(cr, Hex(0x8dff9e, 0.35));
    cairo_fill(cr);
  }
  // The shadow has the pad's size but sits 2 lower, so it shows only along the lower edge.
  RoundedRect(cr, 8, 10, w - 16, h - 18, 24);
  SetColor(cr, Hex(0x1e1a3a, 0.18));
  cairo_fill(cr);
  RoundedRect(cr, 8, 8, w - 16, h - 18, 24);
  FillVertical(cr, Hex(0xa9b4c6), Hex(0x8e9ab0), 8, h - 10);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Hex(0x6b7590));
  cairo_stroke(cr);
  const double dash[] = {14, 9};
  cairo_set_dash(cr, dash, 2, 0);
  RoundedRect(cr, 20, 19, w - 40, h - 40, 16);
  cairo_set_line_width(cr, 5);
  SetColor(cr, highlight ? Hex(0x8dff9e) : Hex(0xffe27a, 0.95));
  cairo_stroke(cr);
  // The dash pattern stays in the context until it is reset; without this the pad circle would be
  // dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  // A faint pad circle in the middle.
  cairo_arc(cr, w / 2.0, h / 2.0 - 2, 34, 0, 2 * M_PI);
  cairo_set_line_width(cr, 4);
  SetColor(cr, Hex(0xffffff, 0.35));
  cairo_stroke(cr);
  out.push_back(MakeSprite(name, c));
}

void RunwayStrip(std::vector<Sprite>& out) {
  const int s = 128;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 2, 2, s - 4, s - 4, 26);
  FillHorizontal(cr, Hex(0x4a4f66), Hex(0x5b6179), 2, s - 2);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Hex(0x2e3247));
  cairo_stroke(cr);
  // The side lines cover x = 14 to 20 and 108 to 114. Both lie within the side borders of 30, so
  // widening the strip doesn't widen them.
  for (double x : {14.0, s - 20.0}) {
    RoundedRect(cr, x, 18, 6, s - 36, 3);
    SetColor(cr, Hex(0xf5f7ff, 0.9));
    cairo_fill(cr);
  }
  // The corners curve within 2 + 26 = 28 of the edge, so a border of 30 keeps them whole when the
  // middle stretches.
  out.push_back(MakeSliced("RunwayStrip", c, 30, 30, 30, 30));
}

void RunwayDash(std::vector<Sprite>& out) {
  Canvas c(20, 72);
  RoundedRect(c.cr(), 2, 2, 16, 68, 6);
  SetColor(c.cr(), Hex(0xffffff, 0.95));
  cairo_fill(c.cr());
  out.push_back(MakeSprite("RunwayDash", c));
}

void RunwayLight(std::vector<Sprite>& out, const char* name, bool on) {
  Canvas c(48, 48);
  cairo_t* cr = c.cr();
  // The glow goes under the lamp. Both states use the same canvas size and centre pivot, so
  // swapping them doesn't move the lamp.
  if (on) Glow(cr, 24, 24, 23, Hex(0xffe45c, 0.9));
  cairo_arc(cr, 24, 24, 9, 0, 2 * M_PI);
  Toon(cr, on ? Hex(0xfff4a3) : Hex(0x8a8fa3), 15, 33, 2.5);
  cairo_arc(cr, 21, 21, 3, 0, 2 * M_PI);
  SetColor(cr, Hex(0xffffff, on ? 0.95 : 0.45));
  cairo_fill(cr);
  out.push_back(MakeSprite(name, c));
}

void RunSlot(std::vector<Sprite>& out, const char* name, bool full) {
  // White chevrons pointing up the runway; the game tints them per airline level.
  Canvas c(96, 64);
  cairo_t* cr = c.cr();
  const double pts[] = {10, 52, 48, 14, 86, 52, 70, 58, 48, 36, 26, 58};
  if (full) {
    cairo_save(cr);
    // Moving to the centre before scaling keeps the glow in place: its radius of 30 becomes 45
    // across, inside the half width of 48. The restore keeps the chevron from being stretched as
    // well.
    cairo_translate(cr, 48, 38);
    cairo_scale(cr, 1.5, 1);
    Glow(cr, 0, 0, 30, Hex(0xffffff, 0.55));
    cairo_restore(cr);
    RoundedPolygon(cr, pts, 6, 4);
    SetColor(cr, Hex(0xffffff));
    // The path is kept so that the outline follows the same shape as the fill.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, Hex(0x9aa3b8));
    cairo_stroke(cr);
  } else {
    RoundedPolygon(cr, pts, 6, 4);
    SetColor(cr, Hex(0xffffff, 0.22));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3.5);
    SetColor(cr, Hex(0xffffff, 0.8));
    cairo_stroke(cr);
  }
  out.push_back(MakeSprite(name, c));
}

// Look of one finish line. The flags, lights and stars switch on independent extras, while the
// colours are used in each style.
struct FinishStyle {
  // Colours the dark squares of the board and also the flags.
  Color square;
  Color post;
  // Frame that shows 4 to 5 beyond the board on each side.
  Color edge;
  bool flags;
  bool lights;
  // Adds a glow behind the board and puts a star on each post in place of the round highlight.
  bool stars;
};

void Finish(std::vector<Sprite>& out, int index, const FinishStyle& st) {
  const int w = 280, h = 80;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  const double x0 = 34, x1 = w - 34, y0 = 24, y1 = 56, sq = 8;
  if (st.stars) Glow(cr, w / 2.0, h / 2.0, w * 0.5, Hex(0xffe27a, 0.45));
  RoundedRect(cr, x0 - 4, y0 - 5, x1 - x0 + 8, y1 - y0 + 10, 6);
  Toon(cr, st.edge, y0 - 5, y1 + 5, 2.5);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  SetColor(cr, Hex(0xffffff));
  cairo_fill(cr);
  // The white board supplies the even squares, so only those with an odd i + j are added: (0, 0)
  // stays white and (1, 0) is coloured. They share one path and one fill.
  for (int i = 0; x0 + i * sq < x1; ++i)
    for (int j = 0; y0 + j * sq < y1; ++j)
      if ((i + j) % 2) cairo_rectangle(cr, x0 + i * sq, y0 + j * sq, sq, sq);
  SetColor(cr, st.square);
  cairo_fill(cr);
  if (st.lights) {
    for (int i = 0; i < 9; ++i) {
      // Nine lamps have eight gaps: (212 - 16) / 8 = 24.5, so they run from x = 42 to 238. The two
      // rows sit on the frame, 3 outside the board.
      double x = x0 + 8 + i * (x1 - x0 - 16) / 8;
      for (double y : {y0 - 3.0, y1 + 3.0}) {
        Glow(cr, x, y, 6, Hex(0xfff4a3, 0.9));
        cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
        SetColor(cr, Hex(0xffffff));
        cairo_fill(cr);
      }
    }
  }
  // The posts stand at x = 20 and 260 and come after the board, so they overlap its frame.
  for (double x : {x0 - 14, x1 + 14}) {
    if (st.flags) {
      cairo_move_to(cr, x, 6);
      // The flags point inwards: the left tip is at 20 + 22 = 42 and the right one at 260 - 22 =
      // 238.
      cairo_line_to(cr, x + (x < w / 2 ? 22 : -22), 13);
      cairo_line_to(cr, x, 20);
      cairo_close_path(cr);
      Toon(cr, st.square, 6, 20, 2);
    }
    cairo_arc(cr, x, h / 2.0, 13, 0, 2 * M_PI);
    Toon(cr, st.post, h / 2.0 - 13, h / 2.0 + 13, 2.5);
    if (st.stars) {
      Star(cr, x, h / 2.0 + 1, 9, 4, 5, 0);
      SetColor(cr, Hex(0xffffff));
      cairo_fill(cr);
    } else {
      cairo_arc(cr, x - 3, h / 2.0 - 4, 4, 0, 2 * M_PI);
      SetColor(cr, Hex(0xffffff, 0.6));
      cairo_fill(cr);
    }
  }
  char name[16];
  // snprintf cuts the text to fit the buffer; "finish6" needs 8 of the 16 bytes with its
  // terminator.
  std::snprintf(name, sizeof name, "finish%d", index);
  out.push_back(MakeSprite(name, c));
}

// Draws `fn(x, y)` at a point and at its wrapped copies so a tile repeats without seams.
template <typename F>
void Wrapped(double x, double y, double size, F fn) {
  // Nine copies cover the edges and corners: a blob at x = 250 on a 256 tile is also drawn at -6
  // and so enters from the left. This holds for shapes that reach less than one tile. The function
  // must draw the same thing each time, so random values are picked before the call.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) fn(x + dx * size, y + dy * size);
}

void GrassTile(std::vector<Sprite>& out) {
  const int s = 256;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, 0, s, s);
  SetColor(cr, Hex(0x7ccf5a));
  cairo_fill(cr);
  Rng rng(20240611u);
  for (int i = 0; i < 26; ++i) {
    // Separate declarations are evaluated from left to right, which fixes the order of the draws.
    // As arguments of one call their order would be up to the compiler.
    double x = rng.Range(0, s), y = rng.Range(0, s), r = rng.Range(18, 40);
    bool light = rng.Next() < 0.5;
    Wrapped(x, y, s, [&](double px, double py) {
      // Each copy needs a fresh transform; without save and restore the moves and scales would add
      // up.
      cairo_save(cr);
      cairo_translate(cr, px, py);
      cairo_scale(cr, 1.6, 1);
      Glow(cr, 0, 0, r, light ? Hex(0x9be06f, 0.45) : Hex(0x5fb848, 0.4));
      cairo_restore(cr);
    });
  }
  for (int i = 0; i < 70; ++i) {
    double x = rng.Range(0, s), y = rng.Range(0, s);
    double k = rng.Range(0.7, 1.2);
    Wrapped(x, y, s, [&](double px, double py) {
      // Three blades share a root area: b = -1 leans left, 0 stands straight and 1 leans right.
      // The factor k scales their shape but not the line width.
      for (int b = -1; b <= 1; ++b) {
        cairo_move_to(cr, px + b * 3 * k, py);
        cairo_curve_to(cr, px + b * 3 * k, py - 5 * k, px + b * 5 * k, py - 8 * k, px + b * 6 * k, py - 10 * k);
      }
      cairo_set_line_width(cr, 2.2);
      SetColor(cr, Hex(0x4fa83c, 0.8));
      cairo_stroke(cr);
    });
  }
  for (int i = 0; i < 10; ++i) {
    double x = rng.Range(0, s), y = rng.Range(0, s);
    Color petal = rng.Next() < 0.5 ? Hex(0xffffff) : Hex(0xffe066);
    Wrapped(x, y, s, [&](double px, double py) {
      for (int p = 0; p < 5; ++p) {
        double a = p * 2 * M_PI / 5;
        cairo_arc(cr, px + 3 * std::cos(a), py + 3 * std::sin(a), 2.4, 0, 2 * M_PI);
        // Starts a new sub-path so that the next petal isn't joined to this one by a line. The
        // petals sit 72 degrees apart, 3 from the centre.
        cairo_new_sub_path(cr);
      }
      SetColor(cr, petal);
      cairo_fill(cr);
      cairo_arc(cr, px, py, 1.8, 0, 2 * M_PI);
      SetColor(cr, Hex(0xff9f1c));
      cairo_fill(cr);
    });
  }
  out.push_back(MakeSprite("GrassTile", c));
}

void ApronTile(std::vector<Sprite>& out) {
  const int s = 256;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, 0, s, s);
  SetColor(cr, Hex(0xc9d1dc));
  cairo_fill(cr);
  // The apron has its own generator, so changes to the grass don't shift its pattern.
  Rng rng(7u);
  // Four slabs per tile, each a touch different in tone.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      cairo_rectangle(cr, i * 128, j * 128, 128, 128);
      // The random part is the opacity, from 0 to 0.6, over the base colour. The slabs end exactly
      // on the tile edges, so they need no wrapped copies.
      SetColor(cr, Hex(0xbfc8d5, rng.Range(0.0, 0.6)));
      cairo_fill(cr);
    }
  for (int i = 0; i < 160; ++i) {
    double x = rng.Range(0, s), y = rng.Range(0, s), r = rng.Range(0.6, 1.6);
    Wrapped(x, y, s, [&](double px, double py) {
      cairo_arc(cr, px, py, r, 0, 2 * M_PI);
      SetColor(cr, Hex(0x9aa5b8, 0.45));
      cairo_fill(cr);
    });
  }
  // Seams on the tile edges and through the middle (half width at the edges so they join up).
  for (double p : {0.0, 128.0, 256.0}) {
    cairo_rectangle(cr, p - 1.5, 0, 3, s);
    cairo_rectangle(cr, 0, p - 1.5, s, 3);
  }
  SetColor(cr, Hex(0xa3adbf));
  cairo_fill(cr);
  // A light edge beside each seam: the one at the tile edge ends at 1.5 and the middle one at 128
  // + 1.5 = 129.5. The seam at 256 gets its light edge from the next tile.
  for (double p : {1.5, 129.5}) {
    cairo_rectangle(cr, p, 0, 1.5, s);
    cairo_rectangle(cr, 0, p, s, 1.5);
  }
  SetColor(cr, Hex(0xe4e9f0, 0.8));
  // One fill for the four strips keeps the translucent colour even where they cross.
  cairo_fill(cr);
  out.push_back(MakeSprite("ApronTile", c));
}

}  // namespace

void AddFieldArt(std::vector<Sprite>& out) {
  ParkingSlot(out, "ParkingSlot", false);
  ParkingSlot(out, "ParkingSlotHighlight", true);
  RunwayStrip(out);
  RunwayDash(out);
  RunwayLight(out, "RunwayLightOn", true);
  RunwayLight(out, "RunwayLightOff", false);
  RunSlot(out, "RunSlotEmpty", false);
  RunSlot(out, "RunSlotFull", true);
  // The position sets the name: entry 0 becomes "finish1" and entry 5 "finish6", so reordering the
  // rows renames the art. Flags start with the fourth, lights with the fifth, and stars belong to
  // the sixth.
  const FinishStyle styles[6] = {
      {Hex(0x2b2d42), Hex(0xb4bccb), Hex(0xe9edf3), false, false, false},
      {Hex(0xe63946), Hex(0xe63946), Hex(0xffffff), false, false, false},
      {Hex(0x1d6fe0), Hex(0x1d6fe0), Hex(0xffc629), false, false, false},
      {Hex(0x1f9d55), Hex(0x1f9d55), Hex(0xffc629), true, false, false},
      {Hex(0x7b2cbf), Hex(0x7b2cbf), Hex(0xe0c3fc), true, true, false},
      {Hex(0xd99a00), Hex(0xffc629), Hex(0xfff1b8), true, true, true},
  };
  for (int i = 0; i < 6; ++i) Finish(out, i + 1, styles[i]);
  GrassTile(out);
  ApronTile(out);
}

}  // namespace art
