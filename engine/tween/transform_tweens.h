// Tweens of a Transform: moves (world and local, per axis), scales, rotations, shakes and punches.
// Every helper targets the transform: the tween dies with it and Tweens::Kill(transform) stops it.
#pragma once

#include "engine/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

enum class RotateMode : uint8_t {
  Fast,           // the short way to the end angles (at most 180 degrees per axis)
  FastBeyond360,  // exactly from the start angles to the given ones, full turns included
  Add,            // the given angles are added to the start angles
};

Tween DOMove(Transform* t, Vec3 to, float duration);
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOMoveZ(Transform* t, float to, float duration);
Tween DOLocalMove(Transform* t, Vec3 to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOLocalMoveZ(Transform* t, float to, float duration);

// Local scale.
Tween DOScale(Transform* t, Vec3 to, float duration);
Tween DOScale(Transform* t, float uniform, float duration);
Tween DOScaleX(Transform* t, float to, float duration);
Tween DOScaleY(Transform* t, float to, float duration);
Tween DOScaleZ(Transform* t, float to, float duration);

// Euler angles in degrees; 2D objects turn about z: DORotate(t, {0, 0, 90}, 0.3f).
Tween DORotate(Transform* t, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);

// Shakes: random jitter around the start value that ends where it began. `vibrato`: jolts per second;
// `randomness` 0..180: how far each jolt's direction strays from the opposite of the last one;
// `fadeOut`: the jolts shrink towards the end. Strength per axis (a 2D rotation shake: {0, 0, deg}).
Tween DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);
// Punches: a push by `punch` that springs back, `vibrato` swings per second; `elasticity` 0..1 is how
// far each back swing goes past the start.
Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

}  // namespace engine
