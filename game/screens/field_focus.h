// Remote play on the field: the parking slots take the focus beside the screen's buttons, and OK on a
// plane picks it up. The carried plane lifts and follows the focus, which then moves over the slots,
// the runway and the delete bin only; OK drops it there with the rules of a drag's release (merge,
// swap, park, take off, sell), Back puts it back on its slot. OK on a flying plane's ghost calls it
// back, OK on a gift box opens it. A pointer press, or a dialog coming up, puts a carried plane back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Focusable;
}

namespace game {

class ParkingPlace;
class Plane;

class FieldFocus : public engine::Component {
 public:
  static constexpr const char* kGroup = "Field";
  static inline FieldFocus* Ins = nullptr;

  // The plane being carried, or null.
  Plane* carried() const { return _carried.get(); }
  // The slot the carried plane came from.
  ParkingPlace* carriedFrom() const { return _from.get(); }
  // OK on a field target (a slot, the runway, the bin).
  void Submit(engine::GameObject* target);
  // Puts the carried plane back on its slot; false when nothing was carried.
  bool PutBack();

  std::string TypeName() const override { return "FieldFocus"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void AttachTargets();
  void FitSlotBoxes();
  engine::Focusable* Target(engine::GameObject* g, bool field);
  void PickUp(Plane* plane, ParkingPlace* slot);
  void DropOn(engine::GameObject* target);
  void EndCarry();
  engine::Vec3 DropPoint(engine::GameObject* target) const;
  engine::Ref<Plane> _carried;
  engine::Ref<ParkingPlace> _from;
  engine::Ref<engine::GameObject> _runway, _bin;
  engine::Vec3 _scale{1, 1, 1};  // the carried plane's own scale
  // What each slot's box was measured from: it is measured again only when that changes.
  struct SlotFit {
    uint64_t plane = 0;  // the badge's plane, 0 for none shown
    const void* slotSprite = nullptr;
    const void* badgeSprite = nullptr;
    engine::Affine2 slotAt, badgeAt;
    bool measured = false;
  };
  std::vector<SlotFit> _fits;
  int _backHandler = 0;
};

}  // namespace game
