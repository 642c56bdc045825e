#include "game/screens/guide_manager.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/field_focus.h"
#include "game/screens/guide_pointer.h"
#include "game/screens/home_controller.h"
#include "game/screens/parking_manager.h"
#include "game/screens/parking_place.h"
#include "game/screens/plane.h"
#include "game/screens/run_slot_manager.h"
#include "game/core/pref_store.h"
#include "game/core/utils.h"
#include "game/localization/localized_util.h"
#include "game/widgets/dialog_skin.h"

namespace game {

int32_t ChooseGuideStep(int32_t buyedPlane, bool mergedPlane, bool runnedPlane, bool returnedPlane) {
  if (buyedPlane <= 1) return 1;
  if (!mergedPlane) return 2;
  if (!runnedPlane) return 3;
  if (!returnedPlane) return 4;
  return 0;
}

GuideProgress RecoverGuideProgress(GuideProgress p, GuideField f) {
  if (f.boxes > 0) return p;
  int32_t planes = f.parked + f.flying;
  switch (ChooseGuideStep(p.buyedPlane, p.mergedPlane, p.runnedPlane, p.returnedPlane)) {
    case 1:
      // Counted purchases cannot exceed the planes: one more to buy for each missing.
      if (planes < p.buyedPlane) p.buyedPlane = planes;
      break;
    case 2:
      if (!f.pair) p.buyedPlane = std::min(f.parked, 1);
      break;
    case 3:
      if (f.parked == 0 && f.flying > 0) p.runnedPlane = true;  // already off: call it back
      else if (planes == 0) p.buyedPlane = 0;
      break;
    case 4:
      if (f.flying > 0) break;
      p.runnedPlane = false;
      if (f.parked == 0) p.buyedPlane = 0;
      break;
    default:
      break;
  }
  return p;
}

namespace {

// The field as the tutorial sees it (positions are world positions; nothing without parking slots).

// The first slot holding a plane.
engine::Transform* FirstPlaneSlot() {
  if (ParkingManager::Ins)
    if (ParkingPlace* place = ParkingManager::Ins->GetFirstPlace(1)) return place->transform();
  return nullptr;
}

// The plane on the first slot holding one, and whether it flies.
Plane* FirstSlotPlane() {
  if (ParkingManager::Ins)
    if (ParkingPlace* place = ParkingManager::Ins->GetFirstPlace(1)) return place->GetPlane();
  return nullptr;
}

engine::Transform* FirstRunwaySlot() {
  // The runway's first child is the lap start marker, outside the drop zone: aim at the first slot.
  if (RunSlotManager::Ins && !RunSlotManager::Ins->listSlot.empty() && RunSlotManager::Ins->listSlot.front())
    return RunSlotManager::Ins->listSlot.front()->transform();
  return nullptr;
}

// Parking slot `index`, or null.
engine::Transform* ParkingSlot(int32_t index) {
  if (ParkingManager::Ins)
    if (ParkingPlace* place = ParkingManager::Ins->GetPlace(index)) return place->transform();
  return nullptr;
}

// The slot of the `n`-th plane in slot order (0: the first slot holding a plane), or null.
engine::Transform* PlaneSlot(int32_t n) {
  if (ParkingManager::Ins)
    for (ParkingPlace* place : ParkingManager::Ins->places)
      if (place && place->GetPlane() && n-- == 0) return place->transform();
  return nullptr;
}

// What stands on the parking slots (nothing while two planes merge).
std::optional<GuideField> CountFieldPlanes() {
  if (!ParkingManager::Ins || ParkingManager::Ins->places.empty()) return std::nullopt;
  GuideField f;
  std::vector<int32_t> levels;
  for (ParkingPlace* place : ParkingManager::Ins->places) {
    if (!place) continue;
    if (place->GetBox()) ++f.boxes;
    Plane* plane = place->GetPlane();
    if (!plane) continue;
    if (plane->isMerging()) return std::nullopt;  // the field is changing: look again later
    if (plane->flying || plane->takingOff()) {
      ++f.flying;
    } else {
      f.pair = f.pair || std::find(levels.begin(), levels.end(), plane->level) != levels.end();
      levels.push_back(plane->level);
      ++f.parked;
    }
  }
  return f;
}

constexpr float kFingerMove = 0.8f, kFingerRest = 0.1f;
// The finger sprite's tip is its pivot; the hand hangs below and to the right of the spot.
constexpr engine::Vec2 kFingerSize{150, 188};

void SetShown(const engine::Ref<engine::GameObject>& g, bool shown) {
  if (g && g->activeSelf() != shown) g->SetActive(shown);
}

engine::Transform* Child(const engine::Ref<engine::GameObject>& g, const char* name) {
  return g ? g->transform()->Find(name) : nullptr;
}

// A pointer: a soft pulse under the spot, the finger and an optional speech bubble.
engine::RectTransform* BuildPointer(const std::string& name, engine::Transform* parent, const std::string& tipKey,
                                    engine::Vec2 bubbleAt) {
  engine::RectTransform* root = skin::Box(name, parent, {10, 10});
  auto* pointer = root->gameObject()->AddComponent<GuidePointer>();
  engine::RectTransform* ring = skin::Box("Pulse", root, {170, 170});
  auto* ringImage = ring->gameObject()->AddComponent<engine::Image>();
  ringImage->sprite = skin::UISprite("GlowSoft");
  ringImage->color = engine::Color::FromRGB(0xfff59d, 0.9f);
  ringImage->raycastTarget = false;
  engine::DOScale(ring, 1.35f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine).SetUpdate(true);
  engine::RectTransform* finger = skin::Box("Finger", root, kFingerSize);
  finger->SetPivot({0.183f, 0.907f});
  finger->SetAnchoredPosition({0, 0});
  auto* fingerImage = finger->gameObject()->AddComponent<engine::Image>();
  fingerImage->sprite = skin::UISprite("Finger");
  fingerImage->raycastTarget = false;
  if (!tipKey.empty()) {
    engine::RectTransform* bubble = skin::Box("Bubble", root, {560, 110}, bubbleAt);
    skin::Sliced(bubble, "PanelDark", engine::Color::FromRGB(0x3b2f5c, 0.85f))->raycastTarget = false;
    skin::Headline("Text", bubble, LocalizedUtil::t(tipKey), {520, 84}, {0, 2}, 40);
    pointer->bubble = engine::Ref(bubble);
    pointer->bubbleAt = bubbleAt;
  }
  root->gameObject()->SetActive(false);
  return root;
}

}  // namespace

GuideManager* BuildGuideLayer(engine::Transform* parent, engine::Transform* buyButton) {
  engine::RectTransform* layer = skin::Fill("Guides", parent);
  auto* guide = layer->gameObject()->AddComponent<GuideManager>();
  guide->_buyButton = engine::Ref(buyButton);
  // The buy bubble stands left of the finger, clear of the runway.
  engine::RectTransform* buy = BuildPointer("BuyGuide", layer, "BuyGuide_Tip", {-160, 250});
  // On a landscape screen the buy button heads the right column: the bubble goes under it, as wide
  // as the column.
  auto* buyPointer = buy->GetComponent<GuidePointer>();
  buyPointer->wideBubbleAt = engine::Vec2{-85, -232};
  buyPointer->wideBubbleWidth = 560;
  buyPointer->wideBubbleHeight = 84;
  guide->buyGuide = engine::Ref(buy->gameObject());
  guide->mergeGuide = engine::Ref(BuildPointer("MergeGuide", layer, "MergeGuide_Tip", {0, 260})->gameObject());
  engine::RectTransform* start = BuildPointer("StartGuide", layer, "StartGuide_Tip", {0, 260});
  guide->startGuide = engine::Ref(start->gameObject());
  guide->finger = engine::Ref(start->gameObject());  // the finger moves with its pulse and bubble
  guide->returnGuide = engine::Ref(BuildPointer("ReturnGuide", layer, "ReturnGuide_Tip", {0, 240})->gameObject());
  guide->remoteGuide = engine::Ref(BuildPointer("RemoteGuide", layer, "RemoteGuide_Buy", {0, 250})->gameObject());
  return guide;
}

void GuideManager::OnDestroy() {
  _sequence.Kill();
  _mergeSequence.Kill();
  _buyPulse.Kill();
  Singleton::OnDestroy();
}

void GuideManager::UpdateAfter(float time) { StartRoutine(EvaluateAfter(time)); }

engine::Routine GuideManager::EvaluateAfter(float time) {
  co_await engine::WaitForSeconds(time);
  while (HomeController::IsDialogShowed()) co_await engine::WaitForSeconds(0.5f);
  Evaluate();
}

void GuideManager::Evaluate() {
  GuideProgress stored{Utils::GetBuyedPlane(), Utils::GetMergedPlane(), Utils::GetRunnedPlane(),
                       Utils::GetReturnedPlane()};
  if (stored.returnedPlane) {
    HideGuides();
    return;
  }
  // A field that cannot satisfy the stored step (the game ended between a step's writes, a damaged
  // store) goes back to a step it can.
  if (auto field = CountFieldPlanes()) {
    GuideProgress p = RecoverGuideProgress(stored, *field);
    if (!(p == stored)) {
      engine::Log::Warning("Tutorial: step " +
                           std::to_string(ChooseGuideStep(stored.buyedPlane, stored.mergedPlane, stored.runnedPlane,
                                                          stored.returnedPlane)) +
                           " cannot go on with this field; going on at step " +
                           std::to_string(ChooseGuideStep(p.buyedPlane, p.mergedPlane, p.runnedPlane, p.returnedPlane)));
      try {
        auto tx = PrefStore::Transaction();
        Utils::SetBuyedPlane(p.buyedPlane);
        Utils::SetInt("runned_plane", p.runnedPlane ? 1 : 0);
        tx.Commit();
      } catch (const engine::PrefsError& e) {
        engine::Log::Error(e.what());  // the step is chosen again at the next look
      }
      stored = p;
    }
  }
  switch (ChooseGuideStep(stored.buyedPlane, stored.mergedPlane, stored.runnedPlane, stored.returnedPlane)) {
    case 1:
      ShowGuide = 1;
      ShowBuyGuide();
      break;
    case 2:
      ShowGuide = 2;
      SetShown(buyGuide, false);
      ShowMergeGuide();
      break;
    case 3:
      ShowGuide = 3;
      SetShown(buyGuide, false);
      SetShown(mergeGuide, false);
      ShowStartFinger();
      break;
    case 4: {
      Plane* plane = FirstSlotPlane();
      if (!plane || !plane->flying) return;  // waits for the next evaluation
      ShowGuide = 4;
      SetShown(buyGuide, false);
      SetShown(mergeGuide, false);
      SetShown(startGuide, false);
      ShowReturnGuide(plane->transform());
      break;
    }
    default:
      HideGuides();
  }
}

void GuideManager::HideGuides() {
  ShowGuide = 0;
  SetShown(buyGuide, false);
  SetShown(mergeGuide, false);
  SetShown(startGuide, false);
  SetShown(returnGuide, false);
}

void GuideManager::ShowBuyGuide() {
  if (!buyGuide) return;
  SetShown(buyGuide, true);
  // The finger points into the button's upper half, so that its hand stays above the screen's edge.
  if (auto* pointer = buyGuide->GetComponent<GuidePointer>()) pointer->Follow(_buyButton.get(), {110, 60});
  if (engine::Transform* finger = Child(buyGuide, "Finger")) {
    _buyPulse.Kill();
    finger->SetLocalScale({1, 1, 1});
    _buyPulse = engine::DOScale(finger, 0.82f, 0.35f)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetEase(engine::Ease::InOutSine)
                    .SetUpdate(true);
  }
}

// The finger drags the second plane (in slot order) onto the first, where the merge step lets it
// merge; with fewer than two planes it shows the first two slots.
void GuideManager::ShowMergeGuide() {
  if (!mergeGuide) return;
  SetShown(mergeGuide, true);
  engine::Transform* from = PlaneSlot(1);
  engine::Transform* to = PlaneSlot(0);
  if (!from || !to) {
    from = ParkingSlot(1);
    to = ParkingSlot(0);
  }
  auto* pointer = mergeGuide->GetComponent<GuidePointer>();
  _mergeSequence.Kill();
  if (!pointer || !from || !to) return;
  pointer->target.reset();
  engine::Transform* t = mergeGuide->transform();
  engine::Vec3 a = GuideCanvasPoint(from, t), b = GuideCanvasPoint(to, t);
  _mergeSequence = engine::Tweens::Sequence();
  _mergeSequence.AppendCallback([t, a] { t->SetPosition(a); })
      .AppendInterval(0.25f)
      .Append(engine::DOMove(t, b, kFingerMove).SetEase(engine::Ease::InOutSine))
      .AppendInterval(0.35f);
  _mergeSequence.SetLoops(-1, engine::LoopType::Restart).SetTarget(mergeGuide.get()).SetUpdate(true);
  t->SetPosition(a);
}

void GuideManager::ShowStartFinger() {
  engine::Transform* start = FirstPlaneSlot();
  engine::Transform* runway = FirstRunwaySlot();
  _sequence.Kill();
  if (finger && start && runway) {
    engine::Transform* t = finger->transform();
    auto* pointer = finger->GetComponent<GuidePointer>();
    if (pointer) pointer->target.reset();
    engine::Ref<GuidePointer> keep(pointer);
    auto place = [keep] {
      if (keep) keep->KeepBubbleInside();
    };
    engine::Vec3 a = GuideCanvasPoint(start, t), b = GuideCanvasPoint(runway, t);
    _sequence = engine::Tweens::Sequence();
    _sequence.AppendCallback([t, a, place] { t->SetPosition(a); place(); })
        .Append(engine::DOMove(t, b, kFingerMove).SetEase(engine::Ease::InOutSine).OnUpdate(place))
        .AppendInterval(kFingerRest);
    _sequence.SetLoops(-1, engine::LoopType::Restart).SetTarget(finger.get());
    t->SetPosition(a);
    place();
  }
  SetShown(startGuide, true);
}

void GuideManager::LateUpdate() {
  if (ShowGuide != 0 && engine::FocusNavigator::remoteMode()) {
    ShowRemoteGuide();
  } else if (_remoteShown) {
    HideRemoteGuide();
    if (ShowGuide != 0) Evaluate();  // the touch pointers again
  }
}

void GuideManager::HideRemoteGuide() {
  SetShown(remoteGuide, false);
  _remoteShown = false;
  _remoteStep = 0;
}

void GuideManager::ShowRemoteGuide() {
  SetShown(buyGuide, false);
  SetShown(mergeGuide, false);
  SetShown(startGuide, false);
  SetShown(returnGuide, false);
  FieldFocus* field = FieldFocus::Ins;
  bool carrying = field && field->carried();
  engine::Transform* target = nullptr;
  const char* tip = "RemoteGuide_Buy";
  engine::Vec2 offset{36, -24};  // canvas units: the ring stays visible under the fingertip
  switch (ShowGuide) {
    case 1:
      target = _buyButton.get();
      break;
    case 2:
      if (carrying) {
        // Onto the other plane of the pair.
        engine::Transform* from = field->carriedFrom() ? field->carriedFrom()->transform() : nullptr;
        target = PlaneSlot(0);
        if (target == from) target = PlaneSlot(1);
        tip = "RemoteGuide_Merge";
      } else {
        target = PlaneSlot(1);
        if (!target) target = ParkingSlot(1);
        tip = "RemoteGuide_Pick";
      }
      break;
    case 3:
      if (carrying) {
        target = RunSlotManager::Ins ? RunSlotManager::Ins->transform() : nullptr;
        tip = "RemoteGuide_Start";
        offset = {-40, -160};  // the hand hangs to the right: keep it on the screen
      } else {
        target = FirstPlaneSlot();
        tip = "RemoteGuide_Pick";
      }
      break;
    case 4:
      target = FirstPlaneSlot();
      tip = "RemoteGuide_Return";
      break;
    default:
      break;
  }
  if (!remoteGuide || !target) {
    SetShown(remoteGuide, false);
    return;
  }
  SetShown(remoteGuide, true);
  _remoteShown = true;
  if (auto* pointer = remoteGuide->GetComponent<GuidePointer>()) {
    // On the buy button the hint stands where the buy hint does on a landscape screen: under the
    // button, as wide as the column (the same place from this pointer's offset).
    const bool onBuy = target == _buyButton.get();
    pointer->wideBubbleAt = onBuy ? std::optional<engine::Vec2>(engine::Vec2{-28, -167}) : std::nullopt;
    pointer->wideBubbleWidth = onBuy ? 560 : GuidePointer::kWideBubbleWidth;
    pointer->wideBubbleHeight = onBuy ? 84 : 0;
    pointer->Follow(target, offset);
  }
  if (_remoteTip != tip) {
    _remoteTip = tip;
    if (engine::Transform* text = remoteGuide->transform()->Find("Bubble/Text"))
      if (auto* label = text->gameObject()->GetComponent<engine::Text>()) label->SetText(LocalizedUtil::t(tip));
  }
  // The focus goes to what to press, once as the step (or the carry) begins; the drop target is the
  // player's to reach.
  int32_t key = ShowGuide * 2 + (carrying ? 1 : 0);
  if (key != _remoteStep) {
    _remoteStep = key;
    if (!carrying) engine::FocusNavigator::SetFocus(target->gameObject());
  }
}

void GuideManager::ShowReturnGuide(engine::Transform* plane) {
  if (!returnGuide) return;
  SetShown(returnGuide, true);
  if (auto* pointer = returnGuide->GetComponent<GuidePointer>()) pointer->Follow(plane);
}

}  // namespace game
