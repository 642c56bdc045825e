#include "game/screens/field_focus.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/focus.h"
#include "game/screens/field_art.h"
#include "game/screens/gift_box.h"
#include "game/screens/home_controller.h"
#include "game/screens/parking_manager.h"
#include "game/screens/parking_place.h"
#include "game/screens/plane.h"
#include "game/screens/run_slot_manager.h"

namespace game {
namespace {

// How high a carried plane floats over the spot the focus is on (world units).
constexpr float kLift = 0.32f;
constexpr float kLiftScale = 1.15f;  // and grows a little, as if nearer
// The runway's focus box: the strip from its bottom to its finish line, around the runway object.
constexpr engine::Vec2 kRunwaySize{1.25f, 7.1f};
constexpr engine::Vec2 kRunwayOffset{0, -0.02f};

HomeController* Home() { return HomeController::Ins; }

void SetOrder(Plane* p, int order) {
  if (auto* r = p->GetComponent<engine::SpriteRenderer>()) r->sortingOrder = order;
}

bool Same(const engine::Affine2& a, const engine::Affine2& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

void FieldFocus::Awake() {
  Ins = this;
  engine::Ref<FieldFocus> self(this);
  _backHandler = engine::FocusNavigator::AddBackHandler([self] { return self && self->PutBack(); });
}

void FieldFocus::OnDestroy() {
  engine::FocusNavigator::RemoveBackHandler(_backHandler);
  if (_carried) EndCarry();
  if (Ins == this) Ins = nullptr;
}

engine::Focusable* FieldFocus::Target(engine::GameObject* g, bool field) {
  if (!g) return nullptr;
  if (auto* f = g->GetComponent<engine::Focusable>()) return f;
  auto* f = g->AddComponent<engine::Focusable>();
  f->group = kGroup;
  engine::Ref<engine::GameObject> target(g);
  Keep(f->onSubmit.Connect([this, target] {
    if (target) Submit(target.get());
  }));
  if (!field) f->SetEnabled(false);  // the runway and the bin only take the focus while carrying
  return f;
}

// Slots come with level-ups: every slot without a focus target gets one.
void FieldFocus::AttachTargets() {
  if (ParkingManager* parking = ParkingManager::Ins)
    for (ParkingPlace* p : parking->places)
      if (p) Target(p->gameObject(), true);
  if (!_runway && RunSlotManager::Ins) {
    _runway = engine::Ref(RunSlotManager::Ins->gameObject());
    if (engine::Focusable* f = Target(_runway.get(), false)) {
      f->worldSize = kRunwaySize;
      f->worldOffset = kRunwayOffset;
    }
  }
  if (!_bin && Home() && Home()->deleteBin) {
    _bin = Home()->deleteBin;
    Target(_bin.get(), false);
  }
}

// A slot's focus box takes in its plane's level badge, which stands out over the slot's corner: the
// ring goes around both instead of through the number. A box is measured again only when its slot,
// its plane or the badge moved, turned, changed size or picture.
void FieldFocus::FitSlotBoxes() {
  ParkingManager* parking = ParkingManager::Ins;
  if (!parking) return;
  if (_fits.size() < parking->places.size()) _fits.resize(parking->places.size());
  for (size_t i = 0; i < parking->places.size(); ++i) {
    ParkingPlace* p = parking->places[i];
    auto* f = p ? p->GetComponent<engine::Focusable>() : nullptr;
    auto* slot = p ? p->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!f || !slot) continue;
    Plane* plane = p->GetPlane();
    engine::SpriteRenderer* badge = plane && plane != _carried.get() ? plane->levelBadge : nullptr;
    if (badge && (!badge->enabled() || !badge->gameObject()->activeInHierarchy())) badge = nullptr;
    SlotFit now{badge ? plane->InstanceId() : 0, slot->sprite.get(), badge ? badge->sprite.get() : nullptr,
                slot->transform()->LocalToWorld(), badge ? badge->transform()->LocalToWorld() : engine::Affine2{}, true};
    SlotFit& was = _fits[i];
    if (was.measured && was.plane == now.plane && was.slotSprite == now.slotSprite &&
        was.badgeSprite == now.badgeSprite && Same(was.slotAt, now.slotAt) && Same(was.badgeAt, now.badgeAt))
      continue;
    was = now;
    if (!badge) {
      f->worldSize = {};
      f->worldOffset = {};
      continue;
    }
    const engine::Rect a = slot->WorldBounds(), b = badge->WorldBounds();
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    const float w = std::max(a.xMax(), b.xMax()) - x, h = std::max(a.yMax(), b.yMax()) - y;
    const engine::Vec3 at = p->transform()->position();
    f->worldSize = {w, h};
    f->worldOffset = {x + w / 2 - at.x, y + h / 2 - at.y};
  }
}

void FieldFocus::Update() {
  AttachTargets();
  FitSlotBoxes();
  if (!_carried) {
    if (_from) EndCarry();  // the plane went away while carried (a merge elsewhere, a sale)
    return;
  }
  // A touch, or a dialog coming up, ends the carry.
  if (!engine::FocusNavigator::remoteMode() || (Home() && Home()->IsDialogShowed()) || _carried->isMerging()) {
    PutBack();
    return;
  }
  engine::GameObject* at = engine::FocusNavigator::current();
  if (!at) return;
  engine::Vec3 p = DropPoint(at);
  engine::Transform* t = _carried->transform();
  engine::Vec3 goal{p.x, p.y + kLift, t->position().z};
  engine::Vec3 now = t->position();
  // Glides over in a few frames rather than jumping.
  t->SetPosition(now + (goal - now) * 0.35f);
}

engine::Vec3 FieldFocus::DropPoint(engine::GameObject* target) const {
  return target->transform()->position();
}

void FieldFocus::Submit(engine::GameObject* target) {
  if (!target || !Home()) return;
  if (_carried) {
    DropOn(target);
    return;
  }
  auto* slot = target->GetComponent<ParkingPlace>();
  if (!slot) return;
  if (GiftBox* box = slot->GetBox()) {
    box->Tap();
    return;
  }
  Plane* plane = slot->GetPlane();
  if (!plane || plane->isMerging() || Home()->IsDialogShowed()) return;
  if (plane->flying) {
    // A press and a release on the ghost: it calls its plane back.
    plane->OnMouseDown();
    plane->OnMouseUp();
    return;
  }
  PickUp(plane, slot);
}

void FieldFocus::PickUp(Plane* plane, ParkingPlace* slot) {
  plane->OnMouseDown();
  if (!Home()->PlaneIsPress) return;
  _carried = engine::Ref(plane);
  _from = engine::Ref(slot);
  Home()->HideTip(plane);
  SetOrder(plane, field_art::kOrderDragged);
  _scale = plane->transform()->localScale();
  plane->transform()->SetLocalScale(_scale * kLiftScale);
  if (_runway)
    if (auto* f = _runway->GetComponent<engine::Focusable>()) f->SetEnabled(true);
  if (_bin)
    if (auto* f = _bin->GetComponent<engine::Focusable>()) f->SetEnabled(true);
  engine::FocusNavigator::SetOnlyGroup(kGroup);
}

void FieldFocus::DropOn(engine::GameObject* target) {
  Plane* plane = _carried.get();
  ParkingPlace* from = _from.get();
  engine::Vec3 p = DropPoint(target);
  plane->transform()->SetPosition({p.x, p.y, plane->transform()->position().z});
  EndCarry();
  plane->OnMouseUp();  // the release's rules: merge, swap, park, take off, sell or back
  // The focus stays on the field: on the slot dropped on, else on the slot the plane came from.
  if (target->GetComponent<ParkingPlace>()) engine::FocusNavigator::SetFocus(target);
  else if (from) engine::FocusNavigator::SetFocus(from->gameObject());
}

bool FieldFocus::PutBack() {
  Plane* plane = _carried.get();
  if (!plane) return false;
  ParkingPlace* from = _from.get();
  if (from) plane->transform()->SetPosition(from->transform()->position());
  EndCarry();
  plane->OnMouseUp();  // released on its own slot: it snaps back
  if (from) engine::FocusNavigator::SetFocus(from->gameObject());
  return true;
}

void FieldFocus::EndCarry() {
  if (Plane* plane = _carried.get()) {
    SetOrder(plane, field_art::kOrderPlane);
    plane->transform()->SetLocalScale(_scale);
  }
  _carried.reset();
  _from.reset();
  engine::FocusNavigator::SetOnlyGroup("");
  if (_runway)
    if (auto* f = _runway->GetComponent<engine::Focusable>()) f->SetEnabled(false);
  if (_bin)
    if (auto* f = _bin->GetComponent<engine::Focusable>()) f->SetEnabled(false);
}

}  // namespace game
