/*
 * Holds what a gift box contains and sends both the player's tap and the timed opening through Tap
 * to the handler connected in FieldFeatures.
 */
#include "game/field/gift_box.h"

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/timer.h"
#include "game/field/field_features.h"
#include "game/field/parking_place.h"

namespace game {

void GiftBox::SetBox(int32_t index, ParkingPlace* place, bool isHigher) {
  planeIndex = index;
  parkPlace = place;
  IsHigher = isHigher;
  if (isHigher && boxRenderer && higherBox) boxRenderer->SetSprite(higherBox);
}

void GiftBox::StartAutoOpen() {
  // The Ref is tested when the timer fires, before the box is used.
  engine::Ref<GiftBox> self(this);
  engine::Timer::Schedule(this, 3.f, [self] {
    if (self) self->Tap();
  });
}

void GiftBox::OpenBox() {
  _opened = true;
  if (auto* anim = GetComponent<engine::Animator>()) anim->SetTrigger("open");
}

void GiftBox::Tap() {
  if (FieldFeatures::Ins().tapBox) FieldFeatures::Ins().tapBox(this);
}

}  // namespace game
