#include "game/screens/gift_box.h"

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/timer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "game/screens/gift_box_dialog.h"
#include "game/screens/home_controller.h"
#include "game/screens/parking_place.h"
#include "game/core/utils.h"
#include "game/client/interstitial.h"
#include "game/widgets/sound.h"

namespace game {

void GiftBox::SetBox(int32_t index, ParkingPlace* place, bool isHigher) {
  planeIndex = index;
  parkPlace = engine::Ref(place);
  IsHigher = isHigher;
  if (isHigher && boxRenderer && higherBox) boxRenderer->SetSprite(higherBox);
}

void GiftBox::StartAutoOpen() {
  engine::Ref<GiftBox> self(this);
  engine::Timer::Schedule(this, 3.f, [self] {
    if (self) self->Tap();
  });
}

void GiftBox::OpenBox() {
  _opened = true;
  if (Sound::instance) Sound::instance->Play(Sound::Others::BoxOpen, 1);
  if (auto* anim = GetComponent<engine::Animator>()) {
    anim->SetTrigger("open");
    return;
  }
  // No opening animation on this box: a short pop over the half second before the plane appears.
  engine::Transform* t = transform();
  engine::DOScale(t, t->localScale() * kOpenPop, kOpenDelay * 0.5f)
      .SetLoops(2, engine::LoopType::Yoyo)
      .SetEase(engine::Ease::OutQuad);
}

void GiftBox::Tap() {
  if (_opened || HomeController::IsDialogShowed()) return;
  if (IsHigher) {  // a senior box stays on the field until its dialog pays the reward
    GiftBoxDialog::Show(this);
    return;
  }
  OpenBox();
  engine::Ref<GiftBox> self(this);
  engine::Timer::Schedule(this, kOpenDelay, [self] {
    if (self) self->Release();
  });
}

void GiftBox::Release() {
  ParkingPlace* place = parkPlace.get();
  int32_t index = planeIndex;
  engine::Destroy(gameObject());  // leaves the slot at once, so the plane is what stands on it
  HomeController* home = HomeController::Ins;
  if (!home) return;
  if (place) home->SpawnAPlane(index, place, false);
  home->SaveGame();  // the box becomes its plane in the record at once
  home->GetTip();
  if (Utils::GetPlayerLevel() >= 4) Interstitial::Show("openBox");
}

}  // namespace game
