// Player avatars: round, friendly faces on coloured discs. "0" is the default pilot.
#include <cmath>
#include <string>

#include "tools/art/art_sets.h"
#include "tools/art/draw_utils.h"

namespace art {
namespace {

// None and Mane add nothing in Ear; DrawFace draws the mane itself, behind the head.
enum class Ears { None, Round, Pointy, Long, Tufts, Mane };
enum class Mouth { Smile, Beak, Muzzle, Snout };

// The recipe for one avatar. AvatarSprites fills it by position, so the order of the fields
// matters.
struct Face {
  Color disc;
  // Also colours the shoulders and the outer ears; the stripes are a darkened form of it.
  Color head;
  // The mane is filled with this colour too.
  Color inner;  // ear insides, muzzle, belly patches
  Ears ears;
  Mouth mouth;
  bool stripes = false;
  bool eyePatches = false;
  bool cap = false;
  bool cheeks = true;
};

// Many coordinates below are plain pixel numbers for a 128-pixel square, so changing this alone
// does not scale the face.
constexpr int kSize = 128;
constexpr double kC = kSize / 2.0;

// Draws one ear around a local origin 30 pixels to the side of the centre, at y = 40. A side of -1
// mirrors the x axis, so each shape is written once, for the right ear, with positive x pointing
// outwards.
void Ear(cairo_t* cr, const Face& f, double side) {
  cairo_save(cr);
  cairo_translate(cr, kC + side * 30, 40);
  cairo_scale(cr, side, 1);
  switch (f.ears) {
    case Ears::Round:
      cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
      Toon(cr, f.head, -15, 15, 3);
      cairo_arc(cr, 0, 1, 8, 0, 2 * M_PI);
      SetColor(cr, f.inner);
      cairo_fill(cr);
      break;
    case Ears::Pointy: {
      const double o[] = {-14, 12, 6, -22, 16, 10};
      RoundedPolygon(cr, o, 3, 4);
      Toon(cr, f.head, -22, 12, 3);
      const double i[] = {-6, 8, 5, -12, 10, 6};
      RoundedPolygon(cr, i, 3, 3);
      SetColor(cr, f.inner);
      cairo_fill(cr);
      break;
    }
    // The nested save keeps the slight outward tilt to this case; mirroring turns it the other way
    // for the left ear.
    case Ears::Long:
      cairo_save(cr);
      cairo_rotate(cr, 0.15);
      Ellipse(cr, -2, -20, 10, 26);
      Toon(cr, f.head, -46, 6, 3);
      Ellipse(cr, -2, -18, 5, 18);
      SetColor(cr, f.inner);
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    case Ears::Tufts: {
      const double o[] = {-10, 10, 10, -14, 12, 12};
      RoundedPolygon(cr, o, 3, 3);
      Toon(cr, f.head, -14, 12, 3);
      break;
    }
    default:
      break;
  }
  cairo_restore(cr);
}

// The white glint sits up and to the left in both eyes, as if from a single light, so it is not
// mirrored.
void Eye(cairo_t* cr, double x, double y) {
  Ellipse(cr, x, y, 5.5, 7);
  SetColor(cr, Hex(0x2b2340));
  cairo_fill(cr);
  cairo_arc(cr, x - 1.8, y - 2.6, 2.2, 0, 2 * M_PI);
  SetColor(cr, Hex(0xffffff));
  cairo_fill(cr);
}

// Paints from back to front: disc, mane, ears, shoulders, head, markings, cap, then eyes, cheeks
// and mouth. Later shapes hide the joints of earlier ones, such as the ear roots behind the head,
// so the order is part of the drawing. Each step must leave the path empty, or the next shape
// would join on to it.
SurfacePtr DrawFace(const Face& f) {
  Canvas canvas(kSize, kSize);
  cairo_t* cr = canvas.cr();
  // Disc with a rim.
  cairo_arc(cr, kC, kC, 61, 0, 2 * M_PI);
  SetColor(cr, Hex(0xffffff));
  cairo_fill(cr);
  cairo_arc(cr, kC, kC, 56, 0, 2 * M_PI);
  FillVertical(cr, Lighten(f.disc, 0.35), f.disc, 8, 120);
  // FillVertical keeps the path, so it is dropped here before the clip circle is built.
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_arc(cr, kC, kC, 56, 0, 2 * M_PI);
  // Holds the figure inside the disc; the shoulders, for one, reach down to y = 160 on a canvas
  // 128 high.
  cairo_clip(cr);

  if (f.ears == Ears::Mane) {
    for (int i = 0; i < 14; ++i) {
      double a = i * 2 * M_PI / 14;
      cairo_arc(cr, kC + 38 * std::cos(a), 70 + 36 * std::sin(a), 14, 0, 2 * M_PI);
      // Without a new sub-path, cairo would join each circle to the next with a straight line.
      cairo_new_sub_path(cr);
    }
    Toon(cr, f.inner, 30, 110, 3);
  }
  Ear(cr, f, -1);
  Ear(cr, f, 1);
  // Shoulders.
  Ellipse(cr, kC, 132, 46, 28);
  Toon(cr, f.head, 104, 140, 3);
  // Head.
  Ellipse(cr, kC, 70, 38, 34);
  // Toon consumes the path, so a copy of the head outline is kept to clip the markings. The copy
  // must be freed by hand.
  cairo_path_t* head = cairo_copy_path(cr);
  Toon(cr, f.head, 36, 104, 3);
  cairo_append_path(cr, head);
  cairo_save(cr);
  cairo_clip(cr);
  if (f.stripes) {
    // The forehead stripes start at y = 34, above the head's top at 36, and the cheek stripes
    // start 40 from the centre, past its half-width of 38. The clip trims both to the head's edge.
    for (double x : {-14.0, 0.0, 14.0}) {
      cairo_move_to(cr, kC + x - 4, 34);
      cairo_line_to(cr, kC + x + 4, 34);
      cairo_line_to(cr, kC + x, 50);
      cairo_close_path(cr);
    }
    for (int side = -1; side <= 1; side += 2) {
      cairo_move_to(cr, kC + side * 40, 62);
      cairo_line_to(cr, kC + side * 26, 66);
      cairo_line_to(cr, kC + side * 40, 70);
      cairo_close_path(cr);
    }
    SetColor(cr, Darken(f.head, 0.55));
    cairo_fill(cr);
  }
  if (f.eyePatches) {
    for (int side = -1; side <= 1; side += 2) {
      cairo_save(cr);
      cairo_translate(cr, kC + side * 14, 68);
      // The opposite signs mirror the tilt, with the upper ends leaning towards each other.
      cairo_rotate(cr, side * -0.5);
      Ellipse(cr, 0, 0, 9, 12);
      cairo_restore(cr);
    }
    SetColor(cr, Hex(0x2b2340));
    cairo_fill(cr);
  }
  Ellipse(cr, kC - 12, 52, 14, 8);
  SetColor(cr, Hex(0xffffff, 0.3));
  cairo_fill(cr);
  // The head clip must end before the cap, whose crown rises to y = 31, above the head.
  cairo_restore(cr);
  cairo_path_destroy(head);

  if (f.cap) {
    // Pilot cap with goggles.
    cairo_move_to(cr, kC - 38, 58);
    cairo_curve_to(cr, kC - 38, 22, kC + 38, 22, kC + 38, 58);
    cairo_close_path(cr);
    Toon(cr, Hex(0x8b5a3c), 30, 58, 3);
    for (int side = -1; side <= 1; side += 2) {
      cairo_arc(cr, kC + side * 13, 50, 10, 0, 2 * M_PI);
      Toon(cr, Hex(0x7fd6ff), 40, 60, 3);
    }
    // The bridge spans the gap between the lenses exactly: their inner edges lie at 13 - 10 = 3
    // pixels either side of the centre.
    cairo_move_to(cr, kC - 3, 50);
    cairo_line_to(cr, kC + 3, 50);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Hex(0x5a3a28));
    cairo_stroke(cr);
  }

  // Under a cap the eyes move down, because the goggles reach y = 60 and an eye's top is 7 above
  // its centre: 63 clears them, 59 would not. Cheeks and mouth are placed from eyeY and move
  // along.
  double eyeY = f.cap ? 70 : 66;
  // The patches have the same dark colour as Eye's pupil, which would vanish on them, so white
  // dots are used instead.
  if (f.eyePatches) {
    for (int side = -1; side <= 1; side += 2) {
      cairo_arc(cr, kC + side * 14, eyeY + 1, 4, 0, 2 * M_PI);
      SetColor(cr, Hex(0xffffff));
      cairo_fill(cr);
    }
  } else {
    Eye(cr, kC - 14, eyeY);
    Eye(cr, kC + 14, eyeY);
  }
  if (f.cheeks) {
    for (int side = -1; side <= 1; side += 2) {
      Ellipse(cr, kC + side * 25, eyeY + 12, 6, 4);
      SetColor(cr, Hex(0xff7b9c, 0.55));
      cairo_fill(cr);
    }
  }
  double my = eyeY + 14;
  switch (f.mouth) {
    case Mouth::Smile:
      // With y pointing down, the angles from 0.2 pi to 0.8 pi pass through the bottom of the
      // circle, which makes the curve a smile.
      cairo_arc(cr, kC, my - 4, 8, 0.2 * M_PI, 0.8 * M_PI);
      cairo_set_line_width(cr, 3);
      SetColor(cr, Hex(0x5a2a3a));
      cairo_stroke(cr);
      break;
    case Mouth::Beak: {
      const double b[] = {kC - 8, my - 6, kC + 8, my - 6, kC, my + 4};
      RoundedPolygon(cr, b, 3, 2.5);
      Toon(cr, Hex(0xffa62b), my - 6, my + 4, 2.5);
      break;
    }
    case Mouth::Muzzle:
    // Both share one ellipse, smaller for the snout; the gradient range my - 11 to my + 9 is the
    // exact height of the muzzle.
    case Mouth::Snout: {
      bool snout = f.mouth == Mouth::Snout;
      Ellipse(cr, kC, my - 1, snout ? 11 : 13, snout ? 8 : 10);
      Toon(cr, f.inner, my - 11, my + 9, 2.5);
      if (snout) {
        for (int side = -1; side <= 1; side += 2) {
          Ellipse(cr, kC + side * 4, my - 1, 2, 3);
          SetColor(cr, Darken(f.inner, 0.45));
          cairo_fill(cr);
        }
      } else {
        Ellipse(cr, kC, my - 5, 5, 3.5);
        SetColor(cr, Hex(0x2b2340));
        cairo_fill(cr);
        cairo_move_to(cr, kC, my - 2);
        cairo_line_to(cr, kC, my + 2);
        // Each arc begins at the foot of the centre line, so the strokes connect. The right one
        // runs in the negative direction to pass through the bottom as well; a plain arc would go
        // over the top.
        cairo_arc(cr, kC - 4, my + 2, 4, 0, 0.8 * M_PI);
        cairo_move_to(cr, kC, my + 2);
        cairo_arc_negative(cr, kC + 4, my + 2, 4, M_PI, 0.2 * M_PI);
        cairo_set_line_width(cr, 2);
        SetColor(cr, Hex(0x2b2340));
        cairo_stroke(cr);
      }
      break;
    }
  }
  // Lifts the disc clip first: the rim is 3 wide and centred on the clip's edge, so its outer half
  // would be cut off.
  cairo_restore(cr);
  cairo_arc(cr, kC, kC, 56, 0, 2 * M_PI);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Hex(0x3b3363, 0.35));
  cairo_stroke(cr);
  return canvas.Take();
}

}  // namespace

// Sprites are named by array index, "0" to "15", so reordering the table changes which face a name
// stands for. Pivot and slicing keep the Sprite defaults.
std::vector<Sprite> AvatarSprites() {
  const Face faces[16] = {
      {Hex(0x5ec8ff), Hex(0xffd9b8), Hex(0xffb8a0), Ears::None, Mouth::Smile, false, false, true},     // pilot
      {Hex(0xffb4a2), Hex(0xffa94d), Hex(0xfff1e0), Ears::Pointy, Mouth::Muzzle},                      // cat
      {Hex(0x9be7a6), Hex(0xc89f7a), Hex(0xf5e1c8), Ears::Round, Mouth::Muzzle},                       // bear
      {Hex(0xc3b5ff), Hex(0xffffff), Hex(0xffd6e0), Ears::Round, Mouth::Muzzle, false, true},          // panda
      {Hex(0xffe08a), Hex(0xff7f3f), Hex(0xfff4e6), Ears::Pointy, Mouth::Muzzle},                      // fox
      {Hex(0xa0e7ff), Hex(0xf4f1ff), Hex(0xffc2d6), Ears::Long, Mouth::Muzzle},                        // rabbit
      {Hex(0xffc6e0), Hex(0x7ed957), Hex(0xc8f5a8), Ears::None, Mouth::Smile},                         // frog
      {Hex(0xb8f2e6), Hex(0xffb3c6), Hex(0xff8fab), Ears::Pointy, Mouth::Snout},                       // pig
      {Hex(0xffd6a5), Hex(0xa47551), Hex(0xf3d9b1), Ears::Tufts, Mouth::Beak},                         // owl
      {Hex(0x9bf6ff), Hex(0x3d405b), Hex(0xffffff), Ears::None, Mouth::Beak},                          // penguin
      {Hex(0xcaffbf), Hex(0xffa62b), Hex(0xfff4e0), Ears::Round, Mouth::Muzzle, true},                 // tiger
      {Hex(0xfdffb6), Hex(0xa9b4c2), Hex(0xe6eaf0), Ears::Round, Mouth::Muzzle},                       // koala
      {Hex(0xffadad), Hex(0x9c6644), Hex(0xf2d0a9), Ears::Round, Mouth::Smile},                        // monkey
      {Hex(0xbde0fe), Hex(0xffc857), Hex(0xd98c2b), Ears::Mane, Mouth::Muzzle},                        // lion
      {Hex(0xd0f4de), Hex(0xffe14d), Hex(0xffb703), Ears::None, Mouth::Beak},                          // chick
      {Hex(0xe4c1f9), Hex(0x8d99ae), Hex(0xedf2f4), Ears::Pointy, Mouth::Muzzle, true},                // raccoon-ish grey cat
  };
  std::vector<Sprite> out;
  for (int i = 0; i < 16; ++i) out.push_back({std::to_string(i), DrawFace(faces[i])});
  return out;
}

}  // namespace art
