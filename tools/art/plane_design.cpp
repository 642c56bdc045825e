/*
 * Builds the table of plane designs that the drawing code reads. Four family functions fill a
 * PlaneDesign with shared proportions; Build takes one per level, overrides what sets that level
 * apart and passes it to add, which settles the overall scale. Whatever neither step sets keeps
 * the default from the struct, so changing a default reaches the entries that don't override it.
 * PlaneDesigns runs Build once and hands out the same vector afterwards. Entries must stay in
 * level order, because index 0 stands for level 1.
 */
#include "tools/art/plane_design.h"

#include <algorithm>

namespace art {
namespace {

// Starting points per family; each level then changes what makes it itself.
PlaneDesign SmallProp(int level) {
  // Wing position, tail and gear aren't set here, so these planes start with a low wing, a classic
  // tail and wheels.
  PlaneDesign d;
  d.level = level;
  d.length = 168;
  d.height = 36;
  d.nose = NoseKind::Prop;
  d.noseLen = 0.14;
  d.tailLen = 0.42;
  d.tailRise = 0.35;
  d.cockpit = CockpitKind::Bubble;
  d.windowRows = 0;
  // A level that switches to the Cabin cockpit has to raise this again, since the side view draws
  // one cabin pane per window.
  d.windows = 0;
  d.paint = Paint::Plain;
  d.wingShape = WingShape::Straight;
  d.wingAt = 0.30;
  d.span = 82;
  d.rootChord = 30;
  d.tipChord = 24;
  d.sweep = 2;
  d.stabSpan = 28;
  d.finHeight = 0.95;
  d.finSweep = 0.35;
  d.engine = EngineKind::NoseProp;
  // The nose propeller isn't counted per side. Zero makes the side view's WingEngines return
  // before it draws a pod.
  d.enginesPerSide = 0;
  d.bodyWidth = 0.85;
  return d;
}

PlaneDesign Liner(int level) {
  // The engine stays at the struct default, a Fan with one per side, and the paint at Cheat, so a
  // level needs to name them only to differ.
  PlaneDesign d;
  d.level = level;
  d.length = 216;
  d.height = 42;
  d.nose = NoseKind::Airliner;
  d.noseLen = 0.13;
  d.tailLen = 0.27;
  d.tailRise = 0.7;
  d.cockpit = CockpitKind::Windscreen;
  d.windowRows = 1;
  d.windows = 14;
  d.wingShape = WingShape::Swept;
  d.wingAt = 0.40;
  d.span = 92;
  d.rootChord = 40;
  d.tipChord = 13;
  d.sweep = 34;
  d.stabSpan = 32;
  d.finHeight = 1.05;
  // Above 0.6 the side view's FinShape switches to a broad root and a narrow top, the swept
  // airliner fin.
  d.finSweep = 0.75;
  d.bodyWidth = 0.85;
  return d;
}

PlaneDesign FastJet(int level) {
  PlaneDesign d;
  d.level = level;
  d.length = 200;
  d.height = 32;
  d.nose = NoseKind::Pointed;
  d.noseLen = 0.3;
  d.tailLen = 0.16;
  d.tailRise = 0.15;
  d.cockpit = CockpitKind::Bubble;
  d.windowRows = 0;
  d.windows = 0;
  d.paint = Paint::Swoosh;
  d.wingPos = WingPos::Mid;
  d.wingShape = WingShape::Swept;
  d.wingAt = 0.45;
  d.span = 70;
  d.rootChord = 62;
  d.tipChord = 12;
  d.sweep = 48;
  d.stabSpan = 30;
  d.finHeight = 1.35;
  d.finSweep = 0.85;
  d.engine = EngineKind::Jet;
  // The Jet nozzle sits at the tail and comes from the side view's Exhaust, so no wing pods are
  // asked for.
  d.enginesPerSide = 0;
  d.bodyWidth = 0.95;
  return d;
}

PlaneDesign Fantasy(int level) {
  // FastJet's mid wing, swept shape and missing windows carry over. A level that wants windows
  // must set windowRows as well as windows, since both are zero there.
  PlaneDesign d = FastJet(level);
  d.gear = false;
  d.glow = true;
  d.cockpit = CockpitKind::Visor;
  // In the side view Ion draws thrusters at the tail and, through enginesPerSide, a pod on the
  // wing too.
  d.engine = EngineKind::Ion;
  d.enginesPerSide = 1;
  d.paint = Paint::Neon;
  d.length = 222;
  d.height = 40;
  return d;
}

// Linear from 0.8 at level 1 to 1.0 at level 20, then flat: level 10 gives 0.8 + 0.2 * 9/19, about
// 0.89.
double Grow(int level) {
  // Levels grow from about two thirds of the frame to the full frame by the airliners.
  double t = std::min(1.0, (level - 1) / 19.0);
  return 0.8 + 0.2 * t;
}

// The level passed to a family function is more than a label. The side view compares it with
// limits to choose wheel sizes, tail logos, glowing windows and thruster counts, so moving a
// design to another level changes its picture too.
std::vector<PlaneDesign> Build() {
  std::vector<PlaneDesign> v;
  auto add = [&](PlaneDesign d) {
    // Exactly 1.0 means "not set". A design below level 20 that asks for 1.0 therefore still gets
    // the value from Grow; any other number is kept.
    if (d.scale == 1.0) d.scale = Grow(d.level);
    v.push_back(d);
  };

  {  // 1: little trainer
    PlaneDesign d = SmallProp(1);
    d.body = Hex(0xffd23f); d.trim = Hex(0xff5a4e); d.trim2 = Hex(0xffffff); d.wing = Hex(0xffe27a);
    // At scale 0.8 the 160 long fuselage comes out 128 pixels long in the side view, where the
    // frame leaves room to spare.
    d.paint = Paint::Racing; d.length = 160;
    add(d);
  }
  {  // 2: high-wing cub with struts
    PlaneDesign d = SmallProp(2);
    d.body = Hex(0x5ec8ff); d.trim = Hex(0xffffff); d.trim2 = Hex(0x1f6fd1); d.wing = Hex(0xe9f7ff);
    // The Cabin cockpit takes its pane count from windows; with SmallProp's zero it would draw no
    // glass at all.
    d.wingPos = WingPos::High; d.struts = true; d.cockpit = CockpitKind::Cabin; d.windows = 2;
    d.tailWheel = true; d.paint = Paint::Lightning; d.span = 92;
    add(d);
  }
  {  // 3: biplane
    PlaneDesign d = SmallProp(3);
    d.body = Hex(0xf2504b); d.trim = Hex(0xffd166); d.trim2 = Hex(0xffffff); d.wing = Hex(0xfff1c9);
    // The side view places the lower wing itself when biplane is set, whatever wingPos says, and
    // puts the second wing 13 above the fuselage.
    d.biplane = true; d.struts = true; d.tailWheel = true; d.paint = Paint::Racing; d.span = 80;
    d.rootChord = 30; d.tipChord = 28; d.height = 38;
    add(d);
  }
  {  // 4: bush plane on big tyres
    PlaneDesign d = SmallProp(4);
    d.body = Hex(0xff9a3c); d.belly = Hex(0xffffff); d.trim = Hex(0x2b59c3); d.trim2 = Hex(0xffffff);
    // Big tyres lengthen the legs from 16 to 22 in the side view, and the tail wheel moves the
    // main legs ahead of the wing.
    d.wing = Hex(0xffb870); d.wingPos = WingPos::High; d.struts = true; d.bigWheels = true; d.tailWheel = true;
    d.cockpit = CockpitKind::Cabin; d.windows = 2; d.paint = Paint::Belly; d.length = 178; d.height = 40; d.span = 96;
    add(d);
  }
  {  // 5: aerobatic sunburst
    PlaneDesign d = SmallProp(5);
    d.body = Hex(0x8a5cf6); d.trim = Hex(0xffd23f); d.trim2 = Hex(0xff6fb5); d.wing = Hex(0xa37bff);
    // The rays of this paint fan out from the nose tip, so they widen towards the tail.
    d.paint = Paint::Sunburst; d.tailWheel = true; d.wingShape = WingShape::Tapered; d.tipChord = 18; d.sweep = 6;
    d.length = 172;
    add(d);
  }
  {  // 6: seaplane on floats
    PlaneDesign d = SmallProp(6);
    d.body = Hex(0x2ec4b6); d.belly = Hex(0xffffff); d.trim = Hex(0xff6b6b); d.trim2 = Hex(0xffffff);
    // Floats and gear are separate switches and the side view draws both if both are on, so gear
    // has to be turned off with floats on.
    d.wing = Hex(0xcff7f2); d.wingPos = WingPos::High; d.struts = true; d.floats = true; d.gear = false;
    d.cockpit = CockpitKind::Cabin; d.windows = 3; d.paint = Paint::Belly; d.length = 184; d.height = 40; d.span = 100;
    add(d);
  }
  {  // 7: light twin
    PlaneDesign d = SmallProp(7);
    d.body = Hex(0xffffff); d.belly = Hex(0xe6f4ea); d.trim = Hex(0x2fbf71); d.trim2 = Hex(0x0b7a43);
    // The blunt Prop nose is made to sit behind a spinner, which is drawn only for a NoseProp
    // engine; with the propellers on the wings the nose has to close by itself.
    d.wing = Hex(0xf1f8f3); d.nose = NoseKind::Round; d.noseLen = 0.2; d.engine = EngineKind::WingProp;
    d.enginesPerSide = 1; d.cockpit = CockpitKind::Cabin; d.windows = 4; d.paint = Paint::Cheat; d.length = 192;
    d.height = 40; d.span = 100; d.wingShape = WingShape::Tapered; d.tipChord = 18;
    add(d);
  }
  {  // 8: racer with a checkered cowl
    PlaneDesign d = SmallProp(8);
    d.body = Hex(0x2f6bff); d.trim = Hex(0xffd23f); d.trim2 = Hex(0xffffff); d.wing = Hex(0x4f86ff);
    d.paint = Paint::Checker; d.length = 196; d.height = 38; d.noseLen = 0.2; d.wingShape = WingShape::Tapered;
    // Here engineSize lengthens the propeller blades: 19 * 1.65 * 1.2 gives a disc radius of 37.6
    // instead of 31.4 in the side view.
    d.tipChord = 16; d.sweep = 8; d.span = 92; d.engineSize = 1.2; d.finHeight = 1.05;
    add(d);
  }

  {  // 9: commuter turboprop
    PlaneDesign d = Liner(9);
    d.length = 188; d.height = 38; d.trim = Hex(0x1d4e89); d.trim2 = Hex(0x5ec8ff); d.belly = Hex(0xe8eef5);
    // The side view shapes the wing from sweep and chords, not from the Straight label, so Liner's
    // sweep of 34 must come down as well.
    d.wingPos = WingPos::High; d.wingShape = WingShape::Straight; d.sweep = 3; d.rootChord = 30; d.tipChord = 20;
    d.span = 104; d.engine = EngineKind::Turboprop; d.tail = TailKind::TTail; d.windows = 7; d.tailRise = 0.55;
    add(d);
  }
  {  // 10: regional turboprop
    PlaneDesign d = Liner(10);
    d.length = 204; d.trim = Hex(0x20b26b); d.trim2 = Hex(0xb7f36b); d.wingPos = WingPos::High;
    d.wingShape = WingShape::Straight; d.sweep = 4; d.rootChord = 32; d.tipChord = 20; d.span = 110;
    // A T-tail carries the tailplane on top of the fin, clear of the high wing's line.
    d.engine = EngineKind::Turboprop; d.tail = TailKind::TTail; d.windows = 11; d.paint = Paint::Swoosh;
    add(d);
  }
  {  // 11: four-engine turboprop
    PlaneDesign d = Liner(11);
    d.length = 212; d.height = 46; d.body = Hex(0xfff6e3); d.belly = Hex(0xffe2b8); d.trim = Hex(0xff7a2f);
    d.trim2 = Hex(0xffc933); d.wing = Hex(0xfff1d6); d.wingPos = WingPos::High; d.wingShape = WingShape::Tapered;
    d.sweep = 8; d.rootChord = 36; d.tipChord = 18; d.span = 112; d.engine = EngineKind::Turboprop;
    // Counted per side, so two here make four in all. The side view shows the near pair, at 0.28
    // and 0.62 of the way to the wing tip.
    d.enginesPerSide = 2; d.windows = 12; d.paint = Paint::Belly; d.tailRise = 0.8;
    add(d);
  }
  {  // 12: classic propliner with three fins
    PlaneDesign d = Liner(12);
    d.length = 214; d.height = 40; d.body = Hex(0xeef2f7); d.belly = Hex(0xd6dee8); d.trim = Hex(0xe63946);
    d.trim2 = Hex(0x1d3557); d.wing = Hex(0xe1e8f0); d.nose = NoseKind::Round; d.noseLen = 0.2; d.tailRise = 0.35;
    d.wingShape = WingShape::Tapered; d.sweep = 6; d.rootChord = 36; d.tipChord = 16; d.span = 108;
    d.engine = EngineKind::WingProp; d.enginesPerSide = 2; d.tail = TailKind::Triple; d.windows = 12;
    // Low fins, 40 * 0.75 = 30 high, as three of them overlap in the side view. A finSweep of 0.3
    // also selects the upright shape with a wide top.
    d.finHeight = 0.75; d.finSweep = 0.3; d.stabSpan = 40; d.tailWheel = false;
    add(d);
  }
  {  // 13: regional jet with rear engines
    PlaneDesign d = Liner(13);
    // RearFan has its own drawing step. The inherited enginesPerSide of 1 adds no wing pod,
    // because WingEngines ignores this kind.
    d.length = 200; d.height = 38; d.trim = Hex(0x00a6a6); d.trim2 = Hex(0xffb703); d.engine = EngineKind::RearFan;
    d.tail = TailKind::TTail; d.windows = 12; d.paint = Paint::Swoosh; d.span = 86; d.wingAt = 0.38;
    add(d);
  }
  {  // 14: narrow-body twin
    PlaneDesign d = Liner(14);
    // Engines, body colour, wing and tail all come from Liner and the struct defaults.
    d.length = 220; d.trim = Hex(0x2a9df4); d.trim2 = Hex(0xffcf33); d.belly = Hex(0xd8ecff); d.windows = 16;
    d.paint = Paint::Cheat;
    add(d);
  }
  {  // 15: stretched narrow-body with winglets
    PlaneDesign d = Liner(15);
    // Winglets stand 16 high on the near wing tip in the side view and use the trim colour, unless
    // that is pale.
    d.length = 232; d.trim = Hex(0xe63946); d.trim2 = Hex(0xffb4a2); d.windows = 19; d.winglets = true;
    d.paint = Paint::Swoosh; d.span = 98;
    add(d);
  }
  {  // 16: tri-jet
    PlaneDesign d = Liner(16);
    // TriFan is drawn in two steps: the centre engine at the tail, and the wing pods from the
    // inherited enginesPerSide of 1, which makes three.
    d.length = 230; d.height = 46; d.trim = Hex(0x023e8a); d.trim2 = Hex(0xffb703); d.engine = EngineKind::TriFan;
    d.windows = 18; d.paint = Paint::Racing; d.span = 100; d.rootChord = 46;
    add(d);
  }
  {  // 17: wide-body twin
    PlaneDesign d = Liner(17);
    d.length = 236; d.height = 50; d.trim = Hex(0x7b2cbf); d.trim2 = Hex(0xff70a6); d.belly = Hex(0xeadcff);
    // The pods grow to 20.25 high and 40.5 long, from 15 and 30 at size 1.
    d.engineSize = 1.35; d.windows = 20; d.paint = Paint::Belly; d.winglets = true; d.span = 104; d.rootChord = 48;
    // A smaller ratio for a taller body: 50 * 0.75 = 37.5 wide, against 42 * 0.85 = 35.7 for a
    // plain Liner.
    d.bodyWidth = 0.75;
    add(d);
  }
  {  // 18: wide-body four-engine
    PlaneDesign d = Liner(18);
    // At this length the side view just fills its frame: 236 plus a margin of 6 at each end is the
    // 248 it allows, so anything longer is shrunk.
    d.length = 236; d.height = 50; d.trim = Hex(0x2b9348); d.trim2 = Hex(0xf4c430); d.belly = Hex(0xe3f5e1);
    d.enginesPerSide = 2; d.windows = 21; d.paint = Paint::Swoosh; d.span = 108; d.rootChord = 50;
    d.bodyWidth = 0.75;
    add(d);
  }
  {  // 19: jumbo with its upper deck
    PlaneDesign d = Liner(19);
    // The hump adds 0.42 * 50 = 21 above the front fuselage and brings six more windows. It also
    // makes height, not length, the limit when the side view is fitted to its frame.
    d.length = 238; d.height = 50; d.hump = 0.42; d.trim = Hex(0x1d3fbb); d.trim2 = Hex(0xf4c430);
    d.belly = Hex(0xdbe4ff); d.enginesPerSide = 2; d.windows = 22; d.paint = Paint::Cheat; d.span = 110;
    d.rootChord = 52; d.finHeight = 1.1; d.bodyWidth = 0.75;
    add(d);
  }
  {  // 20: full double-decker
    PlaneDesign d = Liner(20);
    d.length = 240; d.height = 62; d.trim = Hex(0xc1121f); d.trim2 = Hex(0xffd166); d.belly = Hex(0xffe5e5);
    // Two rows put windows at -0.42 and 0.08 of the half height, here about -13 and 2.5.
    d.windowRows = 2; d.windows = 22; d.enginesPerSide = 2; d.engineSize = 1.2; d.paint = Paint::Swoosh;
    d.winglets = true; d.span = 114; d.rootChord = 56; d.finHeight = 0.95; d.noseLen = 0.12; d.bodyWidth = 0.68;
    add(d);
  }

  {  // 21: business jet
    PlaneDesign d = Liner(21);
    d.length = 196; d.height = 34; d.nose = NoseKind::Pointed; d.noseLen = 0.2; d.trim = Hex(0xd4a017);
    // From level 21 on the side view no longer leaves a gap in the window row above the wing.
    d.trim2 = Hex(0x14213d); d.engine = EngineKind::RearFan; d.tail = TailKind::TTail; d.windows = 6;
    d.paint = Paint::Racing; d.winglets = true; d.span = 80; d.wingAt = 0.42; d.sweep = 30;
    add(d);
  }
  {  // 22: long-range business jet
    PlaneDesign d = Liner(22);
    d.length = 216; d.height = 36; d.nose = NoseKind::Pointed; d.noseLen = 0.22; d.body = Hex(0x1b2a4e);
    d.belly = Hex(0xc9d6e3); d.trim = Hex(0xc9d6e3); d.trim2 = Hex(0xf4c430); d.wing = Hex(0xb9c6d6);
    d.glass = Hex(0x0d1b2a); d.engine = EngineKind::RearFan; d.tail = TailKind::TTail; d.windows = 8;
    // The pods match the trim here; the other entries keep the default engine colour.
    d.paint = Paint::Belly; d.winglets = true; d.span = 88; d.sweep = 36; d.engineColor = Hex(0xc9d6e3);
    add(d);
  }
  {  // 23: display-team jet trainer
    PlaneDesign d = FastJet(23);
    d.length = 184; d.body = Hex(0xe63946); d.trim = Hex(0xffffff); d.trim2 = Hex(0x1d3557); d.wing = Hex(0xee5560);
    // With white trim the side view paints the fin in the body colour instead, so the tail comes
    // out red.
    d.paint = Paint::Lightning; d.wingShape = WingShape::Tapered; d.sweep = 22; d.rootChord = 44; d.span = 72;
    d.finHeight = 1.2; d.glass = Hex(0x2b3a67);
    add(d);
  }
  {  // 24: swept-wing fighter style
    PlaneDesign d = FastJet(24);
    d.body = Hex(0x5aa9e6); d.trim = Hex(0xffffff); d.trim2 = Hex(0xff8c42); d.wing = Hex(0x7fbdf0);
    // Besides the plume, flame widens the side view's left margin from 6 to 30, so a long design
    // with a flame is scaled down sooner.
    d.flame = true; d.length = 204;
    add(d);
  }
  {  // 25: twin-tail fighter
    PlaneDesign d = FastJet(25);
    d.body = Hex(0xff8c42); d.trim = Hex(0x33334d); d.trim2 = Hex(0xffe066); d.wing = Hex(0xffa062);
    // Twin draws a second, darker fin 9 further forward, and both fins get a stripe in trim2.
    d.tail = TailKind::Twin; d.flame = true; d.paint = Paint::Racing; d.length = 212; d.height = 34; d.span = 78;
    d.rootChord = 70; d.bodyWidth = 1.2;
    add(d);
  }
  {  // 26: canard delta
    PlaneDesign d = FastJet(26);
    d.body = Hex(0xf5f7fa); d.trim = Hex(0xd62828); d.trim2 = Hex(0x003049); d.wing = Hex(0xe8ecf2);
    d.wingShape = WingShape::Delta; d.canards = true; d.flame = true; d.length = 216; d.span = 74; d.rootChord = 96;
    // Sweep plus tip chord, 88, stays just short of the root chord of 96, which keeps the trailing
    // edge nearly straight.
    d.tipChord = 8; d.sweep = 80; d.wingAt = 0.40; d.paint = Paint::Lightning;
    add(d);
  }
  {  // 27: supersonic airliner
    PlaneDesign d = Liner(27);
    d.length = 246; d.height = 32; d.nose = NoseKind::Needle; d.noseLen = 0.2; d.tailRise = 0.1; d.tailLen = 0.16;
    d.trim = Hex(0x0077b6); d.trim2 = Hex(0xe63946); d.wingShape = WingShape::Delta; d.wingPos = WingPos::Low;
    d.wingAt = 0.38; d.span = 70; d.rootChord = 120; d.tipChord = 10; d.sweep = 96; d.engine = EngineKind::Fan;
    // None removes the tailplane only. The fin goes too just for a Wing shape, so this delta keeps
    // its tall one.
    d.enginesPerSide = 2; d.engineSize = 0.75; d.tail = TailKind::None; d.windows = 20; d.finHeight = 1.6;
    d.stabSpan = 0; d.cockpit = CockpitKind::Visor;
    add(d);
  }
  {  // 28: supersonic business jet
    PlaneDesign d = Liner(28);
    d.length = 228; d.height = 32; d.nose = NoseKind::Needle; d.noseLen = 0.22; d.tailRise = 0.1; d.tailLen = 0.16;
    d.body = Hex(0xffe8a3); d.belly = Hex(0xffd166); d.trim = Hex(0x2b2d42); d.trim2 = Hex(0xe09f3e);
    d.wing = Hex(0xfff1c9); d.wingShape = WingShape::Delta; d.wingAt = 0.42; d.span = 66; d.rootChord = 100;
    d.tipChord = 10; d.sweep = 82; d.engine = EngineKind::RearFan; d.tail = TailKind::TTail; d.windows = 7;
    // Level 28 is the last to carry the ring and star on its fin.
    d.finHeight = 1.5; d.paint = Paint::Racing; d.cockpit = CockpitKind::Visor; d.winglets = false;
    add(d);
  }
  {  // 29: shadow jet with neon trim
    PlaneDesign d = FastJet(29);
    d.body = Hex(0x3d2c8d); d.trim = Hex(0x4cf2ff); d.trim2 = Hex(0xff4ecd); d.wing = Hex(0x4b36a8);
    // With glow on, the exhaust plume takes glowColor instead of the default orange.
    d.glass = Hex(0x4cf2ff); d.paint = Paint::Neon; d.tail = TailKind::Twin; d.glow = true; d.glowColor = Hex(0x4cf2ff);
    d.length = 214; d.span = 84; d.rootChord = 90; d.sweep = 66; d.tipChord = 14; d.bodyWidth = 1.3;
    d.flame = true;
    add(d);
  }
  {  // 30: hypersonic dart
    PlaneDesign d = FastJet(30);
    d.body = Hex(0xf8f9fb); d.belly = Hex(0x22223b); d.trim = Hex(0x00b4d8); d.trim2 = Hex(0x22223b);
    d.wing = Hex(0xe9edf2); d.nose = NoseKind::Needle; d.noseLen = 0.3; d.paint = Paint::Racing; d.length = 246;
    // With the plume margin the side view needs 153 + 129 = 282 across, so it shrinks this design
    // to 248/282, about 0.88.
    d.height = 34; d.wingShape = WingShape::Delta; d.span = 64; d.rootChord = 104; d.tipChord = 8; d.sweep = 90;
    d.flame = true; d.glowColor = Hex(0x48cae4); d.glow = true; d.canards = true;
    add(d);
  }

  {  // 31: rocket plane
    PlaneDesign d = Fantasy(31);
    d.body = Hex(0x2b2d42); d.belly = Hex(0x2b2d42); d.trim = Hex(0xff6b35); d.trim2 = Hex(0xffd23f);
    d.wing = Hex(0x3d405b); d.glass = Hex(0xffd23f); d.paint = Paint::Flame; d.engine = EngineKind::Rocket;
    // Rocket draws its bell at the tail with or without flame; the plume needs flame as well.
    d.enginesPerSide = 0; d.flame = true; d.glowColor = Hex(0xffa62b); d.wingShape = WingShape::Tapered;
    d.span = 50; d.rootChord = 56; d.tipChord = 26; d.sweep = 28; d.nose = NoseKind::Pointed; d.cockpit = CockpitKind::Bubble;
    d.finHeight = 1.2; d.length = 214; d.height = 36;
    add(d);
  }
  {  // 32: orbiter spaceplane
    PlaneDesign d = Fantasy(32);
    d.body = Hex(0xffffff); d.belly = Hex(0x2b2d42); d.trim = Hex(0x3a86ff); d.trim2 = Hex(0xff006e);
    d.wing = Hex(0xf1f3f7); d.glass = Hex(0x1b263b); d.paint = Paint::Belly; d.engine = EngineKind::Rocket;
    d.enginesPerSide = 0; d.flame = true; d.glowColor = Hex(0x8ecae6); d.nose = NoseKind::Round; d.noseLen = 0.16;
    d.cockpit = CockpitKind::Windscreen; d.wingShape = WingShape::Delta; d.wingAt = 0.45; d.span = 80; d.rootChord = 100;
    d.tipChord = 16; d.sweep = 72; d.length = 226; d.height = 46; d.bodyWidth = 0.8; d.finHeight = 1.0;
    // The cap covers the front 55% of the nose, 226 * 0.16 * 0.55, or about 20 units.
    d.noseCap = true; d.trim2 = Hex(0x2b2d42); d.windowRows = 1; d.windows = 4; d.halo = false;
    add(d);
  }
  {  // 33: flying wing
    PlaneDesign d = Fantasy(33);
    d.body = Hex(0x2ec4b6); d.belly = Hex(0x1b998b); d.trim = Hex(0xcbf3f0); d.trim2 = Hex(0xffbf69);
    // Only Wing together with None leaves out the fin, and the side view then reserves no height
    // for it either.
    d.wing = Hex(0x3fd1c3); d.glass = Hex(0x124e66); d.wingShape = WingShape::Wing; d.tail = TailKind::None;
    d.engine = EngineKind::Jet; d.enginesPerSide = 0; d.glowColor = Hex(0x9bf6ff); d.length = 210; d.height = 36;
    d.span = 100; d.rootChord = 130; d.tipChord = 22; d.sweep = 80; d.wingAt = 0.06; d.nose = NoseKind::Round;
    d.noseLen = 0.35; d.tailLen = 0.3; d.paint = Paint::Neon; d.bodyWidth = 1.6;
    add(d);
  }
  {  // 34: blended-wing liner
    PlaneDesign d = Fantasy(34);
    d.body = Hex(0x4361ee); d.belly = Hex(0xdbe4ff); d.trim = Hex(0xffffff); d.trim2 = Hex(0xffd60a);
    d.wing = Hex(0x5a75f0); d.glass = Hex(0x14213d); d.wingShape = WingShape::Wing; d.tail = TailKind::Twin;
    // With no engines per side, TriFan leaves just the centre engine at the tail.
    d.engine = EngineKind::TriFan; d.enginesPerSide = 0; d.glowColor = Hex(0xa0c4ff); d.length = 214; d.height = 44;
    d.span = 106; d.rootChord = 120; d.tipChord = 22; d.sweep = 70; d.wingAt = 0.18; d.nose = NoseKind::Airliner;
    d.noseLen = 0.22; d.tailLen = 0.25; d.tailRise = 0.3; d.cockpit = CockpitKind::Windscreen; d.windowRows = 1;
    d.windows = 12; d.paint = Paint::Belly; d.bodyWidth = 1.7; d.finHeight = 0.9;
    add(d);
  }
  {  // 35: forward-swept neon interceptor
    PlaneDesign d = Fantasy(35);
    d.body = Hex(0xf72585); d.belly = Hex(0x7209b7); d.trim = Hex(0xffd6ff); d.trim2 = Hex(0x4cc9f0);
    d.wing = Hex(0xb5179e); d.glass = Hex(0x4cc9f0); d.glowColor = Hex(0xff5ccd); d.nose = NoseKind::Needle;
    // A negative sweep puts the tip's leading edge ahead of the root, which gives the
    // forward-swept wing.
    d.canards = true; d.sweep = -26; d.rootChord = 58; d.tipChord = 22; d.span = 80; d.wingAt = 0.52;
    d.tail = TailKind::Twin; d.length = 220;
    add(d);
  }
  {  // 36: star liner with glowing rings
    PlaneDesign d = Fantasy(36);
    d.body = Hex(0xf1faff); d.belly = Hex(0xbde0fe); d.trim = Hex(0x00bbf9); d.trim2 = Hex(0x9b5de5);
    d.wing = Hex(0xdff3ff); d.glass = Hex(0x00bbf9); d.glowColor = Hex(0x00f5d4); d.nose = NoseKind::Round;
    d.noseLen = 0.24; d.enginesPerSide = 2; d.span = 92; d.rootChord = 60; d.tipChord = 20; d.sweep = 44;
    // Both counts are needed, since the family starts with no rows and no windows.
    d.windowRows = 1; d.windows = 10; d.length = 232; d.height = 44; d.halo = true; d.tail = TailKind::Classic;
    d.winglets = true;
    add(d);
  }
  {  // 37: phoenix
    PlaneDesign d = Fantasy(37);
    d.body = Hex(0xffb703); d.belly = Hex(0xfb5607); d.trim = Hex(0xff006e); d.trim2 = Hex(0xfff3b0);
    d.wing = Hex(0xffa200); d.glass = Hex(0x8338ec); d.glowColor = Hex(0xff7b00); d.paint = Paint::Flame;
    // As a Rocket it has no wing pods, and the five sparkles around it use trim2.
    d.engine = EngineKind::Rocket; d.enginesPerSide = 0; d.flame = true; d.sparkles = true; d.span = 104;
    d.rootChord = 70; d.tipChord = 30; d.sweep = 64; d.wingShape = WingShape::Swept; d.length = 226;
    d.tail = TailKind::Twin;
    add(d);
  }
  {  // 38: crystal ship
    PlaneDesign d = Fantasy(38);
    d.body = Hex(0xbdf4ff); d.belly = Hex(0x7ad7f0); d.trim = Hex(0xffffff); d.trim2 = Hex(0xc77dff);
    d.wing = Hex(0xa0e7ff); d.glass = Hex(0xc77dff); d.glowColor = Hex(0xe0aaff); d.wingShape = WingShape::Delta;
    // Level 38 is the first with three tail thrusters, all still in glowColor.
    d.span = 92; d.rootChord = 112; d.tipChord = 10; d.sweep = 86; d.sparkles = true; d.canards = true;
    d.length = 236; d.halo = false; d.nose = NoseKind::Needle;
    add(d);
  }
  {  // 39: star cruiser
    PlaneDesign d = Fantasy(39);
    // From level 39 the three plumes differ: glowColor, then trim2, then trim from top to bottom,
    // so these colours show behind the tail too.
    d.body = Hex(0x5a189a); d.belly = Hex(0x3c096c); d.trim = Hex(0xffd60a); d.trim2 = Hex(0xff9e00);
    d.wing = Hex(0x7b2cbf); d.glass = Hex(0xffd60a); d.glowColor = Hex(0xc77dff); d.paint = Paint::Stars;
    d.enginesPerSide = 2; d.tail = TailKind::Twin; d.length = 242; d.height = 52; d.span = 100; d.rootChord = 74;
    d.tipChord = 26; d.sweep = 50; d.windowRows = 1; d.windows = 12; d.nose = NoseKind::Round; d.noseLen = 0.26;
    d.halo = true; d.sparkles = true; d.winglets = true; d.bodyWidth = 1.0;
    add(d);
  }
  {  // 40: aurora flagship
    PlaneDesign d = Fantasy(40);
    d.body = Hex(0xfff7fd); d.belly = Hex(0xffd6f5); d.trim = Hex(0xff4ecd); d.trim2 = Hex(0x3ae0ff);
    d.wing = Hex(0xfdeeff); d.glass = Hex(0x7b5cff); d.glowColor = Hex(0xff7ae0); d.paint = Paint::Stars;
    // Both limits bite here: width allows 248/280, about 0.89, and height 152/161.5, about 0.94,
    // so width decides.
    d.enginesPerSide = 2; d.tail = TailKind::Twin; d.length = 244; d.height = 54; d.span = 104; d.rootChord = 82;
    d.tipChord = 24; d.sweep = 58; d.windowRows = 1; d.windows = 12; d.nose = NoseKind::Round; d.noseLen = 0.28;
    d.halo = true; d.sparkles = true; d.winglets = true; d.canards = true; d.bodyWidth = 1.0;
    add(d);
  }
  return v;
}

}  // namespace

const std::vector<PlaneDesign>& PlaneDesigns() {
  // Built on the first call and kept until the program ends, so the references that drawing code
  // holds to single designs stay valid. The vector is const because such references would dangle
  // if it grew.
  static const std::vector<PlaneDesign> designs = Build();
  return designs;
}

}  // namespace art
