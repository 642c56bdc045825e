// Constant motion: `Move` translates its object by `speed` per second, `Rotate` turns it by
// `eulerAngle` degrees per second (game time when `timeScale`, else real time), every frame.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/text.h"

namespace game {

class Move : public engine::Component {
 public:
  engine::Vec3 speed{0, 0, 10};
  std::string TypeName() const override { return "Move"; }

 protected:
  void Update() override;
};

class Rotate : public engine::Component {
 public:
  engine::Vec3 eulerAngle;
  bool timeScale = true;
  std::string TypeName() const override { return "Rotate"; }

 protected:
  void Update() override;
};

// Shows a loading line: no text hides the object, any text shows it.
class LoadingItem : public engine::Component {
 public:
  engine::Ref<engine::Text> Text;  // the text on the object (or below it) unless set
  void SetText(const std::string* text);
  void SetText(const std::string& text) { SetText(&text); }
  std::string TypeName() const override { return "LoadingItem"; }
};

}  // namespace game
