// The field's camera rule for tall screens: on a screen at least twice as tall as wide (whole-number
// quotient of height by width), the camera shows more (orthographic size 7) and the background is
// enlarged by 0.1 in x and y.
#pragma once

#include <string>

#include "engine/object.h"

namespace game {

class MainCamera : public engine::Component {
 public:
  static constexpr float kTallSize = 7;
  engine::Ref<engine::GameObject> bg;

  // Applies the rule for a screen size to a camera and a background (either may be null).
  static bool Apply(int width, int height, engine::Component* camera, engine::GameObject* background);
  // The camera's size as built, before the rule: what a screen of ordinary shape shows.
  float builtSize() const { return builtSize_; }

  std::string TypeName() const override { return "MainCamera"; }

 protected:
  void Awake() override;

 private:
  float builtSize_ = 0;
};

}  // namespace game
