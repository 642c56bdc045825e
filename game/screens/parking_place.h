// One parking slot of the merge field. What stands on it is its first child object: a plane (tag
// "Plane") or a gift box (tag "Box"); a slot without children is empty.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

namespace game {

class Plane;
class GiftBox;

class ParkingPlace : public engine::Component {
 public:
  bool IsEmpty() const;
  Plane* GetPlane() const;
  GiftBox* GetBox() const;
  // The slot's position among the slots (its sibling index under the parking manager).
  int32_t GetPlaceIndex() const;
  // When a gift box stands here, its open action runs 3 s later (owned by the box).
  void CheckAutoOpenGift();

  std::string TypeName() const override { return "ParkingPlace"; }
};

}  // namespace game
