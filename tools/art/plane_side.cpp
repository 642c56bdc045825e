// Side view of a plane: nose to the right, standing on its wheels, seen from slightly above so
// that the near wing shows its surface.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/plane_art.h"

namespace art {
namespace {

// A point in the aircraft's own frame: origin at the fuselage centre, x towards the nose, y down,
// so heights above the centre line are negative.
struct Pt {
  double x, y;
};

// Answers where the fuselage outline lies, so that wings, gear, glass and fins can attach to it
// without knowing the nose or tail formulas. It keeps a reference to the design, which must
// outlive it. Note that H is half the fuselage height while L is the full length.
class SideBody {
 public:
  explicit SideBody(const PlaneDesign& d) : d_(d), L_(d.length), H_(d.height / 2) {}

  double L() const { return L_; }
  double H() const { return H_; }
  double TailX() const { return -L_ / 2; }
  double NoseX() const { return L_ / 2; }
  // Where the nose taper begins: a length of 160 and noseLen of 0.14 give 80 - 22.4 = 57.6.
  double NoseStartX() const { return L_ / 2 - d_.noseLen * L_; }
  double TailStartX() const { return -L_ / 2 + d_.tailLen * L_; }
  double HumpH() const { return d_.hump * d_.height; }

  // The tail end doesn't close to a point. The gap between the two ends is H * (1.1 - 0.7 *
  // tailRise), at least 0.4 H for a rise in 0..1, which leaves room for a nozzle. With H 21 and a
  // rise of 0.7 the ends lie at -17.0 and -4.2, both above the centre line.
  double UpperEnd() const { return -H_ * (0.6 + 0.3 * d_.tailRise); }
  double LowerEnd() const { return H_ * (0.5 - 1.0 * d_.tailRise); }
  // Positive values lie below the centre line, so these noses droop a little; Round closes on the
  // centre line itself.
  double NoseTipY() const {
    switch (d_.nose) {
      case NoseKind::Airliner: return H_ * 0.2;
      case NoseKind::Pointed: return H_ * 0.12;
      case NoseKind::Needle: return H_ * 0.18;
      default: return 0;
    }
  }

  // Upper and lower outline at x.
  double Upper(double x) const { return Edge(x, true); }
  double Lower(double x) const { return Edge(x, false); }

  // Samples the upper edge from tail to nose and the lower edge back again, 141 points each, and
  // leaves the closed outline as the current path for the caller to paint.
  void Path(cairo_t* cr) const {
    const int n = 140;
    cairo_new_sub_path(cr);
    for (int i = 0; i <= n; ++i) {
      double x = TailX() + L_ * i / n;
      cairo_line_to(cr, x, Upper(x));
    }
    if (d_.nose == NoseKind::Prop) cairo_line_to(cr, NoseX(), Lower(NoseX()));
    for (int i = n; i >= 0; --i) {
      double x = TailX() + L_ * i / n;
      cairo_line_to(cr, x, Lower(x));
    }
    cairo_close_path(cr);
  }

 private:
  // Height of one edge at x. Outside the nose and tail it is the plain top or bottom; x beyond
  // either end is clamped and gets the end value. A nose or tail length of zero never reaches the
  // divisions below, because t stays within 0..1.
  double Edge(double x, bool upper) const {
    double t = (x - TailX()) / L_;
    t = std::clamp(t, 0.0, 1.0);
    // Smooth step from 42% to 62% of the length, so the upper deck rises without a kink: at 52%
    // half of the hump is reached, and from 62% forward all of it.
    double humpT = std::clamp((t - 0.42) / 0.2, 0.0, 1.0);
    double hump = HumpH() * humpT * humpT * (3 - 2 * humpT);
    double top = -H_ - hump, bottom = H_;
    double base = upper ? top : bottom;
    if (t > 1 - d_.noseLen) {
      double u = std::min(1.0, (t - (1 - d_.noseLen)) / d_.noseLen);
      double tip = NoseTipY();
      switch (d_.nose) {
        // The Prop nose stays open at the front, narrowing to 60% of the height above and 66%
        // below, so that the spinner has a face to sit on.
        case NoseKind::Prop: {
          double k = upper ? 0.4 : 0.34;
          return base * (1 - k * u * u);
        }
        // An ellipse-like curve that turns steeply into the tip and looks blunt. The larger
        // exponent below keeps the underside full for longer. The max keeps rounding from handing
        // sqrt a negative number.
        case NoseKind::Round:
          return tip + (base - tip) * std::sqrt(std::max(0.0, 1 - std::pow(u, upper ? 2.0 : 2.4)));
        case NoseKind::Airliner:
          return tip + (base - tip) * std::sqrt(std::max(0.0, 1 - std::pow(u, upper ? 1.8 : 3.0)));
        // The cosine runs into the tip at a slant instead of turning round it, which makes the
        // nose sharp; a power above 1, as on top of Needle, slims it further.
        case NoseKind::Pointed:
          return tip + (base - tip) * std::pow(std::max(0.0, std::cos(u * M_PI / 2)), upper ? 0.9 : 0.7);
        case NoseKind::Needle:
          return tip + (base - tip) * std::pow(std::max(0.0, std::cos(u * M_PI / 2)), upper ? 1.3 : 0.8);
      }
    }
    // Here u runs from 0 at the tail end to 1 where the taper begins. Both easing curves are flat
    // at 1, so the taper joins the straight fuselage without a corner.
    if (t < d_.tailLen) {
      double u = t / d_.tailLen;
      double f = 1 - (1 - u) * (1 - u);
      double end = upper ? UpperEnd() : LowerEnd();
      if (upper) f = std::sin(u * M_PI / 2);
      return end + (base - end) * f;
    }
    return base;
  }

  const PlaneDesign& d_;
  double L_, H_;
};

// Pale trim would hardly show as a fin, so the fin falls back to the body colour.
Color FinColor(const PlaneDesign& d) { return IsPale(d.trim) ? d.body : d.trim; }

// Only sets the path; the caller paints it. The count passed on is in points, half the number of
// doubles.
void Polygon(cairo_t* cr, const std::vector<Pt>& pts, double r) {
  std::vector<double> xy;
  for (const Pt& p : pts) {
    xy.push_back(p.x);
    xy.push_back(p.y);
  }
  RoundedPolygon(cr, xy.data(), static_cast<int>(pts.size()), r);
}

// A wing-like slab: root chord at (rootLE.x .. rootLE.x - chord), tip displaced by (dx, dy).
void Slab(cairo_t* cr, Pt rootLE, double rootChord, double tipChord, double dx, double dy, Color c, double outline,
          double radius = 4) {
  // Goes round from root leading edge to tip leading edge, tip trailing edge and root trailing
  // edge. A positive dx moves the tip towards the tail and a negative dy lifts it. Level 1's near
  // wing runs (32, 9.9), (30.2, 21.4), (6.2, 21.4), (2, 9.9).
  std::vector<Pt> pts = {rootLE, {rootLE.x - dx, rootLE.y + dy}, {rootLE.x - dx - tipChord, rootLE.y + dy},
                         {rootLE.x - rootChord, rootLE.y}};
  Polygon(cr, pts, radius);
  // dy may have either sign, so the shading range is sorted to run from top to bottom.
  double y0 = std::min(rootLE.y, rootLE.y + dy) - 2, y1 = std::max(rootLE.y, rootLE.y + dy) + 2;
  // Kept because the same outline is needed again after painting, as the clip that holds the
  // highlight inside the wing. A copied path belongs to the caller and has to be destroyed below.
  cairo_path_t* path = cairo_copy_path(cr);
  Toon(cr, c, y0, y1, outline);
  // Light leading edge.
  cairo_append_path(cr, path);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_move_to(cr, rootLE.x - 1, rootLE.y + 1.5);
  cairo_line_to(cr, rootLE.x - dx - 1, rootLE.y + dy + 1.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_path_destroy(path);
}

void Capsule(cairo_t* cr, double x0, double x1, double cy, double h) {
  RoundedRect(cr, x0, cy - h / 2, x1 - x0, h, h / 2);
}

// Paints one aircraft around the origin. The context and the design are borrowed, and the five
// wing numbers at the end are shared by most of the steps.
class SideDrawer {
 public:
  SideDrawer(cairo_t* cr, const PlaneDesign& d) : cr_(cr), d_(d), b_(d) {}

  // Paints from far to near, so each step may cover the one before. WingGeometry has to come
  // first, because the wings, gear, windows and engines read what it stores. Fins, gear and the
  // centre tail engine come before the body, which hides where they are attached; glass, near wing
  // and near engines come after it.
  void Draw() {
    WingGeometry();
    if (d_.glow) HoverGlow();
    // The halo is split in two: this half goes behind everything and the other is drawn near the
    // end, so the ring seems to pass around the fuselage.
    if (d_.halo) HaloRing(true);
    FarWing();
    Exhaust();
    Fins();
    FarStab();
    if (d_.floats) Floats();
    Gear();
    if (d_.engine == EngineKind::TriFan) TailEngine();
    Body();
    Cockpit();
    Windows();
    if (d_.engine == EngineKind::RearFan) RearFans();
    NearStab();
    NearWing();
    WingEngines();
    if (d_.engine == EngineKind::NoseProp) NoseProp();
    if (d_.engine == EngineKind::Jet) Intake();
    if (d_.halo) HaloRing(false);
    if (d_.sparkles) Sparkles();
  }

 private:
  void WingGeometry() {
    double H = b_.H();
    // wingAt counts back from the nose, so a larger value moves the wing towards the tail.
    leX_ = b_.NoseX() - d_.wingAt * b_.L();
    rootY_ = d_.wingPos == WingPos::Low ? H * 0.55 : d_.wingPos == WingPos::Mid ? H * 0.05 : -H * 0.92;
    if (d_.biplane) rootY_ = H * 0.55;
    // Seen from slightly above, the near tip drops and the far tip rises, each by a share of the
    // span. With a span of 92 and a low wing that is 12.9 down and 8.3 up.
    nearDy_ = d_.span * (d_.wingShape == WingShape::Wing ? 0.3 : (d_.wingPos == WingPos::High && !d_.biplane) ? 0.05 : 0.14);
    farDy_ = d_.wingPos == WingPos::High ? -d_.span * 0.03 : -d_.span * 0.09;
    sweepX_ = d_.sweep * 0.9;
  }

  double Outline() const { return 2.6; }

  void HoverGlow() {
    cairo_save(cr_);
    cairo_translate(cr_, 0, b_.H() + 16);
    // Squashes a round glow into a flat pool of light under the aircraft. The move comes first, so
    // the 16 units of clearance aren't squashed with it.
    cairo_scale(cr_, 1, 0.22);
    Glow(cr_, 0, 0, b_.L() * 0.42, WithAlpha(d_.glowColor, 0.55));
    cairo_restore(cr_);
  }

  void HaloRing(bool back) {
    double cx = -b_.L() * 0.04, rx = 9, ry = b_.H() * 1.9;
    cairo_save(cr_);
    // The clip keeps the upper half of the ring for the back pass and the lower half for the front
    // pass. They meet at y 0 and must use the same ellipse, or the ring would break there.
    cairo_rectangle(cr_, -200, back ? -200 : 0, 400, 200);
    cairo_clip(cr_);
    Ellipse(cr_, cx, 0, rx, ry);
    cairo_set_line_width(cr_, 9);
    SetColor(cr_, WithAlpha(d_.glowColor, 0.3));
    // Keeps the path, so the narrow bright line runs exactly along the wide faint one.
    cairo_stroke_preserve(cr_);
    cairo_set_line_width(cr_, 3.5);
    SetColor(cr_, WithAlpha(Lighten(d_.glowColor, 0.5), back ? 0.65 : 0.95));
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }

  void FarWing() {
    // Darker colour and less sweep than the near wing, to set it back in depth.
    Color c = Darken(d_.wing, 0.25);
    if (d_.wingShape == WingShape::Wing) {
      Slab(cr_, {leX_ + 6, rootY_ - 2}, d_.rootChord * 0.9, d_.tipChord, sweepX_ * 0.8, farDy_ * 1.2, c, Outline());
      return;
    }
    Slab(cr_, {leX_, rootY_}, d_.rootChord, d_.tipChord, sweepX_ * 0.8, farDy_, c, Outline());
    if (d_.biplane) {
      Slab(cr_, {leX_ + 6, TopWingY()}, d_.rootChord, d_.tipChord, sweepX_ * 0.8, farDy_, c, Outline());
    }
    if (d_.canards) {
      double x = b_.NoseStartX() + 2;
      Slab(cr_, {x, b_.H() * 0.05}, 20, 8, 10, farDy_ * 0.3, c, Outline(), 3);
    }
  }

  double TopWingY() const { return -b_.H() - 13; }

  // Midway between the two tail ends and one unit inside, so that nozzle and plume follow the tail
  // when its rise changes.
  Pt Nozzle() const { return {b_.TailX() + 1, (b_.UpperEnd() + b_.LowerEnd()) / 2}; }

  void Exhaust() {
    Pt n = Nozzle();
    // Half the open height of the tail. A plain FastJet has ends at -10.3 and 5.6, so r is about
    // 8.
    double r = (b_.LowerEnd() - b_.UpperEnd()) / 2;
    Color hot = d_.glow ? d_.glowColor : Hex(0xffa62b);
    if (d_.engine == EngineKind::Rocket) {
      // Bell nozzle and a strong plume.
      if (d_.flame) Flame(cr_, n.x - 9, n.y, 54, r * 1.2 + 3, hot, true);
      // The bell comes after the plume and covers its root.
      cairo_move_to(cr_, n.x + 4, n.y - r * 0.7);
      cairo_line_to(cr_, n.x - 10, n.y - r * 1.15);
      cairo_line_to(cr_, n.x - 10, n.y + r * 1.15);
      cairo_line_to(cr_, n.x + 4, n.y + r * 0.7);
      cairo_close_path(cr_);
      Toon(cr_, Hex(0x8d99ae), n.y - r, n.y + r, Outline());
      // A rocket is complete here; without the return, flame would add the jet nozzle below on top
      // of the bell.
      return;
    }
    // A Jet has its nozzle even without a plume, and flame brings a nozzle along for the remaining
    // engine kinds.
    if (d_.engine == EngineKind::Jet || d_.flame) {
      if (d_.flame) Flame(cr_, n.x - 4, n.y, 40, r * 0.9 + 2, hot, true);
      Capsule(cr_, n.x - 6, n.x + 12, n.y, r * 1.5);
      Toon(cr_, Hex(0x6c757d), n.y - r, n.y + r, Outline());
    }
    if (d_.engine == EngineKind::Ion) {
      // Grander craft carry more thrusters, and the top ones trail every livery colour.
      int count = d_.level >= 38 ? 3 : d_.level >= 35 ? 2 : 1;
      // One colour per possible thruster. The plume loop indexes this with i, so a higher count
      // needs more entries.
      Color colors[3] = {d_.glowColor, d_.trim2, d_.trim};
      Glow(cr_, n.x - 6, n.y, r * 3.4, WithAlpha(d_.glowColor, 0.8));
      for (int i = 0; i < count; ++i) {
        // Centres the stack on the nozzle: three thrusters sit at -0.8 r, 0 and 0.8 r, two at -0.4
        // r and 0.4 r.
        double y = n.y + (i - (count - 1) / 2.0) * r * 0.8;
        double rr = count == 1 ? r * 0.9 : r * 0.5;
        Color c = d_.level >= 39 ? colors[i] : d_.glowColor;
        // The middle plume is longest: three thrusters give 40, 50 and 40, two give 45 each.
        Flame(cr_, n.x - 2, y, 50 - std::abs(i - (count - 1) / 2.0) * 10, rr, c, true);
      }
      // A second loop, so that no plume covers a neighbour's nozzle.
      for (int i = 0; i < count; ++i) {
        double y = n.y + (i - (count - 1) / 2.0) * r * 0.8;
        double rr = count == 1 ? r * 0.95 : r * 0.42;
        RoundedRect(cr_, n.x - 4, y - rr, 10, 2 * rr, 3);
        Toon(cr_, Hex(0x8d99ae), y - rr, y + rr, 2);
        Ellipse(cr_, n.x - 3, y, 2.5, rr * 0.8);
        SetColor(cr_, Lighten(d_.glowColor, 0.7));
        cairo_fill(cr_);
      }
    }
  }

  // Corners come back as rear foot, front foot, top front and top rear. Callers pick s[0] and s[2]
  // by index for the fin's height range and the T-tail, so the order matters. The shift moves the
  // fin forward and the scale changes only its height.
  std::vector<Pt> FinShape(double forwardShift, double scaleH) const {
    double H = b_.H();
    double finH = d_.finHeight * d_.height * scaleH;
    bool fast = d_.finSweep > 0.6;
    // Short fuselages still get a fin at least 28 long at the foot.
    double base = std::max(28.0, b_.L() * (fast ? 0.24 : d_.tail == TailKind::TTail ? 0.2 : 0.17));
    double rearX = b_.TailX() + 2 + forwardShift;
    double frontX = rearX + base;
    double topY = b_.UpperEnd() - finH;
    double topChord = base * (fast ? 0.34 : 0.5);
    // The leading edge leans back with the sweep; the trailing edge stays close to upright.
    double topRear = std::max(rearX - finH * 0.18, frontX - finH * d_.finSweep - topChord);
    // The trailing edge may overhang the foot by 0.18 of the fin's height at most. Level 14 stays
    // within that: foot from -108 to -55.2, height 44.1, top from about -106.2 to -88.3.
    double topFront = topRear + topChord;
    // The front foot lies well inside the fuselage, which is painted later and hides it.
    double baseY = -H * 0.6;
    return {{rearX, b_.UpperEnd() + 2}, {frontX, baseY}, {topFront, topY}, {topRear, topY}};
  }

  void Fins() {
    // Both conditions are needed: a delta without a tailplane still gets its fin.
    if (d_.tail == TailKind::None && d_.wingShape == WingShape::Wing) return;
    Color c = FinColor(d_);
    auto fin = [&](double shift, double scaleH, Color col) {
      std::vector<Pt> s = FinShape(shift, scaleH);
      Polygon(cr_, s, d_.tail == TailKind::Triple ? 9 : 5);
      // Saved for the clip below, which trims the logo or the stripe to the fin.
      cairo_path_t* path = cairo_copy_path(cr_);
      Toon(cr_, col, s[2].y, s[0].y, Outline());
      // Tail logo: a ring with a star, in the second livery colour.
      if (d_.level >= 9 && d_.level <= 28 && d_.tail != TailKind::Twin && scaleH > 0.9) {
        // Levels 9 to 28 get this ring unless they have twin fins. The height test leaves out only
        // the 0.85 fin of the triple tail. The centre is the mean of the corners, a little below
        // mid-height.
        double cx = (s[0].x + s[1].x + s[2].x + s[3].x) / 4 - 1, cy = s[2].y * 0.45 + s[0].y * 0.55;
        // Tied to the fin's height and capped at 9, so that low fins get a smaller ring: 44.1 high
        // gives 8.8.
        double r = std::min(9.0, d_.finHeight * d_.height * 0.2);
        cairo_append_path(cr_, path);
        cairo_save(cr_);
        cairo_clip(cr_);
        cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
        SetColor(cr_, d_.trim2);
        cairo_fill(cr_);
        Star(cr_, cx, cy, r * 0.72, r * 0.3, 5, 0);
        // A white star would vanish on a pale ring, so it switches to the trim colour.
        SetColor(cr_, IsPale(d_.trim2) ? d_.trim : Hex(0xffffff));
        cairo_fill(cr_);
        cairo_restore(cr_);
      } else if (scaleH > 0.9) {
        // A stripe across the fin.
        cairo_append_path(cr_, path);
        cairo_save(cr_);
        cairo_clip(cr_);
        double y = s[2].y * 0.6 + s[0].y * 0.4;
        cairo_rectangle(cr_, -300, y, 600, 5);
        SetColor(cr_, WithAlpha(d_.trim2, 0.95));
        cairo_fill(cr_);
        cairo_restore(cr_);
      }
      cairo_path_destroy(path);
    };
    switch (d_.tail) {
      case TailKind::Twin:
        // The far fin goes first, darker, a little lower and shifted forward, so that it shows
        // past the near one.
        fin(9, 0.92, Darken(c, 0.22));
        fin(0, 1, c);
        break;
      case TailKind::Triple:
        fin(7, 0.85, Darken(c, 0.22));
        fin(2, 0.92, Darken(c, 0.1));
        fin(-3, 1, c);
        break;
      default:
        fin(0, 1, c);
    }
  }

  // Where both halves of the tailplane attach. For a T-tail this is the top of the fin, taken from
  // the same FinShape call that draws it, so the two can't drift apart. Otherwise it is 17% of the
  // length ahead of the tail end.
  Pt StabRoot() const {
    if (d_.tail == TailKind::TTail) {
      std::vector<Pt> s = FinShape(0, 1);
      return {s[2].x + 6, s[2].y + 2};
    }
    return {b_.TailX() + b_.L() * 0.17, (b_.UpperEnd() + b_.LowerEnd()) / 2 + 1};
  }

  void FarStab() {
    if (d_.stabSpan <= 0 || d_.tail == TailKind::None) return;
    Pt r = StabRoot();
    Slab(cr_, r, 24, 11, 11, -d_.stabSpan * 0.12, Darken(d_.wing, 0.25), Outline(), 3);
  }

  void NearStab() {
    if (d_.stabSpan <= 0 || d_.tail == TailKind::None) return;
    Pt r = StabRoot();
    // On a T-tail the near half takes the fin's colour, so that the two read as one piece.
    Slab(cr_, r, 25, 11, 12, d_.stabSpan * 0.2, d_.tail == TailKind::TTail ? FinColor(d_) : d_.wing, Outline(), 3);
  }

  // The line the wheels stand on, shared by all legs. DrawPlaneSide reserves 24 or 18 below the
  // fuselage for legs of 22, 16 or 13, so longer legs need more room there too.
  double GroundY() const {
    double len = d_.bigWheels ? 22 : (d_.level <= 8 ? 16 : 13);
    return b_.H() + len;
  }

  void Wheel(double x, double r) {
    double g = GroundY();
    // The centre lies one radius above the ground, so wheels of different sizes touch the same
    // line.
    cairo_arc(cr_, x, g - r, r, 0, 2 * M_PI);
    Toon(cr_, Hex(0x3d3b4f), g - 2 * r, g, 2);
    cairo_arc(cr_, x, g - r, r * 0.45, 0, 2 * M_PI);
    SetColor(cr_, Hex(0xd9dde8));
    cairo_fill(cr_);
  }

  void Strut(double x0, double y0, double x1, double y1, double w = 3.5) {
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    // Two strokes along one path, the lower one 2 wider, leave a dark edge of 1 on each side.
    cairo_set_line_width(cr_, w + 2);
    SetColor(cr_, Hex(0x4a4e69));
    cairo_stroke_preserve(cr_);
    cairo_set_line_width(cr_, w);
    SetColor(cr_, Hex(0xadb5c7));
    cairo_stroke(cr_);
  }

  void Gear() {
    if (!d_.gear) return;
    double g = GroundY();
    double r = d_.bigWheels ? 11 : (d_.level <= 8 ? 7 : 6);
    // Normally the main leg stands 45% back along the wing root, or 60% on a delta, whose root is
    // much longer. With a tail wheel it goes ahead of the wing instead, and this last choice wins.
    double mainX = leX_ - d_.rootChord * 0.45;
    if (d_.wingShape == WingShape::Delta) mainX = leX_ - d_.rootChord * 0.6;
    if (d_.tailWheel) mainX = leX_ + 4;
    // Starts 3 inside the lower outline; the body painted later covers the joint.
    Strut(mainX + (d_.tailWheel ? 4 : 0), b_.Lower(mainX) - 3, mainX, g - r);
    // Levels 13 to 22 have two wheels per leg. With r 6 the centres are 13.2 apart, which leaves a
    // gap of 1.2.
    if (d_.level > 12 && d_.level <= 22) {
      Wheel(mainX - r * 1.1, r);
      Wheel(mainX + r * 1.1, r);
    } else {
      Wheel(mainX, r);
    }
    if (d_.tailWheel) {
      double x = b_.TailX() + b_.L() * 0.08;
      Strut(x + 4, b_.Lower(x + 4) - 2, x, g - 4, 2.5);
      Wheel(x, 4);
    } else {
      double x = b_.NoseStartX() - b_.L() * 0.02;
      // A Prop nose has a short, deep taper, so the leg is placed from the nose tip rather than
      // from the start of the taper.
      if (d_.nose == NoseKind::Prop) x = b_.NoseX() - 14;
      Strut(x, b_.Lower(x) - 3, x, g - r * 0.8, 3);
      Wheel(x, r * 0.8);
    }
  }

  void Floats() {
    double H = b_.H(), y = H + 16, h = 11;
    double x0 = -b_.L() * 0.2, x1 = b_.L() * 0.36;
    // Struts first, so that the float covers their lower ends. Its keel reaches 21.5 below the
    // fuselage, within the 26 that DrawPlaneSide reserves.
    Strut(x0 + 22, H - 2, x0 + 18, y - 3);
    Strut(x1 - 30, H - 2, x1 - 26, y - 3);
    cairo_move_to(cr_, x0, y - h / 2);
    cairo_line_to(cr_, x1 - 10, y - h / 2);
    cairo_curve_to(cr_, x1, y - h / 2, x1 + 6, y - h, x1 + 8, y - h * 0.9);
    cairo_curve_to(cr_, x1 + 4, y + h / 2, x1 - 10, y + h / 2, x1 - 16, y + h / 2);
    cairo_line_to(cr_, x0 + 8, y + h / 2);
    cairo_curve_to(cr_, x0 + 2, y + h / 2, x0, y, x0, y - h / 2);
    cairo_close_path(cr_);
    Toon(cr_, d_.trim, y - h, y + h / 2, Outline());
    cairo_rectangle(cr_, x0 + 4, y - h / 2 + 2, x1 - x0 - 8, 2.5);
    SetColor(cr_, WithAlpha(Hex(0xffffff), 0.6));
    cairo_fill(cr_);
  }

  void Nacelle(double x0, double x1, double cy, double h, Color c) {
    Capsule(cr_, x0, x1, cy, h);
    Toon(cr_, c, cy - h / 2, cy + h / 2, Outline());
    Capsule(cr_, x0 + 3, x1 - 3, cy - h * 0.22, h * 0.22);
    SetColor(cr_, WithAlpha(Hex(0xffffff), 0.45));
    cairo_fill(cr_);
  }

  void FanEngine(double x, double cy, double len, double h) {
    // x is the intake lip.
    Color c = d_.engineColor;
    // The exhaust cone sticks out 7 behind the casing, which is drawn over its front.
    cairo_move_to(cr_, x - len, cy - h * 0.32);
    cairo_line_to(cr_, x - len - 7, cy);
    cairo_line_to(cr_, x - len, cy + h * 0.3);
    cairo_close_path(cr_);
    SetColor(cr_, Hex(0x8d99ae));
    cairo_fill(cr_);
    RoundedRect(cr_, x - len, cy - h / 2, len, h, h * 0.45);
    Toon(cr_, c, cy - h / 2, cy + h / 2, Outline());
    // Intake lip in the livery colour and the dark inlet.
    RoundedRect(cr_, x - 7, cy - h / 2, 7, h, 3.5);
    Toon(cr_, IsPale(d_.trim) ? Hex(0xb0b8c8) : d_.trim, cy - h / 2, cy + h / 2, Outline());
    Ellipse(cr_, x - 1.5, cy, 2.6, h * 0.36);
    SetColor(cr_, Hex(0x2b2d42));
    cairo_fill(cr_);
  }

  void WingEngines() {
    int n = d_.enginesPerSide;
    if (n <= 0) return;
    // A point on the near wing's leading edge, from 0 at the root to 1 at the tip. Level 14 at
    // 0.36 gives about (11.0, 16.2). Pods placed this way follow changes of sweep and wing height.
    auto at = [&](double f) { return Pt{leX_ - sweepX_ * f, rootY_ + nearDy_ * f}; };
    // Any count other than 1 gives two positions, so a third engine per side would need its own
    // entry.
    std::vector<double> fs = n == 1 ? std::vector<double>{0.36} : std::vector<double>{0.28, 0.62};
    double s = d_.engineSize;
    for (double f : fs) {
      Pt p = at(f);
      switch (d_.engine) {
        case EngineKind::WingProp: {
          // The nacelle hangs 0.4 h below a high wing and rides 0.15 h above the leading edge of a
          // low one.
          double h = 15 * s, len = 30 * s, cy = p.y - (d_.wingPos == WingPos::High ? -h * 0.4 : h * 0.15);
          Nacelle(p.x - len + 10, p.x + 12, cy, h, d_.wingPos == WingPos::High ? d_.engineColor : d_.body);
          cairo_arc(cr_, p.x + 13, cy, 4, 0, 2 * M_PI);
          Toon(cr_, d_.trim, cy - 4, cy + 4, 1.8);
          // Last, so that the see-through disc lies over spinner and nacelle.
          PropDisc(cr_, p.x + 14, cy, 3.5, 17 * s);
          break;
        }
        case EngineKind::Turboprop: {
          double h = 12 * s, len = 44 * s, cy = p.y + (d_.wingPos == WingPos::High ? h * 0.45 : -h * 0.1);
          Nacelle(p.x - len + 18, p.x + 12, cy, h, d_.engineColor);
          cairo_arc(cr_, p.x + 13, cy, 3.5, 0, 2 * M_PI);
          Toon(cr_, d_.trim, cy - 4, cy + 4, 1.8);
          PropDisc(cr_, p.x + 14, cy, 3.5, 19 * s);
          break;
        }
        case EngineKind::Fan:
        case EngineKind::TriFan: {
          double h = 15 * s, len = 30 * s;
          // Hangs the pod clear of the wing. The pylon below reaches down to the pod's centre
          // line, and the pod then covers its lower end.
          double cy = p.y + h * 0.62 + 2;
          cairo_rectangle(cr_, p.x - len * 0.7, p.y - 1, len * 0.45, cy - p.y);
          SetColor(cr_, Darken(d_.engineColor, 0.2));
          cairo_fill(cr_);
          FanEngine(p.x + len * 0.42, cy, len, h);
          break;
        }
        case EngineKind::Ion: {
          // Fixed dimensions: engineSize has no effect on these pods.
          double h = 12, len = 34, cy = p.y + 2;
          Glow(cr_, p.x - len - 2, cy, 16, WithAlpha(d_.glowColor, 0.7));
          Flame(cr_, p.x - len + 2, cy, 26, 5, d_.glowColor, true);
          Capsule(cr_, p.x - len, p.x + 6, cy, h);
          Toon(cr_, d_.trim2, cy - h / 2, cy + h / 2, Outline());
          Ellipse(cr_, p.x - len + 2, cy, 2.5, h * 0.35);
          SetColor(cr_, Lighten(d_.glowColor, 0.6));
          cairo_fill(cr_);
          cairo_rectangle(cr_, p.x - len + 8, cy - 1.2, len - 14, 2.4);
          SetColor(cr_, WithAlpha(Lighten(d_.glowColor, 0.5), 0.9));
          cairo_fill(cr_);
          break;
        }
        // The remaining kinds are drawn at the nose or the tail and have no wing pod.
        default:
          break;
      }
    }
  }

  void RearFans() {
    double H = b_.H();
    // The intake sits just ahead of where the tail taper begins and the pod runs back from there.
    // Its size is fixed, and only the near one is shown.
    double x = b_.TailStartX() + b_.L() * 0.06, len = 34, h = 15;
    double cy = -H * 0.55;
    cairo_rectangle(cr_, x - len * 0.8, cy, len * 0.5, H * 0.35);
    SetColor(cr_, Darken(d_.engineColor, 0.2));
    cairo_fill(cr_);
    FanEngine(x, cy, len, h);
  }

  void TailEngine() {
    // The centre engine of a tri-jet sits on the rear fuselage below the fin.
    double H = b_.H();
    double x0 = b_.TailX() + 6, x1 = b_.TailX() + b_.L() * 0.22;
    // Set so low that the fuselage, painted afterwards, covers the lower part and the engine looks
    // sunk into the back.
    double cy = b_.UpperEnd() - 3;
    RoundedRect(cr_, x0, cy - 9, x1 - x0, 18, 8);
    Toon(cr_, d_.engineColor, cy - 9, cy + 9, Outline());
    RoundedRect(cr_, x1 - 7, cy - 9, 7, 18, 3.5);
    Toon(cr_, IsPale(d_.trim) ? Hex(0xb0b8c8) : d_.trim, cy - 9, cy + 9, Outline());
    (void)H;
  }

  void Body() {
    double H = b_.H(), top = -H - b_.HumpH();
    b_.Path(cr_);
    // The outline serves three times: as the fill, as the clip for all markings, and as the final
    // line.
    cairo_path_t* path = cairo_copy_path(cr_);
    FillVertical(cr_, Lighten(d_.body, 0.35), Darken(d_.body, 0.06), top, H);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    // From here to the restore everything is cut to the fuselage, which is why the markings can
    // use oversized shapes.
    cairo_save(cr_);
    cairo_clip(cr_);
    Livery(top);
    if (d_.noseCap) {
      // Starts 55% of the nose length behind the tip and runs far past it. Drawn after the livery,
      // so it covers any stripes there.
      cairo_rectangle(cr_, b_.NoseX() - b_.L() * d_.noseLen * 0.55, -300, 300, 600);
      SetColor(cr_, d_.trim2);
      cairo_fill(cr_);
    }
    // Belly shade and the soft shine along the back.
    cairo_rectangle(cr_, -300, H * 0.25, 600, H);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, H * 0.25, 0, H);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.07, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.07, 0.2, 0.22);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
    Ellipse(cr_, b_.L() * 0.02, top + H * 0.42, b_.L() * 0.4, H * 0.22);
    cairo_set_source_rgba(cr_, 1, 1, 1, 0.38);
    cairo_fill(cr_);
    cairo_restore(cr_);
    // Stroked after the clip is lifted, otherwise the outer half of the line would be cut away.
    cairo_append_path(cr_, path);
    OutlineOf(cr_, d_.body, Outline() + 0.4);
    cairo_path_destroy(path);
  }

  // Spans far more than any fuselage and relies on the clip set in Body. Called outside it, this
  // would paint across the whole picture.
  void Band(double y0, double y1, Color c) {
    cairo_rectangle(cr_, -300, y0, 600, y1 - y0);
    SetColor(cr_, c);
    cairo_fill(cr_);
  }

  void Livery(double top) {
    double H = b_.H(), L = b_.L();
    switch (d_.paint) {
      case Paint::Plain:
        break;
      case Paint::Cheat:
        Band(H * 0.08, H * 0.3, d_.trim);
        Band(H * 0.36, H * 0.46, d_.trim2);
        break;
      case Paint::Belly:
        cairo_rectangle(cr_, -300, H * 0.2, 600, H);
        FillVertical(cr_, Lighten(d_.belly, 0.2), Darken(d_.belly, 0.08), H * 0.2, H);
        cairo_new_path(cr_);
        // Straddles the belly's upper edge at 0.2 H and so covers the seam.
        Band(H * 0.12, H * 0.24, d_.trim);
        break;
      case Paint::Swoosh: {
        // The curves start below the keel and end behind the tail, so the clip and not the shape
        // decides where the stripe stops.
        cairo_move_to(cr_, L * 0.3, H * 1.2);
        cairo_curve_to(cr_, 0, H * 0.9, -L * 0.25, H * 0.2, -L * 0.56, -H * 1.3);
        cairo_line_to(cr_, -L * 0.56, -H * 0.4);
        cairo_curve_to(cr_, -L * 0.2, H * 0.55, L * 0.05, H * 0.9, L * 0.3, H * 1.2);
        cairo_close_path(cr_);
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        cairo_move_to(cr_, L * 0.42, H * 1.2);
        cairo_curve_to(cr_, L * 0.1, H * 1.05, -L * 0.2, H * 0.75, -L * 0.56, -H * 0.2);
        cairo_set_line_width(cr_, H * 0.16);
        SetColor(cr_, d_.trim2);
        cairo_stroke(cr_);
        break;
      }
      case Paint::Checker: {
        double s = H * 0.5, x0 = b_.NoseStartX() - s * 2;
        for (int i = 0; i < 6; ++i)
          for (int j = -3; j < 3; ++j) {
            // Skips every other square. The test holds for negative sums too, as an odd one leaves
            // -1, which isn't zero.
            if ((i + j) % 2 == 0) continue;
            cairo_rectangle(cr_, x0 + i * s, j * s, s, s);
          }
        SetColor(cr_, Hex(0xffffff));
        cairo_fill(cr_);
        Band(-H * 0.18, H * 0.18, WithAlpha(d_.trim, 0));
        // The stripe ends where the first column of squares begins.
        cairo_rectangle(cr_, -L / 2, -H * 0.14, x0 + L / 2, H * 0.3);
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        break;
      }
      case Paint::Sunburst: {
        double cx = b_.NoseX(), cy = 0;
        for (int i = 0; i < 9; ++i) {
          // Nine wedges, each 0.05 pi wide and 0.1 pi apart, from 0.62 pi to 1.47 pi. The tail
          // lies at pi, so they fan backwards over the body.
          double a = M_PI * 0.62 + i * 0.1 * M_PI;
          cairo_move_to(cr_, cx, cy);
          cairo_line_to(cr_, cx + std::cos(a) * L, cy + std::sin(a) * L);
          cairo_line_to(cr_, cx + std::cos(a + 0.05 * M_PI) * L, cy + std::sin(a + 0.05 * M_PI) * L);
          cairo_close_path(cr_);
        }
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        break;
      }
      case Paint::Flame: {
        // One layer of flames licking back from near the nose: three points, the middle one full
        // length and the outer ones 75%, with notches at 55% of each. The wide layer must come
        // first. On a length of 226 the points reach 140 and then 90.
        auto tongue = [&](double len, double w, Color c) {
          double x0 = b_.NoseX() - L * 0.1;
          cairo_move_to(cr_, x0, -H * w);
          for (int k = 0; k < 3; ++k) {
            double y = -H * w + (2 * H * w) * (k + 0.5) / 3;
            double l = len * (k == 1 ? 1.0 : 0.75);
            cairo_line_to(cr_, x0 - l, y);
            cairo_line_to(cr_, x0 - l * 0.55, -H * w + (2 * H * w) * (k + 1) / 3);
          }
          cairo_line_to(cr_, x0, H * w);
          cairo_close_path(cr_);
          SetColor(cr_, c);
          cairo_fill(cr_);
        };
        tongue(L * 0.62, 1.1, d_.trim);
        tongue(L * 0.4, 0.7, d_.trim2);
        break;
      }
      case Paint::Racing:
        Band(-H * 0.16, H * 0.12, d_.trim);
        Band(H * 0.22, H * 0.36, d_.trim2);
        break;
      case Paint::Lightning: {
        double y = H * 0.05, w = H * 0.28;
        cairo_move_to(cr_, L * 0.42, y - w);
        cairo_line_to(cr_, L * 0.12, y - w);
        cairo_line_to(cr_, L * 0.02, y + w * 0.2);
        cairo_line_to(cr_, -L * 0.14, y - w * 0.9);
        cairo_line_to(cr_, -L * 0.56, y - w * 0.4);
        cairo_line_to(cr_, -L * 0.56, y + w * 0.4);
        cairo_line_to(cr_, -L * 0.12, y + w * 0.4);
        cairo_line_to(cr_, -L * 0.02, y + w * 1.5);
        cairo_line_to(cr_, L * 0.14, y + w * 0.4);
        cairo_line_to(cr_, L * 0.42, y + w * 0.4);
        cairo_close_path(cr_);
        SetColor(cr_, d_.trim);
        cairo_fill(cr_);
        break;
      }
      case Paint::Neon:
        // Two slightly tilted lines, each a wide faint stroke with a thin bright one on the same
        // path, which looks like a lit tube.
        for (double y : {H * 0.18, H * 0.52}) {
          cairo_move_to(cr_, -L / 2, y);
          cairo_line_to(cr_, L / 2, y - H * 0.1);
          cairo_set_line_width(cr_, 6);
          SetColor(cr_, WithAlpha(d_.trim, 0.3));
          cairo_stroke_preserve(cr_);
          cairo_set_line_width(cr_, 2);
          SetColor(cr_, Lighten(d_.trim, 0.3));
          cairo_stroke(cr_);
        }
        break;
      case Paint::Stars:
        Band(H * 0.3, H * 0.48, d_.trim);
        for (int i = 0; i < 5; ++i) {
          // The stars alternate between 0.62 and 0.72 of the half height, below the trim band.
          double x = -L * 0.28 + i * L * 0.12, y = H * (0.62 + 0.1 * (i % 2));
          Star(cr_, x, y, 4.5, 2, 5, i * 12);
          SetColor(cr_, d_.trim);
          cairo_fill(cr_);
        }
        break;
    }
    (void)top;
  }

  // Turns the current path into a pane: the caller must have built the outline just before. The
  // range from y0 to y1 sets only the shading, not the shape.
  void Glass(double y0, double y1) {
    cairo_path_t* path = cairo_copy_path(cr_);
    FillVertical(cr_, Lighten(d_.glass, 0.45), Darken(d_.glass, 0.15), y0, y1);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    OutlineOf(cr_, d_.glass, 1.8);
    cairo_path_destroy(path);
  }

  void GlassShine(double x0, double y0, double x1, double y1) {
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_set_line_width(cr_, 2.2);
    cairo_set_source_rgba(cr_, 1, 1, 1, 0.75);
    cairo_stroke(cr_);
  }

  void Cockpit() {
    double H = b_.H();
    switch (d_.cockpit) {
      case CockpitKind::Bubble: {
        double x1 = d_.nose == NoseKind::Prop ? b_.NoseStartX() - 4 : b_.NoseStartX() + b_.L() * 0.04;
        // At least 34 long, so that the small planes keep a readable canopy.
        double len = std::max(34.0, b_.L() * 0.19), x0 = x1 - len;
        // The base sinks 3 into the back at the canopy's middle. A biplane gets a lower canopy
        // because the upper wing hangs just 13 above the fuselage: with H 19 it is 10.5 instead of
        // 16.2.
        double base = b_.Upper((x0 + x1) / 2) + 3, h = H * (d_.biplane ? 0.55 : 0.85);
        cairo_move_to(cr_, x0, base);
        cairo_curve_to(cr_, x0 + len * 0.1, base - h, x1 - len * 0.45, base - h * 1.1, x1, base);
        cairo_close_path(cr_);
        Glass(base - h, base);
        GlassShine(x0 + len * 0.3, base - h * 0.72, x0 + len * 0.58, base - h * 0.82);
        cairo_move_to(cr_, x0 + len * 0.55, base - h * 0.95);
        cairo_line_to(cr_, x0 + len * 0.52, base);
        cairo_set_line_width(cr_, 2);
        SetColor(cr_, OutlineColor(d_.glass));
        cairo_stroke(cr_);
        break;
      }
      case CockpitKind::Visor: {
        double x1 = b_.NoseX() - b_.L() * d_.noseLen * 0.35;
        double x0 = b_.NoseStartX() - b_.L() * 0.1;
        // Both ends are read from the outline, so the visor follows whichever nose shape lies
        // under it.
        double y1 = b_.Upper(x1), y0 = b_.Upper(x0);
        cairo_move_to(cr_, x0, y0 + 1);
        cairo_curve_to(cr_, x0 + (x1 - x0) * 0.3, y0 - H * 0.5, x1 - (x1 - x0) * 0.3, y1 - H * 0.25, x1, y1 + 1);
        cairo_curve_to(cr_, x1 - 10, y1 + H * 0.25, x0 + 10, y0 + H * 0.3, x0, y0 + 1);
        cairo_close_path(cr_);
        Glass(y0 - H * 0.5, y0 + H * 0.3);
        GlassShine(x0 + (x1 - x0) * 0.25, y0 - H * 0.2, x0 + (x1 - x0) * 0.6, y1 - H * 0.18);
        break;
      }
      case CockpitKind::Windscreen: {
        double nl = b_.L() * d_.noseLen;
        // Spans 22% to 62% of the nose, with its top edge just under the outline, so the pane
        // leans with the slope of the nose.
        double xa = b_.NoseStartX() + nl * 0.22, xb = b_.NoseStartX() + nl * 0.62;
        double ya = b_.Upper(xa) + 3, yb = b_.Upper(xb) + 2.5;
        double low = ya + H * 0.34;
        std::vector<Pt> pts = {{xa, ya}, {xb, yb}, {xb + nl * 0.04, low - H * 0.05}, {xa + 2, low}};
        Polygon(cr_, pts, 2.5);
        Glass(ya, low);
        GlassShine(xa + 3, ya + 3, xb - 2, yb + 2.5);
        break;
      }
      case CockpitKind::Cabin: {
        double x1 = b_.NoseStartX() - 2, w = 15, gap = 4;
        double y0 = -H * 0.62, y1 = H * 0.05;
        // Panes run back from the nose, 15 wide and 4 apart, so each starts 19 behind the last.
        // Pane 0 is the windscreen, with a slanted top and its lower front corner pushed forward.
        for (int i = 0; i < d_.windows; ++i) {
          double x = x1 - (i + 1) * w - i * gap;
          std::vector<Pt> pts = {{x + (i == 0 ? 5 : 0), y0}, {x + w, y0 + (i == 0 ? 4 : 0)}, {x + w, y1}, {x, y1}};
          if (i == 0) pts[1] = {x + w + 5, y1 - 2};
          Polygon(cr_, pts, 3);
          Glass(y0, y1);
          GlassShine(x + 3, y0 + 4, x + w - 4, y0 + 3);
        }
        break;
      }
    }
  }

  void Windows() {
    // A Cabin cockpit has already used windows for its panes. The zero check also protects the
    // division by n below.
    if (d_.windowRows <= 0 || d_.windows <= 0 || d_.cockpit == CockpitKind::Cabin) return;
    double H = b_.H();
    double x1 = b_.NoseStartX() - 4, x0 = b_.TailStartX() + 4;
    if (d_.wingShape == WingShape::Wing) x0 = b_.TailStartX() + b_.L() * 0.1;
    int n = d_.windows;
    // Spreads the windows evenly between tail taper and nose. Level 14 has 124 for 16, a pitch of
    // 7.75, so each is 4.8 wide and 7.6 high.
    double pitch = (x1 - x0) / n;
    double w = std::min(6.5, pitch * 0.62), h = std::min(9.0, H * 0.36);
    // Any row count other than 2 gives a single row.
    std::vector<double> rows = d_.windowRows == 2 ? std::vector<double>{-H * 0.42, H * 0.08} : std::vector<double>{-H * 0.12};
    bool glowing = d_.level > 30;
    for (double ry : rows) {
      for (int i = 0; i < n; ++i) {
        double x = x0 + pitch * (i + 0.5);
        // Leaves out the window nearest to a point 35% back along the wing root. The band is 0.9
        // of a pitch wide, so each row loses one at most, or none when the point falls between
        // two.
        if (d_.enginesPerSide > 0 && d_.level < 21 && std::abs(x - (leX_ - d_.rootChord * 0.35)) < pitch * 0.45) continue;
        RoundedRect(cr_, x - w / 2, ry - h / 2, w, h, w / 2);
        if (glowing) {
          SetColor(cr_, Lighten(d_.glowColor, 0.55));
          cairo_fill(cr_);
        } else {
          FillVertical(cr_, Lighten(d_.glass, 0.35), d_.glass, ry - h / 2, ry + h / 2);
          cairo_new_path(cr_);
          RoundedRect(cr_, x - w / 2 + 1.3, ry - h / 2 + 1.2, w * 0.35, h * 0.35, w * 0.2);
          cairo_set_source_rgba(cr_, 1, 1, 1, 0.8);
          cairo_fill(cr_);
        }
      }
    }
    if (d_.hump > 0) {
      // The upper deck reuses pitch and window size from the main row, so the two look alike. A
      // hump of 21 on H 25 puts them at about -34.5.
      double hy = -H - b_.HumpH() * 0.45;
      for (int i = 0; i < 6; ++i) {
        double x = b_.NoseStartX() - 8 - i * pitch;
        RoundedRect(cr_, x - w / 2, hy - h / 2, w, h, w / 2);
        FillVertical(cr_, Lighten(d_.glass, 0.35), d_.glass, hy - h / 2, hy + h / 2);
        cairo_new_path(cr_);
      }
    }
    // Cabin door behind the cockpit.
    if (d_.level < 31 && d_.level >= 9) {
      // Levels 9 to 30, and only if the early return above wasn't taken, so jets without windows
      // have no door. With two decks it goes on the lower row, the last in the list.
      double x = x1 - 2;
      RoundedRect(cr_, x - 5, rows.back() - h * 0.8, 10, h * 2.1, 3);
      SetColor(cr_, WithAlpha(OutlineColor(d_.body), 0.6));
      cairo_set_line_width(cr_, 1.4);
      cairo_stroke(cr_);
    }
  }

  void NearWing() {
    Color c = d_.wing;
    if (d_.wingShape == WingShape::Wing) {
      Slab(cr_, {leX_ + 6, rootY_ + 4}, d_.rootChord * 0.95, d_.tipChord, sweepX_, nearDy_ * 1.3, c, Outline(), 6);
    } else {
      Slab(cr_, {leX_, rootY_}, d_.rootChord, d_.tipChord, sweepX_, nearDy_, c, Outline());
    }
    // The tip corner of the plain slab above; winglets and coloured tips are placed from it.
    Pt tipLE{leX_ - sweepX_, rootY_ + nearDy_};
    if (d_.winglets) {
      // Leans back as it rises, 16 above the tip.
      std::vector<Pt> w = {{tipLE.x - 2, tipLE.y + 1}, {tipLE.x - d_.tipChord + 2, tipLE.y - 16},
                           {tipLE.x - d_.tipChord - 6, tipLE.y - 16}, {tipLE.x - d_.tipChord, tipLE.y + 1}};
      Polygon(cr_, w, 2.5);
      Toon(cr_, IsPale(d_.trim) ? d_.body : d_.trim, tipLE.y - 16, tipLE.y, 2);
    }
    if (d_.level <= 8 || d_.paint == Paint::Neon) {
      // Coloured wing tip.
      std::vector<Pt> t = {{tipLE.x + 1, tipLE.y - 1}, {tipLE.x - d_.tipChord, tipLE.y - 1},
                           {tipLE.x - d_.tipChord + 2, tipLE.y - nearDy_ * 0.22},
                           {tipLE.x + sweepX_ * 0.2, tipLE.y - nearDy_ * 0.22}};
      Polygon(cr_, t, 2);
      SetColor(cr_, d_.trim);
      cairo_fill(cr_);
    }
    if (d_.struts) {
      double x = leX_ - d_.rootChord * 0.5;
      if (d_.biplane) {
        // Struts between the wings at 55% and 90% of the span. The upper ends use the same 0.35
        // drop as the upper wing drawn below, so they meet it.
        for (double f : {0.55, 0.9}) {
          double sx = x - sweepX_ * f, sy = rootY_ + nearDy_ * f;
          Strut(sx, sy - 2, sx + 3, TopWingY() + nearDy_ * 0.35 * f + 3, 2.5);
        }
        Strut(x + 6, -b_.H() + 2, x + 8, TopWingY() + 3, 2.5);
      } else {
        Strut(x + 2, b_.H() * 0.45, x - sweepX_ * 0.55, rootY_ + nearDy_ * 0.55 + 3, 2.5);
      }
    }
    if (d_.biplane) {
      // After the struts, so that the wing covers their top ends.
      Slab(cr_, {leX_ + 6, TopWingY()}, d_.rootChord, d_.tipChord, sweepX_, nearDy_ * 0.35, c, Outline());
    }
    if (d_.canards) {
      double x = b_.NoseStartX() + 2;
      Slab(cr_, {x, b_.H() * 0.15}, 20, 8, 10, 8, c, Outline(), 3);
    }
  }

  void NoseProp() {
    double x = b_.NoseX(), H = b_.H(), s = d_.engineSize;
    double r = H * 0.5;
    cairo_move_to(cr_, x - 1, -r);
    cairo_curve_to(cr_, x + r * 1.2, -r * 0.8, x + r * 1.4, -r * 0.1, x + r * 1.45, 0);
    cairo_curve_to(cr_, x + r * 1.4, r * 0.1, x + r * 1.2, r * 0.8, x - 1, r);
    cairo_close_path(cr_);
    Toon(cr_, d_.trim, -r, r, Outline());
    // Only the blade length follows engineSize, not the spinner. Level 1 reaches 18 * 1.65 = 29.7
    // below the centre line, above its ground line at 34.
    PropDisc(cr_, x + r * 0.7, 0, 4, H * 1.65 * s);
  }

  void Intake() {
    double H = b_.H();
    double x = b_.NoseStartX() - b_.L() * 0.06, y = H * 0.22;
    cairo_move_to(cr_, x, y - H * 0.32);
    cairo_line_to(cr_, x - 26, y - H * 0.32);
    cairo_line_to(cr_, x - 26, y + H * 0.34);
    cairo_line_to(cr_, x - 4, y + H * 0.34);
    cairo_close_path(cr_);
    // Half transparent, so that the livery still shows through the intake.
    SetColor(cr_, WithAlpha(Darken(d_.body, 0.35), 0.55));
    cairo_fill(cr_);
    cairo_move_to(cr_, x, y - H * 0.32);
    cairo_line_to(cr_, x - 4, y + H * 0.34);
    cairo_set_line_width(cr_, 2);
    SetColor(cr_, OutlineColor(d_.body));
    cairo_stroke(cr_);
  }

  void Sparkles() {
    // Each entry is x as a fraction of the length, y as a fraction of the half height, and a
    // radius. All the y values lie beyond 1, so the sparkles float around the fuselage and not on
    // it.
    const double pts[][3] = {{-0.36, -1.9, 5}, {0.3, -1.6, 4}, {0.05, 2.2, 3.5}, {-0.15, -2.5, 3}, {0.44, 1.4, 3}};
    for (const auto& p : pts) Sparkle(cr_, p[0] * b_.L(), p[1] * b_.H(), p[2] * 1.2, d_.trim2);
  }

  cairo_t* cr_;
  const PlaneDesign& d_;
  SideBody b_;
  double leX_ = 0, rootY_ = 0, nearDy_ = 0, farDy_ = 0, sweepX_ = 0;
};

}  // namespace

SurfacePtr DrawPlaneSide(const PlaneDesign& d) {
  Canvas canvas(kSidePlaneWidth, kSidePlaneHeight);
  cairo_t* cr = canvas.cr();
  // Fit the whole aircraft: extents measured around the fuselage centre.
  double H = d.height / 2;
  // Room for the tallest part: the fin above any hump, plus 8. A flying wing without a tail
  // reserves no fin height, matching the early return in Fins.
  double top = -H - d.hump * d.height - (d.tail == TailKind::None && d.wingShape == WingShape::Wing ? 0 : d.finHeight * d.height) - 8;
  double bottom = H + (d.floats ? 26 : d.gear ? (d.bigWheels ? 24 : 18) : 12) + d.span * 0.14;
  // Plumes reach past the tail, so engines or flames that have one get a wider margin.
  double left = -d.length / 2 - (d.flame || d.engine == EngineKind::Ion || d.engine == EngineKind::Rocket ? 30 : 6);
  double right = d.length / 2 + (d.engine == EngineKind::NoseProp ? 14 : 6);
  // Only ever shrinks, and leaves 4 pixels free on each side of the frame. Level 19 needs 250 by
  // 167.4, which allows 0.99 across but 0.91 in height, so 0.91 is used.
  double fit = std::min({1.0, 248.0 / (right - left), 152.0 / (bottom - top)});
  double s = d.scale * fit;
  // Centres the measured box, not the fuselage, so a tall fin pushes the body down in the frame.
  // The offset is already multiplied by s because the scaling comes after it.
  cairo_translate(cr, kSidePlaneWidth / 2.0 - (left + right) / 2 * s, kSidePlaneHeight / 2.0 - (top + bottom) / 2 * s);
  cairo_scale(cr, s, s);
  SideDrawer(cr, d).Draw();
  return canvas.Take();
}

}  // namespace art
