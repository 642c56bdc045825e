// Movement along a path of waypoints at an even speed, optionally turning to face along it.
//
//   DOPath(plane, roadPoints, 6.f, {.type = PathType::CatmullRom, .facing = PathFacing::Up})
//       .SetEase(Ease::Linear).OnComplete(...);
//
// The path starts at the object's position when the tween starts and runs through the waypoints.
// Facing turns the object about z (2D) so that its local +y (Up) or +x (Right) axis points along the
// direction of travel, also when the tween plays backwards.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

enum class PathType : uint8_t { Linear, CatmullRom };
enum class PathFacing : uint8_t { None, Up, Right };

struct PathOptions {
  PathType type = PathType::Linear;
  PathFacing facing = PathFacing::None;
  bool closed = false;  // returns to the start point at the end
  int resolution = 10;  // Catmull-Rom: straight pieces per segment
};

// World positions (and world rotation when facing).
Tween DOPath(Transform* t, std::vector<Vec3> waypoints, float duration, PathOptions options = {});
// Positions in the parent's space (and local rotation when facing).
Tween DOLocalPath(Transform* t, std::vector<Vec3> waypoints, float duration, PathOptions options = {});

}  // namespace engine
