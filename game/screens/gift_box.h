// A gift box standing on a parking slot (tag "Box"): the level of the plane inside, whether it is a
// senior box, and its slot. A tap (or the auto-open) opens an ordinary box: half a second later the
// plane inside stands on its slot and the box is gone. A senior box's tap opens its dialog
// "UI/GiftBoxDialog".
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
  // The tap: ignored while a dialog is open or once opened; an ordinary box opens and, kOpenDelay
  // later, gives its plane (merge hint restarted, "openBox" interstitial from player level 4).
  void Tap();

  static constexpr float kOpenDelay = 0.5f;
  static constexpr float kOpenPop = 1.2f;

  void OnMouseUpAsButton() override { Tap(); }
  std::string TypeName() const override { return "GiftBox"; }

 private:
  // The end of the opening: the box leaves and its plane takes the slot.
  void Release();
  bool _opened = false;
};

}  // namespace game
