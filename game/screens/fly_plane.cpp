/*
 * Moves a launched plane's flying object with one tween at a time, held in _move: either a lap
 * along the road or the straight flight home. Each finished lap starts the next through
 * CompleteMoving, until Return kills the lap tween. getStart is armed per lap and cleared by the
 * finish-line trigger, so one lap pays once.
 */
#include "game/screens/fly_plane.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider_2d.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/transform_tweens.h"
#include "game/screens/guide_manager.h"
#include "game/screens/home_controller.h"
#include "game/screens/plane.h"
#include "game/core/utils.h"
#include "game/widgets/sound.h"

namespace game {

std::vector<engine::Vec3> RoadPath::WorldPoints() const {
  std::vector<engine::Vec3> out;
  out.reserve(points.size());
  for (const engine::Vec3& p : points) out.push_back(transform()->TransformPoint(p));
  return out;
}

void FlyPlane::FlyARound() {
  getStart = true;
  ++_laps;
  if (!plane || !RoadPath::Ins) return;
  // The plane's speed value is used as seconds per lap: 6 gives a lap of 6 s, or 4 s under the
  // boost.
  float duration = LapDuration(plane->speed, Utils::IsSpeedX2());
  engine::Ref<FlyPlane> self(this);
  _move = engine::DOPath(transform(), RoadPath::Ins->WorldPoints(), duration,
                         {.type = engine::PathType::CatmullRom, .facing = engine::PathFacing::Up})
              .SetEase(engine::Ease::Linear)
              .OnComplete([self] {
                if (self && !self->returning) self->CompleteMoving();
              });
}

void FlyPlane::Return() {
  returning = true;
  if (Sound::instance) Sound::instance->Play(Sound::Others::Return, 1);
  _move.Kill();
  if (!plane) {
    CompleteReturn();
    return;
  }
  engine::Vec3 from = transform()->position();
  engine::Vec3 to = plane->transform()->position();
  // Keeping the object's own z makes the flight purely two-dimensional.
  to.z = from.z;
  engine::Vec2 d = engine::Vec2(to) - engine::Vec2(from);
  // The angle turns the object's up axis to the target: d = (1, 0) gives -90 degrees, (0, 1) gives
  // 0. A near-zero distance has no direction, so the old rotation stays.
  if (d.Length() > 1e-4f) transform()->SetRotation(std::atan2(-d.x, d.y) * 180.f / 3.14159265f);
  engine::Ref<FlyPlane> self(this);
  _move = engine::DOMove(transform(), to, kReturnSpeed)
              .SetSpeedBased(true)
              .SetEase(engine::Ease::Linear)
              .OnComplete([self] {
                if (self) self->CompleteReturn();
              });
}

void FlyPlane::CompleteReturn() {
  returning = false;
  engine::Destroy(gameObject());
  if (plane) plane->OnCompleteReturn();
  if (!Utils::IsGuideDone()) {
    Utils::SetReturnedPlane();
    if (GuideManager::Ins) GuideManager::Ins->HideGuides();
    // The tutorial is over: the finger hints take over from here instead of waiting for the next move.
    if (HomeController::Ins) HomeController::Ins->GetTip();
  }
}

void FlyPlane::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!getStart || !other || !other->CompareTag("FinishGoal")) return;
  getStart = false;
  if (plane) plane->FinishRound(PayShare());
}

float FlyPlane::PayShare() const {
  if (_laps > 1) return 1;
  float duration = _move.Duration();
  if (!_move || duration <= 0) return 1;
  // Crossing 6 s into a first lap of 8 s pays 0.75.
  return std::clamp(_move.Elapsed() / duration, 0.f, 1.f);
}

}  // namespace game
