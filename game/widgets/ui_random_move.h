// A decoration that drifts from point to point on a circle of `Radius` around where it started, at
// `Speed` units per second, picking the next point once it is within `offset` of the last.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace game {

class UIRandomMove : public engine::Component {
 public:
  float Radius = 10;
  float offset = 0.1f;
  float Speed = 1;
  engine::Vec3 originPos, destination, startPos;
  float distance = 0;
  float Timer = 0;

  // The angle source (whole degrees 0..359); tests replace it. Null restores the random one.
  static void SetAngleSource(std::function<int()> source);
  std::string TypeName() const override { return "UIRandomMove"; }

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
