// Top view of a plane: nose up, as it flies the lap. Shares its proportions and livery with the
// side view so that a level reads as the same aircraft in both.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/plane_art.h"

namespace art {
namespace {

// Paints a plane seen from above onto a cairo surface, working from a PlaneDesign. DrawPlaneTop
// makes the canvas, centres and scales the axes, and runs TopDrawer::Draw once. TopBody turns the
// design into a fuselage outline centred on the origin with the nose at negative y, and TopDrawer
// asks it for positions and half widths when it places wings, engines, glass and fins. Depth comes
// from painting order alone, since later parts cover earlier ones. Draw first sets the wing root
// position that the wing and engine helpers read, so those helpers can't run before it.
class TopBody {
 public:
  explicit TopBody(const PlaneDesign& d) : d_(d), L_(d.length), W_(d.height * d.bodyWidth / 2) {}
  double L() const { return L_; }
  double W() const { return W_; }
  double NoseY() const { return -L_ / 2; }
  double TailY() const { return L_ / 2; }
  double NoseStartY() const { return NoseY() + d_.noseLen * L_; }
  double TailStartY() const { return TailY() - d_.tailLen * L_; }

  // Gives the distance from the centre line to the skin at y. The nose test comes first, so it
  // wins if the nose and tail sections overlap. A noseLen or tailLen of zero never enters its
  // branch, which also keeps the divisions away from zero.
  double HalfWidth(double y) const {
    double t = std::clamp((TailY() - y) / L_, 0.0, 1.0);  // 0 = tail, 1 = nose
    if (t > 1 - d_.noseLen) {
      // Here u runs from 0 where the nose begins to 1 at the tip. A Prop nose stays blunt: with W_
      // = 20 it ends at 20 * 0.6 = 12, while the other shapes close to about zero. The max with
      // 0.0 keeps rounding from handing a negative base to a fractional power, which would give
      // NaN.
      double u = std::min(1.0, (t - (1 - d_.noseLen)) / d_.noseLen);
      switch (d_.nose) {
        case NoseKind::Prop: return W_ * (1 - 0.4 * u * u);
        case NoseKind::Round:
        case NoseKind::Airliner: return W_ * std::sqrt(std::max(0.0, 1 - std::pow(u, 2.2)));
        case NoseKind::Pointed: return W_ * std::pow(std::max(0.0, std::cos(u * M_PI / 2)), 0.8);
        case NoseKind::Needle: return W_ * std::pow(std::max(0.0, std::cos(u * M_PI / 2)), 1.1);
      }
    }
    if (t < d_.tailLen) {
      // Here u is 0 at the very tail and 1 where the taper meets the full body. The sine joins the
      // full width with no visible corner. With W_ = 20 the tail ends at 12 for Jet, Rocket and
      // Ion, leaving width for a nozzle, and at 5.6 for other engines.
      double u = t / d_.tailLen;
      double end = W_ * (d_.engine == EngineKind::Jet || d_.engine == EngineKind::Rocket ||
                                 d_.engine == EngineKind::Ion ? 0.6 : 0.28);
      return end + (W_ - end) * std::sin(u * M_PI / 2);
    }
    return W_;
  }

  // Leaves a closed path as the current path and paints nothing. It samples the right side from
  // tail to nose, then the left side back down, so both sides use the same y values and the
  // outline is symmetrical.
  void Path(cairo_t* cr) const {
    const int n = 140;
    cairo_new_sub_path(cr);
    for (int i = 0; i <= n; ++i) {
      double y = TailY() - L_ * i / n;
      cairo_line_to(cr, HalfWidth(y), y);
    }
    if (d_.nose == NoseKind::Prop) cairo_line_to(cr, -HalfWidth(NoseY()), NoseY());
    for (int i = n; i >= 0; --i) {
      double y = TailY() - L_ * i / n;
      cairo_line_to(cr, -HalfWidth(y), y);
    }
    cairo_close_path(cr);
  }

 private:
  const PlaneDesign& d_;
  double L_, W_;
};

// A trim that counts as pale is replaced by the body colour. Fins and the T-tail's stabiliser
// share this choice, so they match.
Color FinColor(const PlaneDesign& d) { return IsPale(d.trim) ? d.body : d.trim; }

// Holds the cairo context and the design by pointer and reference, so both must outlive it.
// DrawPlaneTop uses a temporary that lasts for one Draw call.
class TopDrawer {
 public:
  TopDrawer(cairo_t* cr, const PlaneDesign& d) : cr_(cr), d_(d), b_(d) {}

  void Draw() {
    // The wing's leading edge at the root, measured back from the nose. With length 200 and wingAt
    // 0.4 it is -100 + 80 = -20. The root sits at half the body's half width, so the fuselage
    // hides the join when it is painted over a low wing.
    leY_ = b_.NoseY() + d_.wingAt * b_.L();
    rootX_ = b_.W() * 0.5;
    if (d_.glow) Glow(cr_, 0, b_.L() * 0.05, b_.L() * 0.5, WithAlpha(d_.glowColor, 0.35));
    if (d_.halo) Halo(true);
    Exhaust();
    if (d_.floats) Floats();
    // These engines hang below the wing, so they are painted before it and the wing covers their
    // rear. Propeller and ion engines on a low wing are painted after it instead.
    bool underEngines = d_.engine == EngineKind::Fan || d_.engine == EngineKind::TriFan;
    // A biplane doesn't count as high-winged, even if wingPos says so: its lower wing goes under
    // the body here and its upper wing is added after the cockpit.
    bool highWing = d_.wingPos == WingPos::High && !d_.biplane;
    if (underEngines) Mirrored([&] { WingEngines(); });
    if (!highWing) Mirrored([&] { Wing(leY_, false); });
    if (!underEngines && !highWing) Mirrored([&] { WingEngines(); });
    if (d_.stabSpan > 0 && d_.tail != TailKind::TTail && d_.tail != TailKind::None) Mirrored([&] { Stab(); });
    if (d_.canards) Mirrored([&] { Canard(); });
    Body();
    if (d_.engine == EngineKind::RearFan) Mirrored([&] { RearFan(); });
    Cockpit();
    if (highWing) {
      Mirrored([&] { Wing(leY_, false); });
      Mirrored([&] { WingEngines(); });
    }
    // The upper wing sits 8 units nearer the nose than the lower one, so a strip of both stays
    // visible.
    if (d_.biplane) Mirrored([&] { Wing(leY_ - 8, true); });
    if (d_.engine == EngineKind::TriFan) CentreEngine();
    Fins();
    // A T-tail carries its stabiliser on top of the fin, so it is painted after Fins. The other
    // tails get theirs before Body, which hides the root.
    if (d_.tail == TailKind::TTail) Mirrored([&] { Stab(); });
    if (d_.engine == EngineKind::NoseProp) NoseProp();
    if (d_.halo) Halo(false);
    if (d_.sparkles) Sparkles();
  }

 private:
  // Runs f as it is and again with x negated, so f should draw just the right-hand side. The save
  // and restore pair undoes the flip, but cairo doesn't keep the current path in the saved state,
  // so f should use up any path it builds.
  template <typename F>
  void Mirrored(F f) {
    f();
    cairo_save(cr_);
    cairo_scale(cr_, -1, 1);
    mirrored_ = true;
    f();
    mirrored_ = false;
    cairo_restore(cr_);
  }

  double Outline() const { return 2.4; }

  void Polygon(const std::vector<double>& xy, double r) {
    RoundedPolygon(cr_, xy.data(), static_cast<int>(xy.size() / 2), r);
  }

  // Draw calls this twice. A piece towards the nose is painted before the craft and the half
  // behind the ring's centre after it, so the craft seems to pass through the ring. The clip picks
  // the piece, and the same ellipse is stroked wide and faint, then narrow and bright.
  void Halo(bool back) {
    double ry = b_.L() * 0.12, rx = b_.W() * 2.6, cy = b_.L() * 0.06;
    cairo_save(cr_);
    cairo_rectangle(cr_, -300, back ? -300 : cy, 600, 300);
    cairo_clip(cr_);
    Ellipse(cr_, 0, cy, rx, ry);
    cairo_set_line_width(cr_, 8);
    SetColor(cr_, WithAlpha(d_.glowColor, 0.3));
    cairo_stroke_preserve(cr_);
    cairo_set_line_width(cr_, 3);
    SetColor(cr_, WithAlpha(Lighten(d_.glowColor, 0.5), back ? 0.6 : 0.95));
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }

  // Runs before Body, so the fuselage hides the front of the nozzle. With the tail at y = 100 a
  // jet nozzle spans 94 to 105 and about 5 units show. Flames are painted before the metal so that
  // the metal covers their roots.
  void Exhaust() {
    double y = b_.TailY(), r = b_.HalfWidth(y - 1);
    Color hot = d_.glow ? d_.glowColor : Hex(0xffa62b);
    if (d_.engine == EngineKind::Rocket) {
      if (d_.flame) Flame(cr_, 0, y + 8, 50, r * 1.3 + 3, hot, false);
      std::vector<double> bell = {-r * 0.8, y - 3, r * 0.8, y - 3, r * 1.2, y + 9, -r * 1.2, y + 9};
      Polygon(bell, 2);
      Toon(cr_, Hex(0x8d99ae), y - 3, y + 9, Outline());
    } else if (d_.engine == EngineKind::Jet || d_.flame) {
      double w = std::max(r, 5.0);
      if (d_.flame) {
        // A wide body with twin fins gets two narrower flames side by side. A single fin or a
        // slimmer body gets one in the middle.
        if (d_.tail == TailKind::Twin && d_.bodyWidth > 1.1) {
          Flame(cr_, -w * 0.5, y + 4, 36, w * 0.55, hot, false);
          Flame(cr_, w * 0.5, y + 4, 36, w * 0.55, hot, false);
        } else {
          Flame(cr_, 0, y + 4, 38, w * 0.9, hot, false);
        }
      }
      RoundedRect(cr_, -w, y - 6, 2 * w, 11, 4);
      Toon(cr_, Hex(0x6c757d), y - 6, y + 5, Outline());
    } else if (d_.engine == EngineKind::Ion) {
      Glow(cr_, 0, y + 6, r * 3, WithAlpha(d_.glowColor, 0.8));
      Flame(cr_, 0, y + 2, 44, r * 0.9, d_.glowColor, false);
    }
  }

  void Floats() {
    // A float is 12 wide and centred 9 units outside the body, so a gap of 3 remains at the widest
    // part. With W = 20 the right float covers x = 23 to 35.
    for (double x : {-b_.W() - 9, b_.W() + 9}) {
      double y0 = b_.NoseY() + b_.L() * 0.15, y1 = b_.NoseY() + b_.L() * 0.72;
      RoundedRect(cr_, x - 6, y0, 12, y1 - y0, 6);
      ToonH(cr_, d_.trim, x - 6, x + 6, Outline());
    }
  }

  // Leading edge and chord of the wing at span fraction f (0 root .. 1 tip).
  double WingX(double f) const { return rootX_ + (d_.span - rootX_) * f; }
  double WingLE(double f, double le) const { return le + d_.sweep * f; }
  double WingChord(double f) const { return d_.rootChord + (d_.tipChord - d_.rootChord) * f; }

  // Builds the right wing as a four-cornered shape: root front, tip front, tip back, root back. A
  // positive sweep moves the tip towards the tail. Draw passes leY_ for the main wing and a
  // shifted value for a biplane's upper wing.
  void Wing(double le, bool upper) {
    double span = d_.span;
    std::vector<double> xy = {rootX_ - 2, le, span, le + d_.sweep, span, le + d_.sweep + d_.tipChord, rootX_ - 2,
                              le + d_.rootChord};
    double r = d_.wingShape == WingShape::Wing ? 10 : 5;
    Polygon(xy, r);
    // The shape is needed for the fill, the clip and the outline, and clipping consumes the
    // current path, so a copy is kept. This function owns the copy and must destroy it at the end.
    cairo_path_t* path = cairo_copy_path(cr_);
    // A biplane's lower wing is darkened slightly, so the two wings can be told apart where they
    // overlap.
    Color c = upper ? d_.wing : (d_.biplane ? Darken(d_.wing, 0.12) : d_.wing);
    // The min lets the gradient start at the foremost point even when sweep is negative and the
    // tip lies ahead of the root.
    FillVertical(cr_, Lighten(c, 0.3), Darken(c, 0.08), std::min(le, le + d_.sweep), le + d_.sweep + d_.tipChord);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_save(cr_);
    cairo_clip(cr_);
    // Flap line near the trailing edge, and livery touches.
    cairo_move_to(cr_, rootX_ + 4, le + d_.rootChord * 0.78);
    // Follows 78% of the local chord out to 70% of the span. With chords of 50 at the root and 30
    // at the tip, the chord there is 36, so the line ends 28.08 behind the leading edge.
    cairo_line_to(cr_, rootX_ + (span - rootX_) * 0.7, le + d_.sweep * 0.7 + WingChord(0.7) * 0.78);
    cairo_set_line_width(cr_, 1.3);
    SetColor(cr_, WithAlpha(OutlineColor(c), 0.45));
    cairo_stroke(cr_);
    // Neon and Stars get their glowing line at any level. Other paints get a trim-coloured tip
    // here up to level 8.
    if (d_.level <= 8 || d_.paint == Paint::Neon || d_.paint == Paint::Stars) {
      if (d_.paint == Paint::Neon || d_.paint == Paint::Stars) {
        cairo_move_to(cr_, rootX_, le + d_.rootChord * 0.3);
        cairo_line_to(cr_, span, le + d_.sweep + d_.tipChord * 0.3);
        cairo_set_line_width(cr_, 5);
        SetColor(cr_, WithAlpha(d_.trim, 0.3));
        cairo_stroke_preserve(cr_);
        cairo_set_line_width(cr_, 2);
        SetColor(cr_, Lighten(d_.trim, 0.3));
        cairo_stroke(cr_);
        if (d_.paint == Paint::Stars) {
          Star(cr_, WingX(0.62), WingLE(0.62, le) + WingChord(0.62) * 0.55, 6, 2.6, 5, 0);
          SetColor(cr_, d_.trim);
          cairo_fill(cr_);
        }
      } else {
        // Far larger than the wing on purpose: the clip trims it to the last 12 units of span. The
        // -300 to 300 range must still reach past the wing in y.
        cairo_rectangle(cr_, span - 12, -300, 40, 600);
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
      }
    }
    // The comparison picks one wing. A monoplane's wing passes false and matches a false biplane
    // flag, while on a biplane just the upper wing matches.
    if (d_.paint == Paint::Sunburst && upper == d_.biplane) {
      cairo_rectangle(cr_, span - 12, -300, 40, 600);
      SetColor(cr_, d_.trim);
      cairo_fill(cr_);
    }
    // A shine along the leading edge.
    cairo_move_to(cr_, rootX_, le + 2.5);
    cairo_line_to(cr_, span - 3, le + d_.sweep + 2.5);
    cairo_set_line_width(cr_, 2.5);
    cairo_set_source_rgba(cr_, 1, 1, 1, 0.55);
    cairo_stroke(cr_);
    // Dropping the clip before the outline matters, because a stroke is centred on the edge and
    // the clip would cut away its outer half.
    cairo_restore(cr_);
    cairo_append_path(cr_, path);
    OutlineOf(cr_, c, Outline());
    cairo_path_destroy(path);
    if (d_.winglets && !upper) {
      RoundedRect(cr_, span - 3, le + d_.sweep - 1, 5, d_.tipChord + 2, 2.5);
      Toon(cr_, IsPale(d_.trim) ? d_.body : d_.trim, le + d_.sweep, le + d_.sweep + d_.tipChord, 1.8);
    }
  }

  // The root starts at 60% of the body's half width, so Body, painted later, covers the join. The
  // tip reaches 20 units further out.
  void Canard() {
    double y = b_.NoseStartY() + 4;
    double x0 = b_.HalfWidth(y) * 0.6;
    std::vector<double> xy = {x0, y, x0 + 20, y + 10, x0 + 20, y + 17, x0, y + 18};
    Polygon(xy, 3);
    Toon(cr_, d_.wing, y, y + 18, Outline());
  }

  // The leading edge is 17% of the length ahead of the tail, or 10% for a T-tail. With length 200
  // that gives y = 66 to 90, or 80 to 104, which sticks out past the tail at 100.
  void Stab() {
    double le = b_.TailY() - b_.L() * 0.17;
    if (d_.tail == TailKind::TTail) le = b_.TailY() - b_.L() * 0.1;
    double span = d_.stabSpan, x0 = 2;
    std::vector<double> xy = {x0, le, span, le + 10, span, le + 21, x0, le + 24};
    Polygon(xy, 3.5);
    Color c = d_.tail == TailKind::TTail ? FinColor(d_) : d_.wing;
    Toon(cr_, c, le, le + 24, Outline());
  }

  // A corner radius of half the width turns the rectangle into a capsule. The shading runs across
  // the width, as on a round tube.
  void Nacelle(double x, double y0, double y1, double w, Color c) {
    RoundedRect(cr_, x - w / 2, y0, w, y1 - y0, w / 2);
    ToonH(cr_, c, x - w / 2, x + w / 2, Outline());
  }

  void WingEngines() {
    int n = d_.enginesPerSide;
    if (n <= 0) return;
    // One engine sits at 36% of the span. Any larger count gives two, at 28% and 62%, so a value
    // of 3 still draws two per side.
    std::vector<double> fs = n == 1 ? std::vector<double>{0.36} : std::vector<double>{0.28, 0.62};
    double s = d_.engineSize;
    for (double f : fs) {
      // Engines follow leY_, the main wing, so on a biplane they belong to the lower one.
      double x = WingX(f), le = WingLE(f, leY_);
      switch (d_.engine) {
        case EngineKind::WingProp:
        case EngineKind::Turboprop: {
          bool turbo = d_.engine == EngineKind::Turboprop;
          // A turboprop is slimmer and longer than a piston engine. With s = 1.5 it is 16.5 by 66.
          // The offsets ahead of the wing aren't scaled, so it runs from le - 12 to le + 54 and
          // its growth goes rearwards.
          double w = (turbo ? 11 : 14) * s, len = (turbo ? 44 : 30) * s;
          Nacelle(x, le - 12, le - 12 + len, w, turbo || d_.wingPos == WingPos::High ? d_.engineColor : d_.body);
          cairo_arc(cr_, x, le - 13, 4, 0, 2 * M_PI);
          Toon(cr_, d_.trim, le - 17, le - 9, 1.6);
          PropDisc(cr_, x, le - 14, (turbo ? 19 : 17) * s, 3.2);
          break;
        }
        case EngineKind::Fan:
        case EngineKind::TriFan: {
          double w = 14 * s, len = 30 * s;
          // Puts 60% of the length ahead of the leading edge. At s = 1 the nacelle runs from le -
          // 18 to le + 12, so its front stays in view under a low wing.
          double y0 = le - len * 0.6;
          Nacelle(x, y0, y0 + len, w, d_.engineColor);
          RoundedRect(cr_, x - w / 2, y0, w, 6, 3);
          Toon(cr_, IsPale(d_.trim) ? Hex(0xb0b8c8) : d_.trim, y0, y0 + 6, 1.8);
          break;
        }
        case EngineKind::Ion: {
          // These sizes are fixed and ignore engineSize. Glow and flame come before the nacelle,
          // so its rear end covers where they start.
          double w = 11, len = 34, y0 = le - 4;
          Glow(cr_, x, y0 + len + 3, 14, WithAlpha(d_.glowColor, 0.75));
          Flame(cr_, x, y0 + len - 2, 26, 4.5, d_.glowColor, false);
          Nacelle(x, y0, y0 + len, w, d_.trim2);
          cairo_rectangle(cr_, x - 1.2, y0 + 6, 2.4, len - 12);
          SetColor(cr_, WithAlpha(Lighten(d_.glowColor, 0.5), 0.9));
          cairo_fill(cr_);
          break;
        }
        // Engines mounted elsewhere, such as Jet or RearFan, draw nothing here even if
        // enginesPerSide is positive.
        default:
          break;
      }
    }
  }

  void RearFan() {
    double y0 = b_.TailStartY() - 8, len = 32, w = 13;
    // Leaves a gap of 2 between the body, measured at the nacelle's middle, and the nacelle. The
    // pylon below is 6 wide and starts 2 inside the body edge, so it bridges the gap and overlaps
    // the nacelle by 2.
    double x = b_.HalfWidth(y0 + len / 2) + w / 2 + 2;
    cairo_rectangle(cr_, x - w / 2 - 4, y0 + len * 0.35, 6, len * 0.3);
    SetColor(cr_, Darken(d_.engineColor, 0.2));
    cairo_fill(cr_);
    Nacelle(x, y0, y0 + len, w, d_.engineColor);
    RoundedRect(cr_, x - w / 2, y0, w, 6, 3);
    Toon(cr_, IsPale(d_.trim) ? Hex(0xb0b8c8) : d_.trim, y0, y0 + 6, 1.8);
  }

  // Lies on the centre line, so it isn't mirrored. It follows Body to stay visible and comes
  // before Fins, so the fin stands on it. With length 200 it spans y = 56 to 96.
  void CentreEngine() {
    double y0 = b_.TailY() - b_.L() * 0.22, y1 = b_.TailY() - 4, w = 14;
    Nacelle(0, y0, y1, w, d_.engineColor);
    RoundedRect(cr_, -w / 2, y0, w, 6, 3);
    Toon(cr_, IsPale(d_.trim) ? Hex(0xb0b8c8) : d_.trim, y0, y0 + 6, 1.8);
  }

  // Works like Wing: fill, clip to the outline, decorate, drop the clip, then stroke the outline.
  void Body() {
    double W = b_.W();
    b_.Path(cr_);
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_pattern_t* p = cairo_pattern_create_linear(-W, 0, W, 0);
    Color light = Lighten(d_.body, 0.38), dark = Darken(d_.body, 0.14);
    cairo_pattern_add_color_stop_rgba(p, 0, dark.r, dark.g, dark.b, 1);
    // The lightest point is left of centre: 0.38 of the way from -W to W is -0.24 W, or -4.8 when
    // W = 20. This suggests light from the left and matches the shine strip below.
    cairo_pattern_add_color_stop_rgba(p, 0.38, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
    cairo_append_path(cr_, path);
    cairo_save(cr_);
    cairo_clip(cr_);
    // Livery shapes run well past the body, so this call has to stay between the clip and the
    // restore.
    Livery();
    if (d_.noseCap) {
      // Starts far ahead of the nose and ends at 55% of the nose section. With length 200 and
      // noseLen 0.3 the cap reaches 33 units back from the tip.
      cairo_rectangle(cr_, -300, b_.NoseY() - 300, 600, 300 + b_.L() * d_.noseLen * 0.55);
      SetColor(cr_, d_.trim2);
      cairo_fill(cr_);
    }
    cairo_move_to(cr_, -W * 0.3, b_.NoseStartY());
    cairo_line_to(cr_, -W * 0.3, b_.TailStartY());
    cairo_set_line_width(cr_, W * 0.28);
    cairo_set_source_rgba(cr_, 1, 1, 1, 0.3);
    cairo_stroke(cr_);
    cairo_restore(cr_);
    cairo_append_path(cr_, path);
    OutlineOf(cr_, d_.body, Outline() + 0.4);
    cairo_path_destroy(path);
  }

  // Paints the scheme on the fuselage and leaves trimming to the caller's clip. Called without
  // that clip, most of these shapes would spill onto the background.
  void Livery() {
    double W = b_.W(), L = b_.L();
    switch (d_.paint) {
      case Paint::Racing:
        cairo_rectangle(cr_, -W * 0.32, -L, W * 0.26, 2 * L);
        cairo_rectangle(cr_, W * 0.06, -L, W * 0.26, 2 * L);
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        break;
      case Paint::Cheat:
        // Begins at the tail section and runs beyond the tail, so the stripe shows on the tapering
        // rear alone.
        cairo_rectangle(cr_, -W * 0.12, b_.TailStartY(), W * 0.24, L);
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        break;
      case Paint::Belly:
        cairo_rectangle(cr_, -W, b_.TailY() - L * 0.1, 2 * W, L);
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        break;
      case Paint::Swoosh:
        cairo_move_to(cr_, -W * 1.2, b_.TailStartY() + L * 0.06);
        cairo_curve_to(cr_, -W * 0.4, b_.TailStartY() - L * 0.04, W * 0.4, b_.TailStartY() - L * 0.04, W * 1.2,
                       b_.TailStartY() + L * 0.06);
        cairo_line_to(cr_, W * 1.2, L);
        cairo_line_to(cr_, -W * 1.2, L);
        cairo_close_path(cr_);
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        break;
      case Paint::Checker: {
        double s = W * 0.5;
        for (int i = 0; i < 5; ++i)
          for (int j = -3; j < 3; ++j) {
            // The remainder can be -1 for negative j, so the test is against 0 and not 1. Squares
            // are half of W wide: columns -2 to 1 cover the body, and column -3 falls outside the
            // clip.
            if ((i + j) % 2 == 0) continue;
            cairo_rectangle(cr_, j * s, b_.NoseY() + i * s, s, s);
          }
        SetColor(cr_, Hex(0xffffff));
        cairo_fill(cr_);
        cairo_rectangle(cr_, -W * 0.14, b_.NoseY() + 5 * s, W * 0.28, L);
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        break;
      }
      case Paint::Sunburst:
        // Five rays fan out from the nose tip. The outer two aim at 1.8 W, outside the body at the
        // tail, so they leave its sides on the way.
        for (int i = -2; i <= 2; ++i) {
          cairo_move_to(cr_, 0, b_.NoseY());
          cairo_line_to(cr_, i * W * 0.9 - W * 0.18, b_.TailY());
          cairo_line_to(cr_, i * W * 0.9 + W * 0.18, b_.TailY());
          cairo_close_path(cr_);
        }
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        break;
      case Paint::Flame: {
        double y0 = b_.NoseY() + L * 0.1;
        // The first pass is the large flame in trim, the second a smaller one in trim2 on top.
        // With L = 200 the large one has tongues of 82.5, 110 and 82.5, with notches at 49.5.
        for (int k = 0; k < 2; ++k) {
          double len = k ? L * 0.35 : L * 0.55, w = k ? W * 0.6 : W * 1.1;
          cairo_move_to(cr_, -w, y0);
          for (int i = 0; i < 3; ++i) {
            double x = -w + 2 * w * (i + 0.5) / 3;
            cairo_line_to(cr_, x, y0 + len * (i == 1 ? 1.0 : 0.75));
            cairo_line_to(cr_, -w + 2 * w * (i + 1) / 3, y0 + len * 0.45);
          }
          cairo_line_to(cr_, w, b_.NoseY());
          cairo_line_to(cr_, -w, b_.NoseY());
          cairo_close_path(cr_);
          SetColor(cr_, k ? d_.trim2 : d_.trim);
          cairo_fill(cr_);
        }
        break;
      }
      case Paint::Lightning: {
        double y0 = b_.NoseStartY(), len = L * 0.6, w = W * 0.35;
        cairo_move_to(cr_, -w, y0);
        cairo_line_to(cr_, w, y0);
        cairo_line_to(cr_, w * 0.2, y0 + len * 0.4);
        cairo_line_to(cr_, w * 1.2, y0 + len * 0.4);
        cairo_line_to(cr_, -w * 0.4, y0 + len);
        cairo_line_to(cr_, 0, y0 + len * 0.55);
        cairo_line_to(cr_, -w * 1.1, y0 + len * 0.55);
        cairo_close_path(cr_);
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        break;
      }
      case Paint::Neon:
        for (double x : {-W * 0.55, W * 0.55}) {
          cairo_move_to(cr_, x, b_.NoseStartY());
          cairo_line_to(cr_, x, b_.TailY());
          cairo_set_line_width(cr_, 6);
          SetColor(cr_, WithAlpha(d_.trim, 0.3));
          cairo_stroke_preserve(cr_);
          cairo_set_line_width(cr_, 2);
          SetColor(cr_, Lighten(d_.trim, 0.3));
          cairo_stroke(cr_);
        }
        break;
      case Paint::Stars:
        cairo_rectangle(cr_, -W * 0.12, b_.NoseStartY(), W * 0.24, L);
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        break;
      case Paint::Plain:
        break;
    }
  }

  // Expects the caller to have left a closed path. It clears the path after the fill before adding
  // the copy back, so the outline isn't doubled. y0 and y1 set the gradient's range.
  void GlassShape(double y0, double y1) {
    cairo_path_t* path = cairo_copy_path(cr_);
    FillVertical(cr_, Lighten(d_.glass, 0.45), Darken(d_.glass, 0.12), y0, y1);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    OutlineOf(cr_, d_.glass, 1.8);
    cairo_path_destroy(path);
  }

  void Cockpit() {
    double W = b_.W(), L = b_.L();
    switch (d_.cockpit) {
      case CockpitKind::Bubble:
      case CockpitKind::Visor: {
        bool visor = d_.cockpit == CockpitKind::Visor;
        double y1 = visor ? b_.NoseStartY() + L * 0.04 : b_.NoseStartY() + L * 0.14;
        // With length 200 and noseLen 0.25 the nose section ends at y = -50. A visor starts at
        // -82.5, and a bubble at -58, or at -46 behind a Prop nose.
        double y0 = visor ? b_.NoseY() + L * d_.noseLen * 0.35 : b_.NoseStartY() - (d_.nose == NoseKind::Prop ? -4 : L * 0.04);
        // w places the curve's control points and isn't the real half width: the canopy bulges to
        // about 0.79 w.
        double w = std::min(b_.HalfWidth(y0 + (y1 - y0) * 0.4), W) * (visor ? 0.75 : 0.62);
        cairo_move_to(cr_, 0, y0);
        cairo_curve_to(cr_, w * 1.1, y0 + (y1 - y0) * 0.12, w, y1, 0, y1);
        cairo_curve_to(cr_, -w, y1, -w * 1.1, y0 + (y1 - y0) * 0.12, 0, y0);
        cairo_close_path(cr_);
        GlassShape(y0, y1);
        cairo_move_to(cr_, -w * 0.35, y0 + (y1 - y0) * 0.25);
        cairo_line_to(cr_, -w * 0.4, y0 + (y1 - y0) * 0.6);
        cairo_set_line_width(cr_, 2.2);
        cairo_set_source_rgba(cr_, 1, 1, 1, 0.75);
        cairo_stroke(cr_);
        break;
      }
      case CockpitKind::Windscreen: {
        double nl = L * d_.noseLen;
        // The depth is a quarter of the nose length but at least 7, so a short nose still shows
        // glass: 50 gives 12.5 and 20 gives 7. Both widths come from HalfWidth, so the glass
        // follows the taper.
        double y0 = b_.NoseY() + nl * 0.42, y1 = y0 + std::max(7.0, nl * 0.25);
        double w0 = b_.HalfWidth(y0) * 0.72, w1 = b_.HalfWidth(y1) * 0.8;
        cairo_move_to(cr_, -w0, y0 + 2);
        cairo_curve_to(cr_, -w0 * 0.4, y0 - 1.5, w0 * 0.4, y0 - 1.5, w0, y0 + 2);
        cairo_line_to(cr_, w1, y1);
        cairo_curve_to(cr_, w1 * 0.4, y1 - 3, -w1 * 0.4, y1 - 3, -w1, y1);
        cairo_close_path(cr_);
        GlassShape(y0, y1);
        break;
      }
      case CockpitKind::Cabin: {
        double y0 = b_.NoseStartY() + 1, y1 = y0 + 12;
        double w = W * 0.7;
        RoundedRect(cr_, -w, y0, 2 * w, y1 - y0, 4);
        GlassShape(y0, y1);
        break;
      }
    }
  }

  void Fins() {
    if (d_.tail == TailKind::None) return;
    Color c = FinColor(d_);
    double y1 = b_.TailY() - 1;
    // The 26 floor keeps fins visible on short planes. With length 100 and finHeight 1 the result
    // is 26 + 6 = 32.
    double len = std::max(26.0, b_.L() * 0.2) + d_.finHeight * 6;
    auto fin = [&](double x) {
      double y0 = y1 - len;
      cairo_move_to(cr_, x, y0);
      // Control points 4 units out give a sliver about 6 wide, because the curve covers three
      // quarters of that distance on either side.
      cairo_curve_to(cr_, x + 4, y0 + len * 0.4, x + 4, y1, x, y1);
      cairo_curve_to(cr_, x - 4, y1, x - 4, y0 + len * 0.4, x, y0);
      cairo_close_path(cr_);
      ToonH(cr_, c, x - 4, x + 4, 2);
    };
    switch (d_.tail) {
      case TailKind::Twin: {
        // Twin fins stay at least 7 from the centre, so they don't merge on a narrow body. Triple
        // fins stand 3 units in from the stabiliser tips.
        double x = std::max(b_.W() * 0.6, 7.0);
        fin(-x);
        fin(x);
        break;
      }
      case TailKind::Triple:
        fin(0);
        fin(-d_.stabSpan + 3);
        fin(d_.stabSpan - 3);
        break;
      default:
        fin(0);
    }
  }

  // Draws the spinner as a rounded cone half as wide as the body, then the propeller disc over it.
  // It depends on the engine kind, not on the nose shape.
  void NoseProp() {
    double y = b_.NoseY(), r = b_.W() * 0.5;
    cairo_move_to(cr_, -r, y + 1);
    cairo_curve_to(cr_, -r * 0.8, y - r * 1.2, r * 0.8, y - r * 1.2, r, y + 1);
    cairo_close_path(cr_);
    Toon(cr_, d_.trim, y - r, y, 2);
    PropDisc(cr_, 0, y - r * 0.6, d_.height * 0.82 * d_.engineSize, 3.5);
  }

  void Sparkles() {
    // The first two numbers are fractions of the body length, used for x as well as y, and the
    // third is a size that doesn't grow with the plane. With length 200 the first sparkle is at
    // (-84, -60).
    const double pts[][3] = {{-0.42, -0.3, 5}, {0.45, -0.1, 4}, {-0.2, 0.42, 3.5}, {0.3, 0.4, 4}, {0.1, -0.48, 3}};
    for (const auto& p : pts) Sparkle(cr_, p[0] * b_.L(), p[1] * b_.L(), p[2] * 1.2, d_.trim2);
  }

  cairo_t* cr_;
  const PlaneDesign& d_;
  TopBody b_;
  // Both are zero until Draw sets them, and they stay fixed for the rest of that run.
  double leY_ = 0, rootX_ = 0;
  bool mirrored_ = false;
};

}  // namespace

SurfacePtr DrawPlaneTop(const PlaneDesign& d) {
  Canvas canvas(kTopPlaneSize, kTopPlaneSize);
  cairo_t* cr = canvas.cr();
  // One common factor keeps the sizes of the levels in proportion; very wide craft are fitted.
  double extent = std::max(d.length + 40, 2 * (d.span + 10));
  double s = d.scale * std::min(0.8, 192.0 / extent);
  // The shift is in canvas units because it comes before the scaling, so multiplying by s makes it
  // 4 design units upwards at any scale.
  cairo_translate(cr, kTopPlaneSize / 2.0, kTopPlaneSize / 2.0 - 4 * s);
  cairo_scale(cr, s, s);
  TopDrawer(cr, d).Draw();
  return canvas.Take();
}

}  // namespace art
