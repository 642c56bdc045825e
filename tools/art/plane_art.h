// Plane pictures: every level in side view (nose right, parked on its wheels) and in top view
// (nose up, as it flies the lap).
#pragma once

#include "tools/art/atlas_packer.h"
#include "tools/art/plane_design.h"

namespace art {

constexpr int kSidePlaneWidth = 256;
constexpr int kSidePlaneHeight = 160;
constexpr int kTopPlaneSize = 200;

SurfacePtr DrawPlaneSide(const PlaneDesign& d);
SurfacePtr DrawPlaneTop(const PlaneDesign& d);

// "plane00" … and "planetop00" … for every level.
std::vector<Sprite> SidePlaneSprites();
std::vector<Sprite> UpPlaneSprites();

// Shared by both views: propeller disc, flame plume and sparkles.
void PropDisc(cairo_t* cr, double cx, double cy, double rx, double ry);
void Flame(cairo_t* cr, double x, double y, double length, double radius, Color hot, bool sideways);
void Sparkle(cairo_t* cr, double cx, double cy, double r, Color c);
bool IsPale(Color c);

}  // namespace art
