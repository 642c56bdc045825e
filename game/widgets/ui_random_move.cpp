/*
 * Moves its object in straight lines between random points on a circle. Update either interpolates
 * towards the current destination by elapsed time or, once close enough, picks the next point and
 * restarts the timer.
 */
#include "game/widgets/ui_random_move.h"

#include <cmath>
#include <random>

#include "engine/random.h"
#include "engine/time.h"

namespace game {
namespace {

// Whole degrees, 0 to 359.
int NextAngle() {
  std::mt19937& rng = engine::Random::Engine();
  return std::uniform_int_distribution<int>(0, 359)(rng);
}

}  // namespace

void UIRandomMove::Start() {
  // All three points start equal, so the first Update finds a distance of 0 and picks a
  // destination at once.
  originPos = startPos = destination = transform()->localPosition();
}

void UIRandomMove::Update() {
  engine::Vec3 pos = transform()->localPosition();
  if (engine::Vec3::Distance(pos, destination) >= offset) {
    Timer += engine::Time::deltaTime();
    // With distance 10 and Speed 1 the trip takes 10 seconds, so Timer 2.5 gives t = 0.25. A Speed
    // of zero or less jumps straight to the destination.
    float span = Speed > 0 ? distance / Speed : 0;
    float t = span > 0 ? std::min(1.f, Timer / span) : 1.f;
    transform()->SetLocalPosition(engine::Vec3::Lerp(startPos, destination, t));
    return;
  }
  float rad = static_cast<float>(NextAngle()) * 3.14159265358979f / 180.f;
  // Sine goes to x, so angle 0 is straight along +y and 90 along +x.
  destination = originPos + engine::Vec3(std::sin(rad) * Radius, std::cos(rad) * Radius, 0);
  startPos = pos;
  distance = engine::Vec3::Distance(startPos, destination);
  Timer = 0;
}

}  // namespace game
