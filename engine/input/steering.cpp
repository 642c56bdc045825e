/*
 * Turns the stored stick axes, or else the held arrow keys, into one direction, worked out afresh
 * on each call. SetStick writes the shared g_stick, and Active counts a nonzero direction or a
 * held press key as steering.
 */
#include "engine/input/steering.h"

#include <cmath>

#include "engine/input/input.h"

namespace engine {
namespace {

Vec2 g_stick;

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

Vec2 Steering::stick() { return g_stick; }
void Steering::SetStick(Vec2 axes) { g_stick = axes; }

Vec2 Steering::Direction() {
  float len = Length(g_stick);
  // With a dead zone of 0.25, a stick length of 0.625 comes out as 0.375 / 0.75 = 0.5.
  if (len >= kDeadZone) {
    // Rescaled so that the dead zone's edge is 0 and a full push is 1.
    float k = std::min(1.f, (len - kDeadZone) / (1 - kDeadZone)) / len;
    return {g_stick.x * k, g_stick.y * k};
  }
  Vec2 d{(Input::GetKey(KeyCode::Right) ? 1.f : 0.f) - (Input::GetKey(KeyCode::Left) ? 1.f : 0.f),
         (Input::GetKey(KeyCode::Up) ? 1.f : 0.f) - (Input::GetKey(KeyCode::Down) ? 1.f : 0.f)};
  float l = Length(d);
  // Opposite keys cancel to a zero vector, which must not be divided by its length.
  return l > 0 ? Vec2{d.x / l, d.y / l} : Vec2{};
}

bool Steering::FingerDown() { return Input::GetKey(KeyCode::Space) || Input::GetKey(KeyCode::Return); }

bool Steering::Active() {
  Vec2 d = Direction();
  return d.x != 0 || d.y != 0 || FingerDown();
}

}  // namespace engine
