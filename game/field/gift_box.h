// A gift box standing on a parking slot (tag "Box"): the level of the plane inside, whether it is a
// senior box, and its slot. The field saves and restores boxes; dropping and opening them belong to
// the gift-box feature, which connects the tap through FieldFeatures::tapBox.
#pragma once

#include <cstdint>
#include <string>

#include "engine/input/mouse_handler.h"
#include "engine/object.h"
#include "engine/render/sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class ParkingPlace;

class GiftBox : public engine::Component, public engine::IMouseHandler {
 public:
  engine::SpriteRenderer* boxRenderer = nullptr;
  engine::SpritePtr higherBox;           // look of a senior box
  engine::Ref<ParkingPlace> parkPlace;
  int32_t planeIndex = 0;                // level of the plane inside - 1
  bool IsHigher = false;

  void SetBox(int32_t index, ParkingPlace* place, bool isHigher);
  // After 3 s, acts as if the box were tapped (owned by the box).
  void StartAutoOpen();
  // The opening has started: a second tap is ignored.
  void OpenBox();
  bool opened() const { return _opened; }
  // The tap: handed to the gift-box feature.
  void Tap();

  void OnMouseUpAsButton() override { Tap(); }
  std::string TypeName() const override { return "GiftBox"; }

 private:
  bool _opened = false;
};

}  // namespace game
