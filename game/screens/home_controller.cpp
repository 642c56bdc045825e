/*
 * Turns the stored field into live planes and boxes and back again. Start builds the slots first,
 * then LoadGame fills them from the save record, and FieldRecord later reads the same slots to
 * make the next record. Spawning marks the field as changed, and LateUpdate turns any number of
 * such marks into one write per frame. A purchase goes the other way round: it stores a record
 * that already holds the new plane and spawns the plane afterwards. The offline stamp moves
 * between Unchecked, Held and Running, a state shared by pause, resume, LateUpdate and the
 * dialog's result. The finger hints start from a delayed check and loop until they are hidden.
 */
#include "game/screens/home_controller.h"

#include <algorithm>
#include <random>

#include "engine/random.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "engine/timer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/client/client.h"
#include "game/core/stat_event.h"
#include "game/economy/coin_format.h"
#include "game/economy/currency_controller.h"
#include "game/economy/game_data.h"
#include "game/economy/plane_sprite.h"
#include "game/economy/player_level.h"
#include "game/economy/pricing.h"
#include "game/screens/career_dialog.h"
#include "game/screens/feature_layout.h"
#include "game/screens/field_art.h"
#include "game/screens/free_upgrade.h"
#include "game/screens/gift_box.h"
#include "game/screens/guide_manager.h"
#include "game/screens/level_up_bonus.h"
#include "game/screens/merge_plane.h"
#include "game/screens/offline_earning.h"
#include "game/screens/parking_manager.h"
#include "game/screens/parking_place.h"
#include "game/screens/plane.h"
#include "game/screens/run_slot_manager.h"
#include "game/screens/save_object.h"
#include "game/screens/shop_dialog.h"
#include "game/screens/shop_ruby.h"
#include "game/screens/speed_x2_dialog.h"
#include "game/screens/store_action.h"
#include "game/core/c_utils.h"
#include "game/core/pref_store.h"
#include "game/core/utils.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/dialog_skin.h"
#include "game/client/mod_menu.h"
#include "game/widgets/music.h"
#include "game/widgets/sound.h"

namespace game {

namespace {

// Both ends can be drawn, and lo must not be greater than hi, which the distribution requires. The
// ranges from OfferLevels keep to this.
int32_t DrawLevel(int32_t lo, int32_t hi) {
  std::mt19937& rng = engine::Random::Engine();
  return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
}

}  // namespace

// A best level of 5 gives 1 to 2, and 12 gives 4 to 9. The early return also keeps the range
// valid: a best level of 3 would otherwise give 1 to 0.
std::optional<std::pair<int32_t, int32_t>> HomeController::OfferLevels(int32_t nowPlaneMaxLevel) {
  if (nowPlaneMaxLevel < 5) return std::nullopt;
  return std::make_pair(std::max(nowPlaneMaxLevel - 8, 1), nowPlaneMaxLevel - 3);
}

// ---------------------------------------------------------------- lifecycle

void HomeController::Awake() {
  BaseController::Awake();
  _planeTemplate = {"UI/Plane"};
  _coinEffect = {"Effects/CoinEffect"};
  _boxTemplate = {"UI/GiftBox"};
  _uiAtlas = engine::SpriteAtlas::Load("UI");

  _bonusRequests = PlayerLevel::BonusRequested().Connect([this](int32_t level) {
    if (Ins == this) ShowLevelBonus(level);  // a screen on its way out leaves it to the new one
  });
  // A change of the balance only recolours the price. It must not go through UpdatePrice, which
  // could draw a different plane for the offer.
  Keep(CurrencyController::CoinChanged.Connect([this] { ShowPriceAffordable(); }));
}

// The bonus handler captures this object, so it is disconnected before the object goes away. Both
// hint tweens loop without end and have to be killed explicitly.
void HomeController::OnDestroy() {
  _bonusRequests.Disconnect();
  _sequence.Kill();
  _buyTweener.Kill();
  BaseController::OnDestroy();
}

void HomeController::Start() {
  BaseController::Start();
  if (!Utils::IsSpeedX2() && Music::instance) Music::instance->Play(Music::Type::MainMusic);
  if (fingerTip) fingerTip->SetActive(false);
  if (fingerBuy) fingerBuy->SetActive(false);
  // Read before any sale can make the bin pop, because ShowCoinEffect scales from this value and
  // returns to it.
  if (deleteBin) _binScale = deleteBin->transform()->localScale();
  // The slots must exist before LoadGame looks them up by index; otherwise every saved plane would
  // count as having no slot.
  InitGame();
  LoadGame();
  GetTip();
  if (Client::Ins()) Client::Ins()->Ads->ShowBanner(AdsModule::ADPlace_Banner);
}

void HomeController::LateUpdate() {
  // Only Running may refresh the stamp. In the other two states it still marks when the player
  // left, and overwriting it would lose the absence.
  if (_offlineStamp == OfflineStamp::Running) {
    // Unscaled time keeps the interval at 30 real seconds even when the game's time scale changes.
    _offlineStampAge += engine::Time::unscaledDeltaTime();
    if (_offlineStampAge >= kOfflineStampInterval) {
      _offlineStampAge = 0;
      StoreAction("The offline stamp", [] { CUtils::SetActionTime("offline_earning"); }, nullptr);
    }
  }
  if (!_fieldDirty) return;
  _fieldDirty = false;
  SaveGame();
}

void HomeController::OnApplicationPause(bool paused) {
  if (paused) {
    SaveGame();
    if (_offlineStamp == OfflineStamp::Held) {
      // An absence waits for its dialog: the old stamp stays, and the resume pays it with this pause.
      StopRoutine(_offlineShow);
      // The waiting dialog is cancelled without touching the stamp. If 600 seconds were owed and
      // the new pause lasts 100, the next check measures at least 700 seconds in one piece.
      _offlineStamp = OfflineStamp::Unchecked;
    } else {
      CUtils::SetActionTime("offline_earning");
      // Held until the resume has checked the absence.
      _offlineStamp = OfflineStamp::Unchecked;
    }
    PrefStore::Save();
  } else {
    CheckAndShowOfflineEarning();
  }
}

void HomeController::OnApplicationQuit() {
  SaveGame();
  CUtils::SetActionTime("offline_earning");
}

// ---------------------------------------------------------------- the field

void HomeController::InitGame() {
  if (ParkingManager::Ins) ParkingManager::Ins->SpawnPlaces();
  if (RunSlotManager::Ins) RunSlotManager::Ins->InitSlots();
  // While NowPlaneMaxLevel is still at its initial 0, OfferLevels gives no range, so this shows
  // the stored offer instead of drawing a new one before the saved planes are in place.
  UpdatePrice();
  if (!Utils::IsGuideDone() && GuideManager::Ins) GuideManager::Ins->UpdateAfter(0.5f);
}

// Entries whose own slot exists and is empty are placed first, and only then do the homeless ones
// look for a free slot, so they cannot take a slot that a later entry rightly owns. If two planes
// name slot 3, the first in the list keeps it and the second moves. Planes go before boxes, so a
// box gives way when both name the same slot. Saved levels count from 1, while the spawn methods
// take indices from 0.
void HomeController::LoadGame() {
  SaveObject record = SaveObject::Load();
  ParkingManager* parking = ParkingManager::Ins;
  // Without PlaneSprite this is 0, so every saved entry falls outside the range and the record is
  // kept aside.
  int32_t levels = PlaneSprite::Ins ? PlaneSprite::Ins->MaxPlaneCount : 0;
  // Spreads out the take-offs: three flying planes start after 0, 0.3 and 0.6 seconds. The value
  // left at the end, here 0.9, is the delay of the offline check, which therefore comes after the
  // last start.
  float delay = 0;
  // A plane or box on a slot the field does not have (a slot count repaired from a damaged value) or
  // sharing a slot waits for the first empty slot instead of dropping out of the save.
  std::vector<const PlaneObject*> homelessPlanes;
  // These lists point into the record, whose own lists are not changed below, so the pointers stay
  // valid until the method ends.
  std::vector<const BoxObject*> homelessBoxes;
  auto placePlane = [&](const PlaneObject& p, ParkingPlace* place) {
    Plane* plane = SpawnAPlane(p.level - 1, place, false);
    if (plane && p.flying) {
      plane->StartFlyInSecond(delay);
      delay += 0.3f;
    }
  };
  auto placeBox = [&](const BoxObject& b, ParkingPlace* place) {
    GiftBox* box = SpawnABox(place, b.planeLevel - 1, b.higherBox);
    if (box && !box->IsHigher) box->StartAutoOpen();
  };
  // What the field cannot take (no such plane level, no free slot left) is left out of the field,
  // but the record as it was is kept under the corrupt key first.
  bool keptAside = record.keptAsCorrupt;
  // Keeps at most one copy per load, under the first reason found. If loading the record already
  // kept it aside, no second copy is made.
  auto keepAside = [&](const std::string& why) {
    if (!keptAside) SaveObject::KeepAsCorrupt(why);
    keptAside = true;
  };
  for (const PlaneObject& p : record.listPlanes) {
    if (p.level < 1 || p.level > levels) {
      engine::Log::Warning("Saved field: a plane of level " + std::to_string(p.level) + " on slot " +
                           std::to_string(p.parkingIndex) + " is not a plane level; it is left out");
      keepAside("a plane of level " + std::to_string(p.level) + " is not a plane level");
      continue;
    }
    ParkingPlace* place = parking ? parking->GetPlace(p.parkingIndex) : nullptr;
    if (!place || !place->IsEmpty()) homelessPlanes.push_back(&p);
    else placePlane(p, place);
  }
  // Boxes with an impossible level are only skipped here; the last loop over the boxes reports
  // them.
  for (const BoxObject& b : record.listBoxes) {
    if (b.planeLevel < 1 || b.planeLevel > levels) continue;
    ParkingPlace* place = parking ? parking->GetPlace(b.parkingIndex) : nullptr;
    if (!place || !place->IsEmpty()) homelessBoxes.push_back(&b);
    else placeBox(b, place);
  }
  for (const PlaneObject* p : homelessPlanes) {
    ParkingPlace* place = parking ? parking->GetEmptyPlace() : nullptr;
    engine::Log::Warning("Saved field: a plane of level " + std::to_string(p->level) + " on slot " +
                         std::to_string(p->parkingIndex) + " has no slot of its own; " +
                         (place ? "it moves to slot " + std::to_string(place->GetPlaceIndex()) : "the field is full"));
    if (place) placePlane(*p, place);
    else keepAside("a plane of level " + std::to_string(p->level) + " finds no free slot");
  }
  for (const BoxObject* b : homelessBoxes) {
    if (ParkingPlace* place = parking ? parking->GetEmptyPlace() : nullptr) placeBox(*b, place);
    else keepAside("a box finds no free slot");
  }
  for (const BoxObject& b : record.listBoxes)
    if (b.planeLevel < 1 || b.planeLevel > levels) keepAside("a box of plane level " + std::to_string(b.planeLevel));
  // What was just restored is what is stored.
  _fieldDirty = !homelessPlanes.empty() || !homelessBoxes.empty() || keptAside;
  // The callback goes through Ins and checks it, because the controller may be gone or replaced
  // when the delay ends.
  if (CheckOffline) engine::Timer::Schedule(this, delay, [] {
      if (Ins) Ins->CheckAndShowOfflineEarning();
    });
}

// A plane waiting for its take-off is recorded as flying, so a save during the delay does not
// bring it back parked. A box holds an index from 0 but is stored as a level from 1: planeIndex 4
// becomes level 5. If a slot holds both, the plane is the one recorded.
SaveObject HomeController::FieldRecord() const {
  SaveObject record;
  ParkingManager* parking = ParkingManager::Ins;
  if (!parking) return record;
  for (ParkingPlace* place : parking->places) {
    if (Plane* plane = place->GetPlane())
      record.listPlanes.push_back({plane->level, plane->flying || plane->takingOff(), place->GetPlaceIndex()});
    else if (GiftBox* box = place->GetBox())
      record.listBoxes.push_back({box->planeIndex + 1, place->GetPlaceIndex(), box->IsHigher});
  }
  return record;
}

void HomeController::SaveGame() {
  // Without the parking manager FieldRecord returns an empty record, and storing that would erase
  // the saved field.
  if (!ParkingManager::Ins) return;
  FieldRecord().Store();
}

// Takes an index from 0, not a level. Returns null when there is no slot, the template cannot be
// instantiated or it has no Plane component, so callers must check the result.
Plane* HomeController::SpawnAPlane(int32_t planeIndex, ParkingPlace* parkPlace, bool scaleUp) {
  if (!parkPlace) return nullptr;
  engine::GameObject* g = _planeTemplate.Instantiate(parkPlace->transform());
  if (!g) return nullptr;
  auto* plane = g->GetComponent<Plane>();
  if (!plane) return nullptr;
  g->transform()->SetLocalEulerAngles({});
  plane->SetPlane(planeIndex);
  g->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
  g->transform()->SetPosition(parkPlace->transform()->position());
  plane->parkingPlace = engine::Ref(parkPlace);
  if (scaleUp) {
    if (engine::Transform* glow = g->transform()->Find("MergeGlow")) glow->gameObject()->SetActive(true);
    if (auto* anim = g->GetComponent<engine::Animator>()) anim->Play("MergeDone");
  }
  // Only ever raises the best level: index 6 makes it at least 7, and a later spawn of a lower
  // plane leaves it there. The next UpdatePrice draws its offer from this value.
  NowPlaneMaxLevel = std::max(NowPlaneMaxLevel, planeIndex + 1);
  MarkFieldChanged();
  return plane;
}

GiftBox* HomeController::SpawnABox(ParkingPlace* parkPlace, int32_t planeIndex, bool higherBox) {
  if (!parkPlace) return nullptr;
  engine::GameObject* g = _boxTemplate.Instantiate(parkPlace->transform());
  if (!g) return nullptr;
  g->transform()->SetLocalEulerAngles({});
  // The slot's position is the end of the drop: the box starts 1.2 units above it and lands after
  // 0.2 seconds.
  engine::Vec3 at = parkPlace->transform()->position();
  g->transform()->SetPosition(at + engine::Vec3(0, 1.2f, 0));
  engine::DOMove(g->transform(), at, 0.2f);
  auto* box = g->GetComponent<GiftBox>();
  if (box) box->SetBox(planeIndex, parkPlace, higherBox);
  MarkFieldChanged();
  return box;
}

// Plays a burst at `position`, or at the delete bin when a plane is deleted and the bin exists; in
// that case `position` is ignored and the bin pops as well.
void HomeController::ShowCoinEffect(engine::Vec3 position, bool deletePlane) {
  const bool overBin = deletePlane && deleteBin;
  const int order = overBin ? 10 : field_art::kOrderEffect;
  // A burst that has finished plays again; a new one is made only when all are showing.
  engine::GameObject* g = nullptr;
  // Bursts destroyed elsewhere are dropped first, because the loop below dereferences each entry
  // without a check.
  std::erase_if(_coinEffects, [](const engine::Ref<CoinEffect>& e) { return !e; });
  for (const engine::Ref<CoinEffect>& e : _coinEffects)
    if (e->Done() && e->transform()->parent() == flyLayer) {
      g = e->gameObject();
      // Moved to the end of its siblings, where a newly made burst would also be.
      g->transform()->SetAsLastSibling();
      e->Replay(order);
      break;
    }
  if (!g) {
    g = _coinEffect.Instantiate(flyLayer);
    if (!g) return;
    // The list grows only when no finished burst can be reused, so it settles at about the largest
    // number showing at once.
    if (auto* e = g->GetComponent<CoinEffect>()) _coinEffects.push_back(engine::Ref(e));
    // Replay receives the order itself, but a new burst has to be raised by hand for the bin.
    // Anywhere else it keeps the order of its prefab.
    if (overBin && g->transform()->childCount() > 0)
      for (auto* r : g->transform()->GetChild(0)->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->sortingOrder = order;
  }
  g->transform()->SetLocalEulerAngles({});
  g->transform()->SetLocalScale({1, 1, 1});
  if (!overBin) {
    g->transform()->SetPosition(position);
    return;
  }
  g->transform()->SetPosition(deleteBin->transform()->position());
  // The pop returns to the bin's resting scale, also when a sale comes while the last pop still runs.
  engine::Transform* bin = deleteBin->transform();
  // The old pop must be stopped before the scale is set, or it would go on writing its own values.
  // With a resting scale of 1 the bin jumps to 1.2 and shrinks back within half a second.
  engine::Tweens::Kill(bin);
  bin->SetLocalScale(_binScale * 1.2f);
  engine::DOScale(bin, _binScale, 0.5f);
}

// ---------------------------------------------------------------- buying

void HomeController::UpdatePrice() {
  int32_t index = Utils::GetCurrentPlaneIndex();
  if (auto levels = OfferLevels(NowPlaneMaxLevel)) {
    // The drawn level becomes an index: a best level of 12 draws 4 to 9, so indices 3 to 8. It is
    // stored at once because the price colour, canBuyPlane and the buy button all read the offer
    // from there.
    index = DrawLevel(levels->first, levels->second) - 1;
    Utils::SetCurrentPlaneIndex(index);
  }
  if (buyImage && PlaneSprite::Ins) {
    buyImage->SetSprite(PlaneSprite::Ins->GetSpriteByIndex(index, PlaneType::Side));
    buyImage->SetNativeSize();
  }
  feature_layout::ShowLevel(buyBadge, nullptr, index + 1);
  // The layout is off while the text changes, so it takes up the row again only once the new price
  // is in place.
  if (hLayout) hLayout->SetEnabled(false);
  CoinFormat::FormatCoin(buyPrice, Pricing::GetPrice(index), 2, {}, false);
  if (hLayout) hLayout->SetEnabled(true);
  ShowPriceAffordable();
}

// A price the player cannot pay shows in the warning colour (the tap still explains why).
void HomeController::ShowPriceAffordable() {
  if (!buyPrice) return;
  // A balance exactly equal to the price is enough, matching the test in Purchase, which refuses
  // only when the coins are below it.
  bool affordable = CurrencyController::GetTotalCoin() >= Pricing::GetPrice(Utils::GetCurrentPlaneIndex());
  buyPrice->color = affordable ? engine::Color::White() : skin::kUnaffordable;
}

// Makes the same slot and coin tests as a coin purchase, but silently, to decide whether the buy
// hint is worth showing. Purchase repeats them and does not rely on this answer.
bool HomeController::canBuyPlane() const {
  if (!ParkingManager::Ins || !ParkingManager::Ins->GetEmptyPlace()) return false;
  return CurrencyController::GetTotalCoin() >= Pricing::GetPrice(Utils::GetCurrentPlaneIndex());
}

void HomeController::OnBuyClick() {
  // Buying stays possible in tutorial step 1, whereas CanOpenDialog already refuses there.
  if (GuideManager::CurrentStep() > 1) return;
  if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
  // Read once before buying, so that the purchase count and the tutorial update below follow the
  // same answer even if the purchase changes it.
  bool guide = !Utils::IsGuideDone();
  // Only a plane that was bought counts for the tutorial, in the same commit as the purchase.
  bool bought = Purchase(Utils::GetCurrentPlaneIndex(), false, false, guide);
  if (guide && GuideManager::Ins) {
    // The guides are hidden on the second counted purchase. The update a second later is scheduled
    // whether or not anything was bought.
    if (bought && Utils::GetBuyedPlane() == 2) GuideManager::Ins->HideGuides();
    GuideManager::Ins->UpdateAfter(1.f);
  }
}

void HomeController::Tip(const std::string& text) { CommonTip::Show(text); }

// Purchases made through this entry do not count for the tutorial; only the buy button passes that
// on.
bool HomeController::CheckAndSpawnNewPlane(int32_t index, bool hasBox, bool useRuby) {
  return Purchase(index, hasBox, useRuby, false);
}

// All refusals come before the commit: first the missing slot, then too few rubies or coins, each
// with its own tip. The buy hint is hidden even when the purchase is then refused.
bool HomeController::Purchase(int32_t index, bool hasBox, bool useRuby, bool countForGuide) {
  HideBuyTip();
  ParkingPlace* place = ParkingManager::Ins ? ParkingManager::Ins->GetEmptyPlace() : nullptr;
  if (!place) {
    Tip(LocalizedUtil::t("NoParkingPlace" + GameData::OtherVer));
    return false;
  }
  int32_t rubies = useRuby ? Pricing::GetPriceRuby(index) : 0;
  // Read before the commit raises the price, so the player pays the amount that was checked
  // against the balance.
  platform::Decimal price = useRuby ? platform::Decimal::Zero : Pricing::GetPrice(index);
  if (useRuby && CurrencyController::GetRuby() < rubies) {
    Tip(LocalizedUtil::t("NoEnoughDiamonds"));
    return false;
  }
  if (!useRuby && CurrencyController::GetTotalCoin() < price) {
    Tip(LocalizedUtil::t("NoEnoughCoin"));
    return false;
  }
  // A ruby purchase arrives as a box whatever hasBox says.
  bool box = useRuby || hasBox;
  // Payment, raised price, tutorial count and the field with the new plane: one commit. The plane
  // appears only once it is stored.
  bool stored = StoreAction("The purchase of a level " + std::to_string(index + 1) + " plane", [&] {
    if (useRuby) CurrencyController::ChangeRuby(-rubies);
    else CurrencyController::DecreaseCoin(price);
    // Only coin purchases raise the coin price; paying in rubies leaves it alone.
    if (!useRuby) Pricing::SetPrice(index);
    if (countForGuide) Utils::SetBuyedPlane(Utils::GetBuyedPlane() + 1);
    // The new plane is not on its slot yet, so FieldRecord cannot see it and its entry is added by
    // hand. Index 6 is written as level 7, parked or in a box on the chosen slot.
    SaveObject record = FieldRecord();
    if (box) record.listBoxes.push_back({index + 1, place->GetPlaceIndex(), false});
    else record.listPlanes.push_back({index + 1, false, place->GetPlaceIndex()});
    record.Store();
  }, "Purchase_Fail");
  if (!stored) {
    // Nothing has been spawned yet, so a refused commit leaves no object to remove. The refresh
    // may also draw another offer once the best plane has reached level 5.
    UpdatePrice();
    return false;
  }
  Plane* plane = nullptr;
  // The ruby path ends early: the coin offer is not drawn again and no hint check starts.
  if (useRuby) {
    SpawnABox(place, index, false);
    Tip(LocalizedUtil::t("SuccessfulPurchase"));
    StatEvent::Diamond.Trigger({{"消耗途径", "购买" + std::to_string(index + 1) + "级飞机"}});
    return true;
  }
  if (hasBox) {
    SpawnABox(place, index, false);
    Tip(LocalizedUtil::t("SuccessfulPurchase"));
  } else {
    plane = SpawnAPlane(index, place, false);
    StatEvent::QuickBuy.Trigger({{"解锁等级", std::to_string(Utils::GetUnlockedPlaneLevel())}});
  }
  UpdatePrice();
  GetTip();
  // `plane` is set only when a plane was put straight on its slot, so boxes do not lead to the
  // free upgrade.
  if (Utils::GetRandom(5) && plane && Utils::IsGuideDone()) FreeUpgrade::Show(this, index, plane, false, 1);
  return true;
}

// ---------------------------------------------------------------- offline check and dialogs

void HomeController::CheckAndShowOfflineEarning() {
  if (_offlineStamp == OfflineStamp::Held) return;  // that absence is being paid
  if (OfflineEarnShow) {  // the dialog is open: it offers nothing more, and the stamp runs on
    _offlineStamp = OfflineStamp::Running;
    return;
  }
  auto time = static_cast<int32_t>(CUtils::GetActionDeltaTime("offline_earning"));
  // More than 60 seconds are needed, so exactly 60 pays nothing. When any condition fails the
  // stamp goes straight to Running, and the short absence is dropped at its next refresh.
  bool pays = time > 60 && Utils::IsGuideDone() && RunSlotManager::Ins &&
              RunSlotManager::Ins->earningPerSec > platform::Decimal::Zero && ModMenu::Ins;
  _offlineStampAge = 0;
  _offlineStamp = pays ? OfflineStamp::Held : OfflineStamp::Running;
  // The routine's id is kept so that a pause during the wait can stop it.
  if (pays) _offlineShow = StartRoutine(IeShowOfflineEarning(time));
}

// `time` was measured by the check, so seconds spent waiting behind another dialog are not added
// to it. The state stays Held through the wait, which keeps a second check from starting another
// routine.
engine::Routine HomeController::IeShowOfflineEarning(int32_t time) {
  co_await engine::WaitForSeconds(0.5f);
  while (IsDialogShowed() || PlaneIsPress) co_await engine::WaitForSeconds(0.25f);
  OfflineEarning::Show(time);
}

void HomeController::OfflineEarningDone(bool paid) {
  // The next refresh comes a full interval after the payment, since a successful one has just
  // written a new stamp.
  _offlineStampAge = 0;
  // Refused (a full disk), the absence is still owed: the next check offers it again.
  _offlineStamp = paid ? OfflineStamp::Running : OfflineStamp::Unchecked;
}

bool HomeController::IsDialogShowed() { return ModMenu::Ins && ModMenu::Ins->TopPageGroupCount() > 1; }

bool HomeController::CanOpenDialog() const { return GuideManager::CurrentStep() <= 0 && ModMenu::Ins; }

void HomeController::ShowCareerDialog() {
  if (CanOpenDialog()) CareerDialog::Show();
}

void HomeController::ShowShopDialog() {
  if (CanOpenDialog()) ShopDialog::Show();
}

void HomeController::ShowSpeedX2Dialog() {
  if (CanOpenDialog()) SpeedX2Dialog::Show();
}

void HomeController::ShowShopRuby() {
  if (CanOpenDialog()) ShopRuby::Show();
}

// Unlike the other dialogs this one does not ask for the tutorial step, so it can also open while
// a step is showing.
void HomeController::ShowMergeNewPlane(int32_t fromIndex) {
  if (ModMenu::Ins) MergePlane::Show(fromIndex);
}

void HomeController::ShowLevelBonus(int32_t newLevel) { StartRoutine(IeShowBonus(newLevel)); }

void HomeController::AddSlots() {
  if (RunSlotManager::Ins) {
    // In both rows the new slot is made first, so that the layout that follows includes it.
    RunSlotManager::Ins->SpawnASlot();
    RunSlotManager::Ins->UpdatePosition();
    RunSlotManager::Ins->UpdateState();
  }
  if (ParkingManager::Ins) {
    ParkingManager::Ins->SpawnNewPlace();
    ParkingManager::Ins->UpdatePlacePosition();
  }
}

engine::Routine HomeController::IeShowBonus(int32_t newLevel) {
  // From the next frame on: the action that leveled up first commits and opens its own dialogs.
  co_await engine::NextFrame();
  for (;;) {
    // Checked on every turn, not just the first, because the level can still drop during the wait.
    // A request for level 8 ends without a dialog if the player is back at 7.
    if (Utils::GetPlayerLevel() < newLevel) co_return;  // the level-up was taken back (not stored)
    if (!IsDialogShowed() && !PlaneIsPress) {
      LevelUpBonus::Show(newLevel);
      co_return;
    }
    // A dialog or a held plane only postpones the bonus: the conditions are tested again every
    // half second.
    co_await engine::WaitForSeconds(0.5f);
  }
}

// ---------------------------------------------------------------- hints

void HomeController::GetTip() { StartRoutine(checkTip()); }

// Only the last of several overlapping checks acts. With calls at 0 and 2 seconds, the first wakes
// at 3, finds the count at 1 and stops; the second wakes at 5, finds 0 and goes on. Merging is
// suggested before buying.
engine::Routine HomeController::checkTip() {
  ++_tipCount;
  co_await engine::WaitForSeconds(3.f);
  --_tipCount;
  if (_tipCount != 0 || _tipIsRun || _buyTipIsRun || !Utils::IsGuideDone()) co_return;
  auto pair = ParkingManager::Ins ? ParkingManager::Ins->GetMergePlane() : std::nullopt;
  if (pair) runMergeTip((*pair)[0], (*pair)[1]);
  else if (canBuyPlane()) runBuyTip();
}

void HomeController::runMergeTip(Plane* start, Plane* end) {
  if (_tipIsRun || !start || !end || !fingerTip) return;
  // With one parked and one flying plane, the finger starts on the parked one and moves to the
  // flying one.
  if (start->flying && !end->flying) std::swap(start, end);
  _tipIsRun = true;
  // Remembered so that HideTip can tell whether a given plane belongs to the hint.
  _tipPlanes = {engine::Ref<Plane>(start), engine::Ref<Plane>(end)};
  engine::Transform* finger = fingerTip->transform();
  finger->SetPosition(start->transform()->position());
  fingerTip->SetActive(true);
  _sequence.Kill();
  _sequence = engine::Tweens::Sequence();
  // One round takes 0.9 seconds, the move plus a short rest on the target, and repeats until the
  // sequence is killed.
  _sequence.Append(engine::DOMove(finger, end->transform()->position(), 0.8f)).AppendInterval(0.1f);
  _sequence.SetLoops(-1, engine::LoopType::Restart);
  _sequence.SetTarget(finger);
}

void HomeController::runBuyTip() {
  if (_buyTipIsRun || !fingerBuy) return;
  _buyTipIsRun = true;
  engine::Transform* t = fingerBuy->transform();
  // A pulse killed midway leaves the finger somewhere between 0.8 and 1, so each hint starts from
  // full size.
  t->SetLocalScale({1, 1, 1});
  fingerBuy->SetActive(true);
  _buyTweener = engine::DOScale(t, engine::Vec3(0.8f, 0.8f, 1), 0.2f).SetLoops(-1, engine::LoopType::Yoyo);
}

// Null hides the merge hint in any case. A given plane hides it only when it is one of the two
// being pointed at, so handling some other plane leaves the hint running.
void HomeController::HideTip(Plane* plane) {
  if (!_tipIsRun) return;
  if (plane && !_tipPlanes.empty() &&
      std::none_of(_tipPlanes.begin(), _tipPlanes.end(), [plane](const engine::Ref<Plane>& p) { return p.get() == plane; }))
    return;
  _sequence.Kill();
  _tipIsRun = false;
  if (fingerTip) fingerTip->SetActive(false);
}

// Does nothing unless the hint is running, so it can be called freely, as Purchase does at its
// start.
void HomeController::HideBuyTip() {
  if (!_buyTipIsRun) return;
  _buyTweener.Kill();
  _buyTipIsRun = false;
  if (fingerBuy) fingerBuy->SetActive(false);
}

}  // namespace game
