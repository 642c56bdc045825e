/*
 * Runs one plane of the merge field: dragging, dropping, merging, swapping, selling, upgrading and
 * flying. The pointer methods lead to Release, which compares the drop point with the slots, the
 * runway and the bin and picks one outcome. A plane's slot is recorded twice, in parkingPlace and
 * as its transform's parent, and both have to change together, since slots find their plane
 * through their children. Merges and sales are stored before the scene changes, so a refusal needs
 * just SnapBack. The flags flying and _isMerging keep other actions off a busy plane.
 */
#include "game/screens/plane.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/timer.h"
#include "engine/tween/transform_tweens.h"
#include "game/core/stat_event.h"
#include "game/economy/const.h"
#include "game/economy/currency_controller.h"
#include "game/economy/game_data.h"
#include "game/economy/plane_sprite.h"
#include "game/economy/player_level.h"
#include "game/economy/pricing.h"
#include "game/screens/home_layout.h"
#include "game/screens/field_art.h"
#include "game/screens/free_upgrade.h"
#include "game/screens/fly_plane.h"
#include "game/screens/guide_manager.h"
#include "game/screens/home_controller.h"
#include "game/screens/parking_manager.h"
#include "game/screens/parking_place.h"
#include "game/screens/run_slot_manager.h"
#include "game/screens/store_action.h"
#include "game/core/utils.h"
#include "game/client/interstitial.h"
#include "game/widgets/sound.h"

namespace game {

namespace {

HomeController* Home() { return HomeController::Ins; }

void PlaySound(Sound::Others type) {
  if (Sound::instance) Sound::instance->Play(type, 1);
}

void RestartTip() {
  if (Home()) Home()->GetTip();
}

void HideTipOf(Plane* p) {
  if (Home()) Home()->HideTip(p);
}

void FieldChanged() {
  if (Home()) Home()->MarkFieldChanged();
}

std::string UnlockedLevelText() { return std::to_string(Utils::GetUnlockedPlaneLevel()); }

}  // namespace

platform::Decimal Plane::LapCoins(const platform::Decimal& earnings, float airlineFactor, float lapSeconds) {
  return earnings * platform::Decimal(airlineFactor) * platform::Decimal(lapSeconds);
}

// Takes an index counted from 0 while level counts from 1: index 4 makes a level 5 plane.
// Earnings, speed, sprites and badge are all replaced here, so a caller that needs an old value
// has to save it first.
void Plane::SetPlane(int32_t index) {
  level = index + 1;
  earnings = Pricing::GetEarning(index);
  speed = Pricing::GetSpeed(index);
  engine::SpritePtr side = PlaneSprite::Ins ? PlaneSprite::Ins->GetSpriteByIndex(index, PlaneType::Side) : nullptr;
  engine::SpritePtr shown = field_art::Rescale(side, field_art::kSidePlanePpu);
  for (engine::SpriteRenderer* r : sprites)
    if (r) r->SetSprite(shown);
  if (levelBadge) levelBadge->SetSprite(field_art::UI("Level" + std::to_string(level), kBadgePpu));
  ScaleBadge(HomeLayout::Wide());
}

void Plane::ScaleBadge(bool wide) {
  if (!levelBadge) return;
  const float s = wide ? HomeLayout::kWideBadgeScale : 1.f;
  levelBadge->transform()->SetLocalScale({s, s, 1});
}

void Plane::SetSortingOrder(int order) {
  if (auto* r = GetComponent<engine::SpriteRenderer>()) r->sortingOrder = order;
  // The badge keeps a fixed distance from its plane in the drawing order, so both are raised and
  // lowered together by a drag.
  if (levelBadge) levelBadge->sortingOrder = order + kBadgeOrder;
}

void Plane::SnapBack() {
  // The slot, not the spot where the drag began, decides where the plane goes back to.
  if (parkingPlace) transform()->SetPosition(parkingPlace->transform()->position());
}

// ---------------------------------------------------------------- pointer

void Plane::OnMouseDown() {
  // A merging plane takes no press: it may be gone before the release arrives.
  if (Home() && !Home()->IsDialogShowed() && !_isMerging) Home()->PlaneIsPress = true;
}

void Plane::OnMouseDrag() {
  // A flying plane cannot be dragged, but its release still reaches Release, which calls it back.
  if (!Home() || Home()->IsDialogShowed() || flying || _isMerging) return;
  HideTipOf(this);
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vec3 mouse = engine::Input::mousePosition();
  engine::Vec3 world = cam->ScreenToWorldPoint({mouse.x, mouse.y, 10});
  transform()->SetPosition(world);
  SetSortingOrder(field_art::kOrderDragged);
}

void Plane::OnMouseUp() {
  if (!Home()) return;
  Home()->PlaneIsPress = false;  // on every release, or what waits for it (the level-up bonus) waits forever
  if (Home()->IsDialogShowed() || _isMerging) return;
  Release();
  SetSortingOrder(field_art::kOrderPlane);
}

// The tutorial keeps its drops on the first two slots; when the player parked both planes further
// back during the buy step, the guard would leave no move at all, so it only holds while a plane
// stands on one of the first two slots.
bool Plane::FrontSlotsHoldAPlane() {
  ParkingManager* parking = ParkingManager::Ins;
  // With no field to ask, the answer is true, which keeps the tutorial's guard on.
  if (!parking) return true;
  for (int32_t i = 0; i < 2; ++i)
    if (ParkingPlace* p = parking->GetPlace(i); p && p->GetPlane()) return true;
  return false;
}

// Settles a drop by testing the cases in order, each ending the method: a plane in the air, no
// other slot nearby (runway, bin or back), an empty slot, a slot the tutorial forbids, a slot that
// cannot take part, then merge or swap.
void Plane::Release() {
  int32_t step = GuideManager::CurrentStep();
  bool guide = step == 2 || step == 3;
  RunSlotManager* runway = RunSlotManager::Ins;

  // A flying plane's ghost: call it back.
  if (flying) {
    // A second tap during the way back does nothing, or the runway would lose this plane's
    // earnings twice. The plane still counts as flying until OnCompleteReturn.
    if (flyPlane && !flyPlane->returning) {
      flyPlane->Return();
      if (runway) runway->StopAPlane(earnings);
      FieldChanged();
    }
    return;
  }

  ParkingPlace* own = parkingPlace.get();
  // Being near its own slot counts the same as being near none, so the runway and the bin are
  // still tested before the plane snaps back.
  ParkingPlace* near = ParkingManager::Ins ? ParkingManager::Ins->GetNearestPlace(transform()->position()) : nullptr;
  if (!near || near == own) {
    engine::Vec3 pos = transform()->position();
    // The runway's drop zone is narrow and tall: less than 0.5 to either side and less than 3 up
    // or down. A full runway falls through to the bin test and then to SnapBack. Guide step 2
    // forbids take-off, while step 3 forbids just the sale.
    if (runway && !runway->IsFull() && ComparePosition(pos, runway->transform()->position(), 0.5f, 3.0f) && step != 2) {
      StartFly();
      PlaySound(Sound::Others::Start);
      return;
    }
    if (Home() && Home()->deleteBin && ComparePosition(pos, Home()->deleteBin->transform()->position(), 0.5f, 0.5f) &&
        step != 2 && step != 3) {
      DismantlePlane();
      return;
    }
    SnapBack();
    return;
  }

  if (near->IsEmpty() && !guide) {
    transform()->SetPosition(near->transform()->position());
    parkingPlace = engine::Ref(near);
    transform()->SetParent(near->transform());
    FieldChanged();
    return;
  }

  Plane* plane2 = near->GetPlane();
  if (guide && plane2 && near->GetPlaceIndex() >= 2 && FrontSlotsHoldAPlane()) {
    SnapBack();
    return;
  }
  // No plane here means the slot holds something else, such as a gift box, or is empty during the
  // guided steps, when moving to a free slot is not allowed.
  if (!plane2 || plane2->_isMerging) {
    SnapBack();
    PlaySound(Sound::Others::Unswap);
    return;
  }
  // Placed on the target before the outcome is known; if the store refuses the merge, SnapBack
  // undoes it.
  transform()->SetPosition(near->transform()->position());

  int32_t top = PlaneSprite::Ins ? PlaneSprite::Ins->MaxPlaneCount : 0;
  // Two planes of the highest level cannot merge and change places instead, as planes of different
  // levels do.
  if (level == plane2->level && level < top) {
    Merge(plane2, near);
    return;
  }
  // Swap.
  HideTipOf(plane2);
  RestartTip();
  // Remembered because parkingPlace is overwritten next, and the other plane needs this slot to
  // move to.
  ParkingPlace* old = own;
  parkingPlace = engine::Ref(near);
  transform()->SetParent(near->transform());
  if (old) plane2->MoveToPlace(old);
  FieldChanged();
}

// ---------------------------------------------------------------- merging

void Plane::Merge(Plane* b, ParkingPlace* near) {
  // Merging two planes of level n gives level n + 1, whose index is n; that is why n itself is
  // passed to SpawnAPlane below.
  int32_t n = level;
  bool guide = !Utils::IsGuideDone();
  // With level 4 as the highest unlocked, a merge of two level 4 planes unlocks 5, since 4 < 5; a
  // merge of two level 3 planes unlocks nothing.
  bool unlocks = Utils::GetUnlockedPlaneLevel() < n + 1;
  // The tutorial's flag, the new unlocked level, the experience (with a level-up) and the field with
  // the merged plane are one commit; a merge the store refuses does not happen.
  ParkingPlace* own = parkingPlace.get();
  bool stored = StoreAction("A merge into level " + std::to_string(n + 1), [&] {
    if (guide) Utils::SetMergedPlane();
    if (unlocks) Utils::SetUnlockedPlaneLevel(n + 1);
    if (PlayerLevel::Ins) PlayerLevel::Ins->UpdateProgress(PlayerLevel::MergePoints(n));
    if (!Home()) return;
    // The scene keeps the old pair for another half second, so the record is edited by hand: the
    // entries of both slots go out and one plane of the new level goes in at the target slot.
    SaveObject record = Home()->FieldRecord();
    int32_t from = own ? own->GetPlaceIndex() : -1, to = near->GetPlaceIndex();
    std::erase_if(record.listPlanes, [&](const PlaneObject& p) { return p.parkingIndex == from || p.parkingIndex == to; });
    record.listPlanes.push_back({n + 1, false, to});
    record.Store();
  });
  if (!stored) {
    SnapBack();
    return;
  }
  // From here both planes refuse presses, drags and drops, and a delayed take-off is skipped,
  // until the timer below removes them.
  _isMerging = true;
  b->_isMerging = true;
  HideTipOf(this);
  HideTipOf(b);

  if (guide) {
    if (GuideManager::Ins) {
      GuideManager::Ins->HideGuides();
      GuideManager::Ins->UpdateAfter(1.f);
    }
  }

  for (const char* piece : {"MergeLeft", "MergeRight", "MergeGlow"})
    if (engine::Transform* t = transform()->Find(piece)) t->gameObject()->SetActive(true);
  for (engine::SpriteRenderer* r : sprites)
    if (r) r->SetColor({1, 1, 1, r->color.a});
  if (auto* anim = GetComponent<engine::Animator>()) anim->Play("Merge");
  if (auto* r = GetComponent<engine::SpriteRenderer>()) r->SetEnabled(false);
  if (levelBadge) levelBadge->SetEnabled(false);
  // The other plane vanishes at once; this one stays to play the animation for both.
  b->gameObject()->SetActive(false);

  engine::Ref<Plane> a(this), bRef(b);
  engine::Ref<ParkingPlace> target(near);
  // References are captured because either plane or the slot may be gone after half a second. The
  // new plane is made before the old ones are destroyed, as PromoteLevel is called on one of them.
  engine::Timer::Schedule(this, 0.5f, [a, bRef, target, n] {
    HomeController* home = HomeController::Ins;
    Plane* made = nullptr;
    if (home && target) made = home->SpawnAPlane(n, target.get(), true);
    // The plane that was dropped on may be in the air; its flying copy is destroyed here instead
    // of making a return trip.
    if (Plane* b2 = bRef.get(); b2 && b2->flying) {
      b2->flying = false;
      if (RunSlotManager::Ins) RunSlotManager::Ins->StopAPlane(b2->earnings);
      if (b2->flyPlane) engine::Destroy(b2->flyPlane->gameObject());
    }
    if (a && made) a->PromoteLevel(made);
    if (a) {
      HideTipOf(a.get());
      engine::Destroy(a->gameObject());
    }
    if (bRef) {
      HideTipOf(bRef.get());
      engine::Destroy(bRef->gameObject());
    }
    FieldChanged();
    Interstitial::Show("merge", nullptr, nullptr);
  });

  // A first unlock opens the celebration, which plays its own sound, so the merge sound is left to
  // the other case. The dialog wants the index of the merged planes: n - 1.
  if (unlocks) {
    if (Home()) Home()->ShowMergeNewPlane(n - 1);
  } else {
    PlaySound(Sound::Others::Merge);
  }
  RestartTip();
}

// Can offer the freshly merged plane extra levels once the tutorial is done, but never up to the
// highest level reached. With a highest level of 10 the cap is 9: a level 8 plane gets min(2, 9 -
// 8) = 1 extra level, and a level 9 plane gets no offer.
void Plane::PromoteLevel(Plane* plane) {
  if (!Utils::IsGuideDone() || !Utils::GetRandom(5) || !Home()) return;
  int32_t top = Home()->NowPlaneMaxLevel - 1;
  if (plane->level >= top) return;
  int32_t extra = Utils::GetRandom(50) ? 2 : 3;
  FreeUpgrade::Show(plane, plane->level - 1, plane, true, std::min(extra, top - plane->level));
}

// The new level counts at once (the field record of this frame holds it, so a quit or a merge during
// the shake cannot lose a paid upgrade); the shake shows it.
void Plane::UpgradeLevel(int32_t add) {
  HideTipOf(this);
  // SetPlane replaces earnings, and the old share is needed to correct the runway's rate: a rate
  // of 100 with a share going from 8 to 20 becomes 100 - 8 + 20 = 112.
  platform::Decimal before = earnings;
  // SetPlane wants an index: level 4 with 2 added gives index 5, which is level 6.
  SetPlane(level + add - 1);
  // A plane in the air (not on its way back) counts in the runway's rate with its new share.
  if (RunSlotManager* runway = RunSlotManager::Ins; runway && flying && !(flyPlane && flyPlane->returning))
    runway->SetEarningPerSec(runway->earningPerSec - before + earnings);
  if (HomeController* home = HomeController::Ins) home->NowPlaneMaxLevel = std::max(home->NowPlaneMaxLevel, level);
  FieldChanged();
  engine::Ref<Plane> self(this);
  engine::DOShakeRotation(transform(), 0.3f, {0, 0, 50}, 10, 180, false).OnComplete([self] {
    if (self) RestartTip();
  });
}

// The plane belongs to the new slot at once and just its picture glides there, so the slot counts
// as taken from the start. With a speed of 2 it covers 6 units a second.
void Plane::MoveToPlace(ParkingPlace* newPlace) {
  parkingPlace = engine::Ref(newPlace);
  transform()->SetParent(newPlace->transform(), false);
  float unitsPerSecond = speed * 3;
  engine::DOMove(transform(), newPlace->transform()->position(), unitsPerSecond)
      .SetSpeedBased(true)
      .SetEase(engine::Ease::Linear);
}

// ---------------------------------------------------------------- flying

void Plane::StartFlyInSecond(float time) {
  _pendingFly = true;
  engine::Ref<Plane> self(this);
  engine::Timer::Schedule(this, time, [self] {
    if (!self) return;
    self->_pendingFly = false;
    // Checked again when the time is up, as the plane may have taken off or begun to merge while
    // waiting.
    if (!self->flying && !self->_isMerging) self->StartFly();
  });
}

// The plane itself stays parked, half transparent, while a copy made from flyPlaneTemplate does
// the flying. During the tutorial the take-off is also recorded as done.
void Plane::StartFly() {
  if (!Utils::IsGuideDone()) {
    Utils::SetRunnedPlane();
    if (GuideManager::Ins) {
      GuideManager::Ins->HideGuides();
      GuideManager::Ins->UpdateAfter(3.f);
    }
  }
  flying = true;
  RunSlotManager* runway = RunSlotManager::Ins;
  engine::Transform* layer = Home() && Home()->flyLayer ? Home()->flyLayer : nullptr;
  engine::GameObject* g = flyPlaneTemplate.Instantiate(layer);
  if (g) {
    g->transform()->SetRotation(0);
    auto* fly = g->GetComponent<FlyPlane>();
    if (fly) {
      if (fly->spriteRenderer && PlaneSprite::Ins)
        fly->spriteRenderer->SetSprite(
            field_art::Rescale(PlaneSprite::Ins->GetSpriteByIndex(level - 1, PlaneType::Up), field_art::kTopPlanePpu));
      if (!GameData::Ins || GameData::Ins->StartScale) {
        // The template's own scale is read before shrinking, so the copy grows from 0.2 to its
        // proper size in 2 seconds. Without GameData the growth is on.
        engine::Vec3 normal = g->transform()->localScale();
        g->transform()->SetLocalScale({0.2f, 0.2f, 1});
        engine::DOScale(g->transform(), normal, 2.f);
      }
      // Plane and copy are linked in both directions before the flight starts, so each can reach
      // the other.
      fly->plane = engine::Ref(this);
      flyPlane = engine::Ref(fly);
      if (runway && runway->transform()->childCount() > 0)
        g->transform()->SetPosition(runway->transform()->GetChild(0)->position());
      fly->FlyARound();
    }
  }
  // A take-off by dragging leaves the plane on the runway; this puts it back on its slot.
  SnapBack();
  for (engine::SpriteRenderer* r : sprites)
    if (r) r->SetColor({1, 1, 1, 0.5f});
  // Adds what StopAPlane takes off again when the plane is called back.
  if (runway) runway->RunAPlane(earnings);
  FieldChanged();
}

// Pays for one lap, with speed serving as the lap's length in seconds: earnings of 10, a factor of
// 1.5 and a speed of 4 give 60 coins. A share of 0.5 pays 30, and a share of 1 or more pays the
// full lap.
void Plane::FinishRound(float share) {
  PlaySound(Sound::Others::Goal);
  float factor = Const::AirlineIncrease(Utils::GetUnlockedAirlineLevel());
  platform::Decimal paid = LapCoins(earnings, factor, speed);
  if (share < 1) paid = paid * platform::Decimal(share);
  CurrencyController::AddCoin(paid);
  if (RunSlotManager::Ins) RunSlotManager::Ins->ShowGoalAnimation(paid);
}

// The runway's rate is not touched here, because Release already took the earnings off when the
// return began.
void Plane::OnCompleteReturn() {
  for (engine::SpriteRenderer* r : sprites)
    if (r) r->SetColor(engine::Color::White());
  flying = false;
  flyPlane.reset();
  FieldChanged();
}

void Plane::DismantlePlane() {
  // The coins of the sale and the field without the plane: one commit; a refused sale keeps the plane.
  ParkingPlace* own = parkingPlace.get();
  // Pays half the price, so a plane priced 400 brings 200. The plane still stands in the scene at
  // this point, so its entry is taken out of the record by hand.
  bool stored = StoreAction("The sale of a level " + std::to_string(level) + " plane", [&] {
    CurrencyController::AddCoin(Pricing::GetPrice(level - 1) * platform::Decimal(0.5f));
    if (!Home()) return;
    SaveObject record = Home()->FieldRecord();
    int32_t at = own ? own->GetPlaceIndex() : -1;
    std::erase_if(record.listPlanes, [at](const PlaneObject& p) { return p.parkingIndex == at; });
    record.Store();
  });
  if (!stored) {
    SnapBack();
    return;
  }
  PlaySound(Sound::Others::Goal);
  // Needs the plane's position, so it comes before the plane is destroyed.
  if (Home()) Home()->ShowCoinEffect(transform()->position(), true);
  engine::Destroy(gameObject());
  // The slot already reads as empty here, since ParkingPlace passes over objects that are being
  // destroyed.
  FieldChanged();
  StatEvent::PlaneSold.Trigger({{"解锁等级", UnlockedLevelText()}});
}

}  // namespace game
