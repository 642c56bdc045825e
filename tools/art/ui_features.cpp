// Art of the home screen's features: the plane level badges, the video icon, the speed gauge and
// its needle.
#include <cmath>
#include <string>

#include "tools/art/ui_art.h"

namespace art {
namespace {

// Badge colours by tier of the plane designs (1–8, 9–20, 21–30, 31–40); the number is the cue, the
// colour only groups the levels.
Color TierColor(int level) {
  // The tests run upwards, so each needs only its upper bound: level 20 fails the first and stops
  // at the second, while 21 falls through to the third.
  if (level <= 8) return Hex(0x3fb75a);
  if (level <= 20) return Hex(0x2f86e8);
  if (level <= 30) return Hex(0x8a4fe0);
  return Hex(0xe8742a);
}

// One digit as a stroke path in the box (x, y) to (x + w, y + h), y down.
void Digit(cairo_t* cr, int d, double x, double y, double w, double h) {
  // Only the path is built here; the caller strokes it. M and L take fractions of the box, so
  // M(0.2, 0.22) in a 17 by 30 box starts 3.4 right and 6.6 down.
  const double r = w / 2, mx = x + w / 2;
  auto M = [&](double px, double py) { cairo_move_to(cr, x + px * w, y + py * h); };
  auto L = [&](double px, double py) { cairo_line_to(cr, x + px * w, y + py * h); };
  switch (d) {
    case 0:
      // Without a new sub-path, cairo would join the arc to the end of the digit before it. The
      // two half circles are linked by a straight right side, and closing the path adds the left
      // one.
      cairo_new_sub_path(cr);
      cairo_arc(cr, mx, y + r, r, M_PI, 2 * M_PI);
      cairo_arc(cr, mx, y + h - r, r, 0, M_PI);
      cairo_close_path(cr);
      break;
    case 1:
      M(0.2, 0.22), L(0.55, 0), L(0.55, 1);
      break;
    case 2:
      cairo_new_sub_path(cr);
      cairo_arc(cr, mx, y + r, r, M_PI * 1.05, M_PI * 2.2);
      L(0, 1), L(1, 1);
      break;
    case 3:
      cairo_new_sub_path(cr);
      // The radii follow the height, not the width: at h = 30 they are 7.2 and 8.1, which still
      // fit the half width of 8.5.
      cairo_arc(cr, mx, y + h * 0.26, h * 0.24, M_PI * 1.1, M_PI * 2.5);
      cairo_new_sub_path(cr);
      cairo_arc(cr, mx, y + h * 0.73, h * 0.27, M_PI * 1.5, M_PI * 2.9);
      break;
    case 4:
      M(0.72, 1), L(0.72, 0), L(0, 0.68), L(1, 0.68);
      break;
    case 5:
      M(0.95, 0), L(0.1, 0), L(0.05, 0.45);
      cairo_new_sub_path(cr);
      cairo_arc(cr, mx, y + h * 0.68, h * 0.3, M_PI * 1.15, M_PI * 2.85);
      break;
    case 6:
      cairo_new_sub_path(cr);
      cairo_arc(cr, mx, y + h - r, r, 0, 2 * M_PI);
      M(0.0, 0.68), L(0.65, 0);
      break;
    case 7:
      M(0, 0), L(1, 0), L(0.35, 1);
      break;
    case 8:
      cairo_new_sub_path(cr);
      cairo_arc(cr, mx, y + h * 0.25, h * 0.24, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, mx, y + h * 0.72, h * 0.28, 0, 2 * M_PI);
      break;
    default:
      // Nine is the six turned half a circle: its tail from (0, 0.68) to (0.65, 0) becomes (1,
      // 0.32) to (0.35, 1). Any value outside 0 to 8 also lands here.
      cairo_new_sub_path(cr);
      cairo_arc(cr, mx, y + r, r, 0, 2 * M_PI);
      M(1.0, 0.32), L(0.35, 1);
      break;
  }
}

void LevelBadge(std::vector<Sprite>& out, int level) {
  const int s = 72;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  const double cx = 36, cy = 36, r = 32;
  cairo_arc(cr, cx, cy + 2, r, 0, 2 * M_PI);
  SetColor(cr, Hex(0x1c1638, 0.35));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetColor(cr, Hex(0xffffff));
  cairo_fill(cr);
  // The coloured disc is 4 smaller in radius than the white one below it, which leaves a white
  // ring.
  cairo_arc(cr, cx, cy, r - 4, 0, 2 * M_PI);
  Toon(cr, TierColor(level), cy - r, cy + r, 2);
  std::string text = std::to_string(level);
  // The digits as round strokes: a white line over a dark rim.
  const double h = 30, w = 17, gap = 6;
  // Centres the number: two digits take 2 * 17 + 6 = 40 and start at x = 16, one digit takes 17
  // and starts at 27.5. The text holds at least one digit, so size() - 1 can't wrap.
  double total = text.size() * w + (text.size() - 1) * gap;
  double x = cx - total / 2;
  // Stroking clears the path, so the digits are built again for the second pass. The widths 11 and
  // 5.5 leave a rim of 2.75 on each side.
  for (int pass = 0; pass < 2; ++pass) {
    double dx = x;
    for (char ch : text) {
      Digit(cr, ch - '0', dx, cy - h / 2, w, h);
      dx += w + gap;
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, pass == 0 ? 11 : 5.5);
    SetColor(cr, pass == 0 ? Hex(0x1c1638, 0.8) : Hex(0xffffff));
    // Both digits go into one stroke. Their rims overlap across the gap of 6, and separate strokes
    // would darken the translucent colour there.
    cairo_stroke(cr);
  }
  out.push_back(MakeSprite(("Level" + text).c_str(), c));
}

void VideoIcon(std::vector<Sprite>& out) {
  Canvas c(96, 96);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 8, 20, 80, 58, 14);
  Toon(cr, Hex(0xffffff), 20, 78, 4);
  // Three x, y pairs, so the point count passed on is 3, not 6. The triangle is centred on y = 49,
  // the middle of the white body.
  const double play[] = {38, 34, 64, 49, 38, 64};
  RoundedPolygon(cr, play, 3, 4);
  SetColor(cr, Hex(0xe8505b));
  cairo_fill(cr);
  out.push_back(MakeSprite("IconVideo", c));
}

// A half dial: green at the left (little time) through gold to red at the right (20 minutes).
void Gauge(std::vector<Sprite>& out) {
  const int w = 560, h = 310;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  const double cx = w / 2.0, cy = 284, r = 262;
  // With y down, the angles from pi to 2 pi run over the top from left to right; closing the path
  // draws the flat base.
  cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  FillVertical(cr, Hex(0x3b2f5c), Hex(0x241c40), cy - r, cy);
  cairo_set_line_width(cr, 8);
  SetColor(cr, Hex(0xffffff, 0.9));
  cairo_stroke(cr);
  const int bands = 24;
  for (int i = 0; i < bands; ++i) {
    double a0 = M_PI + M_PI * i / bands, a1 = M_PI + M_PI * (i + 1) / bands;
    // Dividing by bands - 1 lets the last band reach t = 1 and pure red. Band 12 has t = 0.52, so
    // it is just past gold.
    double t = static_cast<double>(i) / (bands - 1);
    Color col = t < 0.5 ? Mix(Hex(0x4cd26b), Hex(0xffc629), t * 2) : Mix(Hex(0xffc629), Hex(0xff4d5e), (t - 0.5) * 2);
    cairo_new_sub_path(cr);
    // Each band runs 0.004 radians into the next, about one pixel at radius 240, to hide hairline
    // gaps. The inner arc goes backwards so that the outline closes as a ring segment.
    cairo_arc(cr, cx, cy, r - 22, a0, a1 + 0.004);
    cairo_arc_negative(cr, cx, cy, r - 62, a1 + 0.004, a0);
    cairo_close_path(cr);
    SetColor(cr, col);
    cairo_fill(cr);
  }
  for (int i = 0; i <= 10; ++i) {
    double a = M_PI + M_PI * i / 10;
    // Ticks 0, 5 and 10 are 40 long, the others 20. They end at radius 190, inside the colour ring
    // that spans 200 to 240.
    double r0 = i % 5 == 0 ? r - 112 : r - 92, r1 = r - 72;
    cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
    cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
  }
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, Hex(0xffffff, 0.85));
  cairo_stroke(cr);
  // Pivots count from the bottom while the drawing counts from the top, so the dial centre at y =
  // 284 becomes 26 / 310.
  out.push_back(MakeSprite("Gauge", c, 0.5, (h - 284.0) / h));
}

// The needle points up; its pivot is the hub at the bottom.
void Needle(std::vector<Sprite>& out) {
  const int w = 60, h = 250;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  const double hub = 220;
  const double shape[] = {30, 6, 40, hub, 20, hub};
  RoundedPolygon(cr, shape, 3, 3);
  Toon(cr, Hex(0xff4d5e), 6, hub, 2.5);
  // The hub is drawn after the blade to cover its flat base.
  cairo_arc(cr, 30, hub, 24, 0, 2 * M_PI);
  Toon(cr, Hex(0xfff8ea), hub - 24, hub + 24, 3);
  cairo_arc(cr, 30, hub, 9, 0, 2 * M_PI);
  SetColor(cr, Hex(0x3b3363));
  cairo_fill(cr);
  // The pivot is the hub centre, 30 / 250 = 0.12 from the bottom. Placed on the dial's pivot at
  // the same scale, the tip reaches about 214 out, into the colour ring.
  out.push_back(MakeSprite("GaugeNeedle", c, 0.5, (h - hub) / h));
}

}  // namespace

void AddFeatureArt(std::vector<Sprite>& out) {
  for (int level = 1; level <= 40; ++level) LevelBadge(out, level);
  VideoIcon(out);
  Gauge(out);
  Needle(out);
}

}  // namespace art
