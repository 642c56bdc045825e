// The arcade mode's atlas "Shooter": projectiles, the laser beam, the explosion pieces, the scrolling
// sky tile, the pick-up tokens, life bars, hearts and the slow-motion hourglass.
#include <cmath>
#include <cstdint>

#include "tools/art/art_sets.h"
#include "tools/art/ui_art.h"

namespace art {
namespace {

// A small xorshift generator: the same seed gives the same sequence, so scattered details can be
// repeated from run to run. Adding, removing or reordering calls shifts all later values and so
// changes the picture. The seed must not be 0, because shifts and xors of 0 stay 0.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed) {}
  double Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // Keeps the low 24 bits and divides by 2^24, which gives a value from 0 up to but not
    // including 1.
    return (s_ & 0xffffff) / double(0x1000000);
  }
  double Range(double a, double b) { return a + (b - a) * Next(); }

 private:
  uint32_t s_;
};

// A straight shot: a hot capsule with a golden glow, nose up.
void Bullet(std::vector<Sprite>& out) {
  const int w = 36, h = 88;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  // Squeezes the round glow into an upright oval: its radius of 43 becomes about 18 across, half
  // the image width. The restore below ends the squeeze before the capsule is drawn.
  cairo_scale(cr, 0.42, 1.0);
  Glow(cr, 0, 0, h / 2.0 - 1, Hex(0xffc84a, 0.85));
  cairo_restore(cr);
  // The capsule runs from y = 10 to 72, the same span as its gradient, and the white core on top
  // of it from 14 to 58.
  RoundedRect(cr, w / 2.0 - 6, 10, 12, h - 26, 6);
  FillVertical(cr, Hex(0xffffff), Hex(0xffb020), 10, h - 16);
  cairo_fill(cr);
  RoundedRect(cr, w / 2.0 - 3, 14, 6, h - 44, 3);
  SetColor(cr, Hex(0xffffff, 0.95));
  cairo_fill(cr);
  out.push_back(MakeSprite("Bullet", c));
}

// A homing dart: a cyan arrowhead with a glowing tail, nose up.
void TraceBullet(std::vector<Sprite>& out) {
  const int w = 56, h = 96;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  // Centre at 0.62 of the height plus a radius of 0.38 puts the end of the glow exactly on the
  // bottom edge.
  cairo_translate(cr, w / 2.0, h * 0.62);
  cairo_scale(cr, 0.55, 1.0);
  Glow(cr, 0, 0, h * 0.38, Hex(0x5ff0ff, 0.8));
  cairo_restore(cr);
  // Tip, right barb, notch, left barb: the third point sits at y = 48, above the barbs at 58,
  // which turns a triangle into an arrowhead.
  const double body[] = {w / 2.0, 6, w - 10.0, 58, w / 2.0, 48, 10, 58};
  RoundedPolygon(cr, body, 4, 4);
  FillVertical(cr, Hex(0xe8ffff), Hex(0x22b8e8), 6, 58);
  // The fill keeps the path so that the stroke can outline the same shape.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Hex(0x0b5f8a));
  cairo_stroke(cr);
  // The tail starts at y = 50, inside the arrowhead, and is painted over it; its gradient fades to
  // nothing towards the bottom.
  Ellipse(cr, w / 2.0, 66, 6, 16);
  FillVertical(cr, Hex(0xffffff, 0.95), Hex(0x5ff0ff, 0), 52, 84);
  cairo_fill(cr);
  out.push_back(MakeSprite("TraceBullet", c));
}

// The laser beam's cross-section, the same on every row so it can be stretched to any length.
void LaserBeam(std::vector<Sprite>& out) {
  const int w = 96, h = 64;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // The gradient runs only along x, so every row is equal. The stops mirror each other around 0.5
  // (0.18 and 0.82, 0.36 and 0.64), and both ends have alpha 0 so the beam has no hard edge.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.00, 1.0, 0.25, 0.85, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 0.18, 1.0, 0.25, 0.85, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 0.36, 0.55, 0.85, 1.0, 0.85);
  cairo_pattern_add_color_stop_rgba(p, 0.46, 1.0, 1.0, 1.0, 1.0);
  cairo_pattern_add_color_stop_rgba(p, 0.54, 1.0, 1.0, 1.0, 1.0);
  cairo_pattern_add_color_stop_rgba(p, 0.64, 0.55, 0.85, 1.0, 0.85);
  cairo_pattern_add_color_stop_rgba(p, 0.82, 1.0, 0.25, 0.85, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1.00, 1.0, 0.25, 0.85, 0.0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this releases only the one from the
  // create call.
  cairo_pattern_destroy(p);
  // The pivot is at the bottom centre, so stretching the sprite in height moves its far end and
  // leaves the foot in place.
  out.push_back(MakeSprite("LaserBeam", c, 0.5, 0.0));
}

// The flare where the beam leaves the plane: a bright star in a pink glow.
void LaserFlare(std::vector<Sprite>& out) {
  const int s = 128;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  Glow(cr, s / 2.0, s / 2.0, s / 2.0 - 1, Hex(0xff5ad8, 0.9));
  Star(cr, s / 2.0, s / 2.0, 40, 9, 4, 0);
  SetColor(cr, Hex(0xffffff, 0.95));
  cairo_fill(cr);
  // The small white glow goes on last, to soften the middle of the star where its four points
  // meet.
  Glow(cr, s / 2.0, s / 2.0, 22, Hex(0xffffff, 1));
  out.push_back(MakeSprite("LaserFlare", c));
}

// The explosion's fireball: layered puffs from white-hot to deep red, with a smoky rim.
void Fireball(std::vector<Sprite>& out) {
  const int s = 256;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  Rng rng(31);
  const double cx = s / 2.0;
  Glow(cr, cx, cx, cx - 2, Hex(0xff7a1a, 0.7));
  struct Layer {
    Color color;
    double radius;
    int puffs;
  };
  const Layer layers[] = {{Hex(0x7a2a3a, 0.85), 92, 9}, {Hex(0xff5a2a), 76, 8}, {Hex(0xffa531), 56, 7},
                          {Hex(0xffe27a), 36, 6}, {Hex(0xfffbe8), 18, 5}};
  // The layers run from the widest and darkest to the smallest and brightest. Each covers the
  // middle of the one before, so the order makes the hot core.
  for (const Layer& l : layers) {
    for (int i = 0; i < l.puffs; ++i) {
      // Puffs are spread evenly and then nudged: nine puffs stand 40 degrees apart, each moved by
      // up to 0.3 radians, about 17 degrees.
      double a = i * 2 * M_PI / l.puffs + rng.Range(-0.3, 0.3);
      double d = l.radius * rng.Range(0.35, 0.6);
      cairo_new_sub_path(cr);
      // The farthest a puff can reach is 0.6 + 0.62 = 1.22 times the layer radius. For the widest
      // layer that is 92 * 1.22, about 112, inside the half size of 128.
      cairo_arc(cr, cx + std::cos(a) * d, cx + std::sin(a) * d, l.radius * rng.Range(0.45, 0.62), 0, 2 * M_PI);
    }
    cairo_new_sub_path(cr);
    // A disc in the centre closes the gap that puffs far out and small could leave. All circles of
    // a layer form one path and are filled once, so a translucent colour does not get denser where
    // they overlap.
    cairo_arc(cr, cx, cx, l.radius * 0.6, 0, 2 * M_PI);
    SetColor(cr, l.color);
    cairo_fill(cr);
  }
  out.push_back(MakeSprite("Fireball", c));
}

// The shock ring that spreads from an explosion.
void ShockRing(std::vector<Sprite>& out) {
  const int s = 256;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  // The gradient starts at radius 76.8 and ends at 126, with its brightest stop at about 111.
  // Inside the start circle the first stop's alpha of 0 continues, which leaves the middle of the
  // ring clear.
  cairo_pattern_t* p = cairo_pattern_create_radial(s / 2.0, s / 2.0, s * 0.30, s / 2.0, s / 2.0, s / 2.0 - 2);
  cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 0.9, 0.6, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.95, 0.8, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 0.8, 0.5, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, s / 2.0, s / 2.0, s / 2.0 - 2, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  out.push_back(MakeSprite("ShockRing", c));
}

// A wide golden glow with a small white one on top, so the point looks hottest in its centre.
void Spark(std::vector<Sprite>& out) {
  const int s = 48;
  Canvas c(s, s);
  Glow(c.cr(), s / 2.0, s / 2.0, s / 2.0 - 1, Hex(0xffd36a, 0.95));
  Glow(c.cr(), s / 2.0, s / 2.0, 8, Hex(0xffffff, 1));
  out.push_back(MakeSprite("Spark", c));
}

// One cloud puff for the sky tile, soft-edged.
void Puff(cairo_t* cr, double x, double y, double size, double alpha) {
  // Each row is a circle's x offset, y offset and radius, as fractions of size. Together they
  // reach 1.0 * size to the right and 0.97 to the left, which callers need to know to leave enough
  // room.
  const double parts[][3] = {{-0.55, 0.12, 0.42}, {-0.15, -0.12, 0.55}, {0.35, 0.0, 0.48}, {0.7, 0.18, 0.3},
                             {0.05, 0.22, 0.45}};
  for (const auto& p : parts) {
    cairo_new_sub_path(cr);
    // The first pass is a bluish shade moved down by 0.06 * size, so it shows as a rim under the
    // white pass. Each pass fills all its circles as one path, which keeps the alpha even across
    // overlaps.
    cairo_arc(cr, x + p[0] * size, y + p[1] * size + size * 0.06, p[2] * size, 0, 2 * M_PI);
  }
  SetColor(cr, Hex(0x6a8fc2, alpha * 0.45));
  cairo_fill(cr);
  for (const auto& p : parts) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + p[0] * size, y + p[1] * size, p[2] * size, 0, 2 * M_PI);
  }
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y - size * 0.6, 0, y + size * 0.6);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 0.91, 1.0, alpha);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// The scrolling background: open sea under scattered clouds with a few islands, seamless in both
// directions (everything near an edge is drawn again on the other side).
void SkyTile(std::vector<Sprite>& out) {
  const int w = 600, h = 900;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, 0, w, h);
  SetColor(cr, Hex(0x2c6fa8));
  cairo_fill(cr);
  Rng rng(77);
  // Calls draw for the position and for its copies one tile away in each direction, skipping those
  // that cannot touch the tile. With x = 590 and a reach of 60, the copy at -10 is drawn too and
  // supplies the part cut off on the right. The reach must cover the whole drawing, or a seam
  // appears.
  auto wrapped = [&](double x, double y, double reach, auto draw) {
    for (double dx : {-double(w), 0.0, double(w)})
      for (double dy : {-double(h), 0.0, double(h)})
        if (x + dx > -reach && x + dx < w + reach && y + dy > -reach && y + dy < h + reach) draw(x + dx, y + dy);
  };
  // Deeper and lighter patches of water.
  for (int i = 0; i < 14; ++i) {
    // Random values are taken before wrapped is called, so all copies of a patch are identical and
    // meet at the edges.
    double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(60, 150);
    Color col = i % 2 ? Hex(0x3a86c4, 0.5) : Hex(0x215a91, 0.5);
    wrapped(x, y, r, [&](double px, double py) { Glow(cr, px, py, r, col); });
  }
  // Wave glints.
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 70; ++i) {
    double x = rng.Range(0, w), y = rng.Range(0, h), len = rng.Range(10, 24);
    wrapped(x, y, 30, [&](double px, double py) {
      // Both control points lie 4 pixels above the ends, so the glint is a shallow arc that rises
      // 3 pixels.
      cairo_move_to(cr, px - len / 2, py);
      cairo_curve_to(cr, px - len / 4, py - 4, px + len / 4, py - 4, px + len / 2, py);
      SetColor(cr, Hex(0xbfe6ff, 0.35));
      cairo_stroke(cr);
    });
  }
  // Islands: sand rim, green top, a lighter shallow ring.
  const double islands[][3] = {{140, 210, 48}, {470, 620, 62}, {90, 760, 30}};
  // Each row is x, y and radius.
  for (const auto& is : islands) {
    wrapped(is[0], is[1], is[2] * 2, [&](double px, double py) {
      Glow(cr, px, py, is[2] * 1.9, Hex(0x7fd3e0, 0.55));
      Ellipse(cr, px, py, is[2] * 1.1, is[2] * 0.85);
      SetColor(cr, Hex(0xf2dc9b));
      cairo_fill(cr);
      Ellipse(cr, px - 3, py - 4, is[2] * 0.88, is[2] * 0.66);
      FillVertical(cr, Hex(0x6fcf5a), Hex(0x3f9a45), py - is[2], py + is[2]);
      cairo_fill(cr);
      // These positions are drawn inside the callback, so copies of one island would get different
      // trees. The three islands lie farther from the edges than their reach, so each is drawn
      // once; one placed nearer an edge would need its positions chosen beforehand.
      for (int k = 0; k < 4; ++k) {
        Glow(cr, px + rng.Range(-0.5, 0.5) * is[2], py + rng.Range(-0.4, 0.3) * is[2], is[2] * 0.28,
             Hex(0x2d7a3a, 0.8));
      }
    });
  }
  // Clouds above everything.
  for (int i = 0; i < 7; ++i) {
    double x = rng.Range(0, w), y = rng.Range(0, h), size = rng.Range(70, 120), a = rng.Range(0.55, 0.8);
    // A reach of 1.4 * size is more than the widest extent of a puff, so clouds over an edge
    // continue on the other side.
    wrapped(x, y, size * 1.4, [&](double px, double py) { Puff(cr, px, py, size, a); });
  }
  out.push_back(MakeSprite("SkyTile", c));
}

// The sea alone (the wide screen's background): the same water as the sky tile without its islands and
// clouds, which are laid over it one by one; seamless in both directions.
void SeaTile(std::vector<Sprite>& out) {
  const int w = 600, h = 900;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, 0, w, h);
  SetColor(cr, Hex(0x2c6fa8));
  cairo_fill(cr);
  // Another seed than the sky tile's, so the water has the same look but not the same pattern.
  Rng rng(91);
  auto wrapped = [&](double x, double y, double reach, auto draw) {
    for (double dx : {-double(w), 0.0, double(w)})
      for (double dy : {-double(h), 0.0, double(h)})
        if (x + dx > -reach && x + dx < w + reach && y + dy > -reach && y + dy < h + reach) draw(x + dx, y + dy);
  };
  // More patches than in the sky tile, but smaller and fainter; odd ones are lighter than the base
  // colour and even ones darker.
  for (int i = 0; i < 18; ++i) {
    double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(50, 130);
    Color col = i % 2 ? Hex(0x3a86c4, 0.4) : Hex(0x215a91, 0.4);
    wrapped(x, y, r, [&](double px, double py) { Glow(cr, px, py, r, col); });
  }
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 80; ++i) {
    double x = rng.Range(0, w), y = rng.Range(0, h), len = rng.Range(10, 24);
    wrapped(x, y, 30, [&](double px, double py) {
      cairo_move_to(cr, px - len / 2, py);
      cairo_curve_to(cr, px - len / 4, py - 4, px + len / 4, py - 4, px + len / 2, py);
      SetColor(cr, Hex(0xbfe6ff, 0.35));
      cairo_stroke(cr);
    });
  }
  out.push_back(MakeSprite("SeaTile", c));
}

// Islands of three shapes for the wide sea: a shallow ring, the sand rim, the green top with its trees.
void Islands(std::vector<Sprite>& out) {
  const double shapes[][3] = {{1.0, 0.78, 11}, {1.25, 0.62, 23}, {0.82, 0.9, 37}};  // width, height, seed
  for (int i = 0; i < 3; ++i) {
    const int s = 256;
    Canvas c(s, s);
    cairo_t* cr = c.cr();
    // The vertical radius is divided by the width factor, so a wider island also gets flatter: the
    // second has r = 77.5 and ry of about 31, while the third, with about 51 and 68, is taller
    // than wide.
    const double cx = s / 2.0, cy = s / 2.0, r = 62 * shapes[i][0], ry = 62 * shapes[i][1] / shapes[i][0];
    Rng rng(static_cast<int>(shapes[i][2]));
    // The limit keeps the ring inside the image: the second island would want 77.5 * 1.9, about
    // 147, and gets 126.
    Glow(cr, cx, cy, std::min(s / 2.0 - 2, r * 1.9), Hex(0x7fd3e0, 0.55));
    Ellipse(cr, cx, cy, r * 1.1, ry * 1.1);
    SetColor(cr, Hex(0xf2dc9b));
    cairo_fill(cr);
    Ellipse(cr, cx - 3, cy - 4, r * 0.88, ry * 0.86);
    FillVertical(cr, Hex(0x6fcf5a), Hex(0x3f9a45), cy - ry, cy + ry);
    cairo_fill(cr);
    for (int k = 0; k < 5; ++k)
      Glow(cr, cx + rng.Range(-0.5, 0.5) * r, cy + rng.Range(-0.4, 0.3) * ry, r * 0.26, Hex(0x2d7a3a, 0.8));
    out.push_back(MakeSprite(("Island" + std::to_string(i + 1)).c_str(), c));
  }
}

// Two cloud puffs for the wide sea.
void Clouds(std::vector<Sprite>& out) {
  for (int i = 0; i < 2; ++i) {
    const int w = 320, h = 200;
    Canvas c(w, h);
    // Both clouds have the same outline and differ in size. The larger spans about y = 31 to 188
    // with its shade, so it fits the height of 200.
    Puff(c.cr(), w / 2.0, h / 2.0 + 6, i == 0 ? 112 : 96, 0.8);
    out.push_back(MakeSprite(("Cloud" + std::to_string(i + 1)).c_str(), c));
  }
}

// A pick-up token: a glossy disc in its colour with a white glyph drawn by `glyph`.
template <class Glyph>
void Token(std::vector<Sprite>& out, const char* name, Color base, Glyph glyph) {
  const int s = 112;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  Glow(cr, s / 2.0, s / 2.0, s / 2.0 - 1, WithAlpha(Lighten(base, 0.3), 0.75));
  cairo_arc(cr, s / 2.0, s / 2.0, 38, 0, 2 * M_PI);
  // Toon consumes the path, so the disc is built again below as the clip for the gloss. The
  // gradient limits 18 and 94 are the top and bottom of a disc of radius 38 around 56.
  Toon(cr, base, 18, 94, 4);
  cairo_arc(cr, s / 2.0, s / 2.0, 38, 0, 2 * M_PI);
  Gloss(cr, s / 2.0 - 8, s / 2.0 - 18, 24, 12, 0.55);
  cairo_save(cr);
  // Moves the origin to the centre of the disc, so glyphs are drawn around (0, 0) with y growing
  // downwards.
  cairo_translate(cr, s / 2.0, s / 2.0);
  glyph(cr);
  cairo_restore(cr);
  out.push_back(MakeSprite(name, c));
}

// Fills the current path with the colour the caller has set, then outlines it in translucent dark
// violet. The path is used up afterwards.
void GlyphFill(cairo_t* cr) {
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Hex(0x2a1f47, 0.6));
  cairo_stroke(cr);
}

// Only y changes sign: up puts the tip at y = -22 and the end of the stem at 20, down swaps them
// to 22 and -20. It only builds the path; the caller sets the colour and fills.
void Arrow(cairo_t* cr, bool up) {
  const double d = up ? 1 : -1;
  const double xy[] = {0, -22 * d, 20, 0, 8, 0, 8, 20 * d, -8, 20 * d, -8, 0, -20, 0};
  RoundedPolygon(cr, xy, 7, 2.5);
}

void Tokens(std::vector<Sprite>& out) {
  Token(out, "PickupPower", ui::kGreen, [](cairo_t* cr) {
    Arrow(cr, true);
    SetColor(cr, Hex(0xffffff));
    GlyphFill(cr);
  });
  Token(out, "PickupJam", Hex(0x8a8f9e), [](cairo_t* cr) {
    Arrow(cr, false);
    SetColor(cr, Hex(0xff8a8a));
    GlyphFill(cr);
  });
  Token(out, "PickupLaser", Hex(0xd94adf), [](cairo_t* cr) {
    const double bolt[] = {4, -24, -12, 2, -1, 2, -6, 24, 12, -4, 1, -4};
    RoundedPolygon(cr, bolt, 6, 1.5);
    SetColor(cr, Hex(0xffffff));
    GlyphFill(cr);
  });
  Token(out, "PickupTrace", Hex(0x22b8e8), [](cairo_t* cr) {
    // A ring, a dot and four ticks. The ticks run from radius 14 to 26, so they cross the ring,
    // whose stroke covers 15 to 21.
    cairo_arc(cr, 0, 0, 18, 0, 2 * M_PI);
    cairo_set_line_width(cr, 6);
    SetColor(cr, Hex(0xffffff));
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {
      double a = k * M_PI / 2;
      cairo_move_to(cr, std::cos(a) * 14, std::sin(a) * 14);
      cairo_line_to(cr, std::cos(a) * 26, std::sin(a) * 26);
    }
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  });
  Token(out, "PickupSpread", ui::kOrange, [](cairo_t* cr) {
    for (double a : {-0.55, 0.0, 0.55}) {
      // Save and restore affect the transform but not the path, so all three bars stay in one path
      // and are filled together. They turn around (0, 20), about 31 degrees to either side, and so
      // fan out from a point below.
      cairo_save(cr);
      cairo_translate(cr, 0, 20);
      cairo_rotate(cr, a);
      RoundedRect(cr, -5, -44, 10, 30, 5);
      cairo_restore(cr);
    }
    SetColor(cr, Hex(0xffffff));
    GlyphFill(cr);
  });
}

// Life bars: a dark rounded back and a white fill to tint, with the pivot at the left end.
void LifeBar(std::vector<Sprite>& out) {
  {
    Canvas c(96, 20);
    RoundedRect(c.cr(), 1, 1, 94, 18, 9);
    SetColor(c.cr(), Hex(0x1e1a3a, 0.8));
    cairo_fill(c.cr());
    out.push_back(MakeSprite("LifeBack", c));
  }
  {
    // The fill is 8 pixels smaller than the back in both directions, which leaves a 4 pixel frame
    // when the two are centred on each other.
    Canvas c(88, 12);
    RoundedRect(c.cr(), 0, 0, 88, 12, 6);
    FillVertical(c.cr(), Hex(0xffffff), Hex(0xd6dbe8), 0, 12);
    cairo_fill(c.cr());
    // With the pivot at the left end, scaling the fill in x shortens it from the right.
    out.push_back(MakeSprite("LifeFill", c, 0.0, 0.5));
  }
}

void Heart(std::vector<Sprite>& out, const char* name, Color base) {
  const int s = 80;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  // Starts at the bottom point, goes up the left lobe to the notch at (40, 26) and back down the
  // right one, whose points mirror the left around x = 40.
  cairo_move_to(cr, 40, 68);
  cairo_curve_to(cr, 6, 46, 8, 14, 26, 14);
  cairo_curve_to(cr, 34, 14, 38, 20, 40, 26);
  cairo_curve_to(cr, 42, 20, 46, 14, 54, 14);
  cairo_curve_to(cr, 72, 14, 74, 46, 40, 68);
  cairo_close_path(cr);
  Toon(cr, base, 14, 68, 4);
  // The same outline again, because Toon consumed the first; a change to one must be made in both,
  // or the gloss is clipped to another shape.
  cairo_move_to(cr, 40, 68);
  cairo_curve_to(cr, 6, 46, 8, 14, 26, 14);
  cairo_curve_to(cr, 34, 14, 38, 20, 40, 26);
  cairo_curve_to(cr, 42, 20, 46, 14, 54, 14);
  cairo_curve_to(cr, 72, 14, 74, 46, 40, 68);
  cairo_close_path(cr);
  Gloss(cr, 28, 26, 12, 7, 0.6);
  out.push_back(MakeSprite(name, c));
}

// The slow-motion cue: an hourglass.
void Hourglass(std::vector<Sprite>& out) {
  const int s = 96;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  // The two inner points, at x = 44 and 52, form the neck at half height.
  const double glass[] = {24, 16, 72, 16, 52, 48, 72, 80, 24, 80, 44, 48};
  RoundedPolygon(cr, glass, 6, 5);
  SetColor(cr, Hex(0xdff4ff, 0.9));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 4);
  SetColor(cr, Hex(0x2a1f47, 0.85));
  cairo_stroke(cr);
  // The sand shapes stay inside the glass, with the upper one ending just above the neck and the
  // lower one rising to a peak under it.
  const double sandTop[] = {33, 26, 63, 26, 50, 44, 46, 44};
  RoundedPolygon(cr, sandTop, 4, 3);
  SetColor(cr, ui::kGold);
  cairo_fill(cr);
  const double sandBottom[] = {48, 56, 66, 76, 30, 76};
  RoundedPolygon(cr, sandBottom, 3, 3);
  SetColor(cr, ui::kGold);
  cairo_fill(cr);
  // The wooden caps come last, so they cover the rims of the glass at y = 16 and 80.
  for (double y : {12.0, 80.0}) {
    RoundedRect(cr, 18, y, 60, 8, 4);
    FillVertical(cr, Hex(0xffb35a), Hex(0xc86f2a), y, y + 8);
    cairo_fill(cr);
  }
  out.push_back(MakeSprite("Hourglass", c));
}

}  // namespace

// The order here is the order of the index and of the contact sheets, and it settles ties between
// equal heights in Pack. The two 600 pixel wide tiles rule out atlas widths of 256 and 512, so
// packing starts to succeed at 1024 at the earliest.
std::vector<Sprite> ShooterSprites() {
  std::vector<Sprite> out;
  Bullet(out);
  TraceBullet(out);
  LaserBeam(out);
  LaserFlare(out);
  Fireball(out);
  ShockRing(out);
  Spark(out);
  SkyTile(out);
  SeaTile(out);
  Islands(out);
  Clouds(out);
  Tokens(out);
  LifeBar(out);
  Heart(out, "Heart", ui::kRed);
  Heart(out, "HeartEmpty", Hex(0x5a5370, 0.7));
  Hourglass(out);
  return out;
}

}  // namespace art
