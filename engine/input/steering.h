// Steering without a pointer: a direction from the arrow keys, the d-pad or a gamepad's left stick, and
// a "finger down" from a held button, for play that would otherwise follow a finger.
//
//   engine::Vec2 d = engine::Steering::Direction();   // x right, y up, length at most 1
//   ship += d * shipSpeed * Time::deltaTime();          // move as a dragging finger would
//   bool down = engine::Steering::FingerDown();         // Space, Return, gamepad A or X held
//
// Direction() is the left stick when it is out of its dead zone, else the held arrows (diagonals
// normalised). FingerDown() is true while any of the "press" keys is held (Space, Return, and the
// gamepad's A/X, which read as those keys). Active() tells whether the player steers by keys or stick
// right now, so a mode can follow the pointer when it is not. Read them in Update.
#pragma once

#include "engine/math.h"

namespace engine {

class Steering {
 public:
  static Vec2 Direction();
  static bool FingerDown();
  static bool Active();
  // The left stick (x right, y up, each -1..1); the input module sets it from the gamepad.
  static Vec2 stick();
  static void SetStick(Vec2 axes);
  // Below this length the stick reads as centred.
  static constexpr float kDeadZone = 0.25f;
};

}  // namespace engine
