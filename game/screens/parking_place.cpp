#include "game/screens/parking_place.h"

#include "engine/timer.h"
#include "game/screens/gift_box.h"
#include "game/screens/plane.h"

namespace game {

namespace {
// What stands on the slot: its first child, passing over objects already destroyed in this frame (a
// merged or sold plane leaves its slot at once, not at the end of the frame).
engine::GameObject* FirstChild(const engine::Component* c) {
  for (engine::Transform* t : c->transform()->children())
    if (!t->gameObject()->IsDestroying()) return t->gameObject();
  return nullptr;
}
}  // namespace

bool ParkingPlace::IsEmpty() const { return FirstChild(this) == nullptr; }

Plane* ParkingPlace::GetPlane() const {
  engine::GameObject* g = FirstChild(this);
  return g && g->CompareTag("Plane") ? g->GetComponent<Plane>() : nullptr;
}

GiftBox* ParkingPlace::GetBox() const {
  engine::GameObject* g = FirstChild(this);
  return g && g->CompareTag("Box") ? g->GetComponent<GiftBox>() : nullptr;
}

int32_t ParkingPlace::GetPlaceIndex() const { return transform()->GetSiblingIndex(); }

void ParkingPlace::CheckAutoOpenGift() {
  GiftBox* box = GetBox();
  if (!box) return;
  engine::Ref<GiftBox> ref(box);
  engine::Timer::Schedule(box, 3.f, [ref] {
    if (ref) ref->Tap();
  });
}

}  // namespace game
