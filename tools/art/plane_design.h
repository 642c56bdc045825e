// One description per plane level, shared by the side and the top view so both pictures of a
// level show the same aircraft: shape, colours, engines and markings.
#pragma once

#include <vector>

#include "tools/art/draw_utils.h"

namespace art {

enum class NoseKind { Prop, Round, Airliner, Pointed, Needle };
enum class CockpitKind { Cabin, Bubble, Windscreen, Visor };
enum class WingPos { Low, Mid, High };
enum class WingShape { Straight, Tapered, Swept, Delta, Wing };  // Wing = flying wing / blended body
enum class TailKind { Classic, TTail, Twin, Triple, None };
enum class EngineKind { None, NoseProp, WingProp, Turboprop, Fan, RearFan, TriFan, Jet, Rocket, Ion };
enum class Paint { Plain, Cheat, Belly, Swoosh, Checker, Sunburst, Flame, Racing, Lightning, Neon, Stars };

struct PlaneDesign {
  int level = 1;
  double scale = 1.0;  // overall size inside the sprite frame

  // Fuselage (side-view pixels at scale 1).
  double length = 200;
  double height = 44;
  NoseKind nose = NoseKind::Round;
  double noseLen = 0.18;   // fraction of the length taken by the nose
  double tailLen = 0.28;   // fraction taken by the rear taper
  double tailRise = 0.6;   // upsweep of the rear underside, 0..1
  double hump = 0;         // extra height of an upper deck over the front, fraction of height
  double bodyWidth = 0.85; // top-view width relative to the side-view height

  Color body = Hex(0xffffff);
  Color belly = Hex(0xdde6f0);
  Color trim = Hex(0x2a7de1);
  Color trim2 = Hex(0xffc933);
  Color wing = Hex(0xe8eef5);
  Color glass = Hex(0x3a4e8c);
  Paint paint = Paint::Cheat;
  bool noseCap = false;     // nose painted in trim2 (heat shield, radome)
  CockpitKind cockpit = CockpitKind::Windscreen;
  int windowRows = 1;
  int windows = 12;

  // Wings (span, chords and sweep in top-view pixels at scale 1).
  WingPos wingPos = WingPos::Low;
  WingShape wingShape = WingShape::Tapered;
  double wingAt = 0.42;    // root leading edge, fraction of length from the nose
  double span = 95;        // half span from the centre line
  double rootChord = 46;
  double tipChord = 20;
  double sweep = 18;       // how far back the tip's leading edge sits
  bool biplane = false;
  bool struts = false;
  bool winglets = false;
  bool canards = false;

  // Tail.
  TailKind tail = TailKind::Classic;
  double finHeight = 0.9;  // relative to the fuselage height
  double finSweep = 0.5;
  double stabSpan = 36;    // half span of the tailplane (top view)

  // Engines: per side, with the nose propeller counted apart.
  EngineKind engine = EngineKind::Fan;
  int enginesPerSide = 1;
  double engineSize = 1.0;
  Color engineColor = Hex(0xdfe5ee);

  // Undercarriage.
  bool gear = true;
  bool tailWheel = false;
  bool bigWheels = false;
  bool floats = false;

  // Effects.
  bool glow = false;
  Color glowColor = Hex(0x66e0ff);
  bool flame = false;
  bool halo = false;
  bool sparkles = false;
};

// The 40 plane levels in order (index 0 = level 1).
const std::vector<PlaneDesign>& PlaneDesigns();

}  // namespace art
