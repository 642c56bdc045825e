// The 2D contact world: every enabled collider, the pairs touching at the last fixed step, and point
// queries. Each fixed step moves the bodies, then finds touching pairs (sort and sweep on x, each
// layer against the layers it touches; pairs are taken in the order of one sweep over all), then
// reports enters, stays and exits.
//
// A pair is reported when at least one side is a trigger (trigger reports) or when both are solid
// (collision reports); colliders of one body, or of one object, never pair, nor colliders on layers
// that ignore each other. No body is required. Each collider keeps the list of its own contacts, so
// removing one costs what it touches, not what the world holds.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math.h"

namespace engine {

class Collider2D;
class GameObject;

class Physics2D {
 public:
  // The topmost enabled collider containing the world point (see SetPickOrder), or null.
  static Collider2D* OverlapPoint(Vec2 worldPoint);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint);
  // Colliders whose bounds overlap the box (world units).
  static std::vector<Collider2D*> OverlapArea(Rect area);

  // Which of several colliders under a point is on top: the greatest key wins. The default key
  // prefers objects nearer the camera (smaller z) and then later-created objects; the renderer's
  // sorting order can be plugged in here.
  using PickOrder = std::function<double(const Collider2D&)>;
  static void SetPickOrder(PickOrder order);

  // Colliders on layers a and b never touch (a == b: colliders of that layer never touch one
  // another), or touch again when `ignore` is false. A pair touching now ends at the next step.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // One fixed step: body moves, then contact reports. The physics module runs it in each fixed step.
  static void Step(float dt);
  // Number of touching pairs (diagnostics, tests).
  static size_t ContactCount();
  static size_t ColliderCount();

  // Collider registry (colliders call these from OnEnable/OnDisable). Unregistering reports the exit
  // of every pair the collider was in.
  static void Register(Collider2D* c);
  static void Unregister(Collider2D* c);
  // Forgets everything (tests).
  static void Reset();
};

// Installs the fixed-step hook (once).
void InstallPhysics2D();
void ShutdownPhysics2D();

}  // namespace engine
