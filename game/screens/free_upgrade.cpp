/*
 * Offers one plane a raise in level and carries it out once paid for. Show starts a routine on the
 * host that waits for a quiet home screen and then overlays the dialog, which passes through
 * OnUIShowArgs to pick a single way of paying. All three buttons end in PayUpgrade, which stores
 * payment and field together, and only a successful store reaches Complete. The plane, the added
 * levels and the ruby price are kept in the dialog between showing and paying.
 */
#include "game/screens/free_upgrade.h"

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/client/ads_module.h"
#include "game/core/stat_event.h"
#include "game/economy/currency_controller.h"
#include "game/economy/game_data.h"
#include "game/economy/pricing.h"
#include "game/screens/home_controller.h"
#include "game/screens/plane.h"
#include "game/screens/store_action.h"
#include "game/screens/save_object.h"
#include "game/screens/parking_place.h"
#include "game/client/rewarded_video.h"
#include "game/screens/shop_layout.h"
#include "game/core/pref_store.h"
#include "game/core/time_util.h"
#include "game/core/utils.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/menu_back_btn.h"
#include "game/client/mod_menu.h"

namespace game {
namespace {

namespace fl = feature_layout;

constexpr engine::Vec2 kPanel{940, 1060};
constexpr float kPlanesY = 150;
constexpr engine::Vec2 kButton{500, 160};
constexpr float kButtonY = -350;

// The three pay buttons are laid at the same position, so one of them at most may be active.
// SetAdAndReceive and SetRubyAndAd keep to that by switching all three each time.
engine::GameObject* BuildFreeUpgrade(engine::Transform* parent) {
  DialogFrame frame = BuildDialogFrame("FreeUpgrade", parent, kPanel, LocalizedUtil::t("NoFreeUpgreadeTitle"));
  auto* dialog = frame.root->gameObject()->AddComponent<FreeUpgrade>();
  frame.closeButton->gameObject()->AddComponent<MenuBackBtn>();
  dialog->titleText = frame.title;

  engine::RectTransform* well = skin::Box("PlaneWell", frame.panel, {840, 420}, {0, kPlanesY});
  skin::Sliced(well, "PanelDark", engine::Color::FromRGB(0x3b2f5c, 0.75f))->raycastTarget = false;
  fl::MakeStage("Stage", frame.panel, {420, 420}, {200, kPlanesY});
  dialog->oldPlane = fl::MakePlanePicture("OldPlane", frame.panel, {-230, kPlanesY}, 1.1f);
  engine::Image* arrow = fl::Icon("Arrow", frame.panel, "IconBack", {110, 110}, {-40, kPlanesY});
  arrow->transform()->SetLocalRotation(180);
  dialog->newPlane = fl::MakePlanePicture("NewPlane", frame.panel, {200, kPlanesY}, 1.45f);
  dialog->tipText = skin::Label("Tip", frame.panel, "", {800, 110}, {0, -140}, 48);

  // The click handlers hold a Ref and test it, so a click or callback that arrives after the
  // dialog is gone does nothing.
  engine::Ref<FreeUpgrade> self(dialog);
  fl::PayButton ad = fl::MakePayButton("AdButton", frame.panel, "ButtonGreen", "IconVideo",
                                       LocalizedUtil::t("Common_Free"), kButton, {0, kButtonY});
  ad.button->onClick.AddListener([self] {
    if (self) self->AdButtonClick();
  });
  fl::PayButton receive = fl::MakePayButton("ReceiveButton", frame.panel, "ButtonGreen", "",
                                            LocalizedUtil::t("Common_Receive"), kButton, {0, kButtonY});
  receive.button->onClick.AddListener([self] {
    if (self) self->ReceiveClick();
  });
  // The price "10" is only a first text; SetRubyAndAd writes the real one before it shows this
  // button.
  fl::PayButton ruby = fl::MakePayButton("RubyButton", frame.panel, "ButtonOrange", "Ruby", "10", kButton, {0, kButtonY});
  ruby.button->onClick.AddListener([self] {
    if (self) self->RubyClick();
  });
  dialog->adButton = engine::Ref(ad.button->gameObject());
  dialog->receiveButton = engine::Ref(receive.button->gameObject());
  dialog->rubyButton = engine::Ref(ruby.button->gameObject());
  dialog->rubyText = ruby.label;
  return frame.root->gameObject();
}


// The parameters are taken by value because the routine goes on after Show has returned. The home
// screen and the plane are looked up again after each wait, since either may have gone in the
// meantime.
engine::Routine DelayedShow(int32_t index, engine::Ref<Plane> plane, bool merge, int32_t addLevel) {
  for (;;) {
    HomeController* home = HomeController::Ins;
    if (!home || !plane) co_return;
    if (!home->IsDialogShowed() && !home->PlaneIsPress) break;
    co_await engine::WaitForSeconds(0.5f);
  }
  // The second list must keep the order and types of OnUIShowArgs's parameters.
  if (ModMenu::Ins) ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/FreeUpgrade"}, {index, plane.get(), merge, addLevel});
}

}  // namespace

void FreeUpgrade::Show(engine::Component* host, int32_t index, Plane* plane, bool merge, int32_t addLevel) {
  if (host && plane) host->StartRoutine(DelayedShow(index, engine::Ref<Plane>(plane), merge, addLevel));
}

int64_t FreeUpgrade::LastVideoTime() {
  if (!GameData::Ins) return 0;
  int64_t now = TimeUtil::Timestamp();
  int64_t last = GameData::Ins->FreeUpgradeAdTime();
  // Left as it is, a future time would block videos until the clock had caught up with it and the
  // cooldown had passed as well.
  if (last > now) {
    GameData::Ins->SetFreeUpgradeAdTime(now);
    last = now;
  }
  return last;
}

// With the last video at 1000, 1299 is still too early and 1300 is allowed.
bool FreeUpgrade::CanWatchAd() { return TimeUtil::Timestamp() >= LastVideoTime() + kAdCooldown; }

// Takes half the ruby price listed for level + addLevel - 1 and drops the fraction: level 5 with
// two added levels looks up 6, and a listed price of 15 would cost 7.
int32_t FreeUpgrade::RubyCost(int32_t level, int32_t addLevel) {
  return static_cast<int32_t>(static_cast<float>(Pricing::GetPriceRuby(level + addLevel - 1)) * 0.5f);
}

void FreeUpgrade::OnUIShow(const UIArgs&) {
  PopIn(transform()->Find("Panel"));
  fl::SpinRays(transform()->Find("Panel/Stage"));
}

// Chooses the offer. After a merge it is rubies or a video at even odds; after a purchase it is
// free in 20 percent of cases and a video otherwise. While the video cooldown runs no video can be
// offered, so a merge asks for rubies and a purchase gives the upgrade free.
void FreeUpgrade::OnUIShowArgs(int32_t index, Plane* plane, bool merge, int32_t addLevel) {
  _adPlace = merge ? AdsModule::ADPlace_UpGrade : AdsModule::ADPlace_UpGradeByBuy;
  _plane = engine::Ref(plane);
  _addLevel = addLevel;
  fl::ShowPlane(oldPlane, index);
  fl::ShowPlane(newPlane, index + addLevel);
  if (newPlane.plane) newPlane.plane->transform()->SetLocalScale({1.45f, 1.45f, 1});
  // index counts from 0 and the text shows a level from 1: index 4 with two added levels pictures
  // index 6 and reads 7.
  if (tipText) tipText->SetText(LocalizedUtil::t("FreeUpgrade_Tip", index + addLevel + 1));
  if (titleText) titleText->SetText(LocalizedUtil::t("NoFreeUpgreadeTitle"));
  bool canWatch = CanWatchAd();
  if (merge) {
    SetRubyAndAd(canWatch ? Utils::GetRandom(50) : true);
    return;
  }
  bool free = canWatch ? Utils::GetRandom(20) : true;
  SetAdAndReceive(!free);
  if (free && titleText) titleText->SetText(LocalizedUtil::t("FreeUpgreadeTitle"));
}

// True offers the video, false the free upgrade.
void FreeUpgrade::SetAdAndReceive(bool show) {
  if (rubyButton) rubyButton->SetActive(false);
  if (adButton) adButton->SetActive(show);
  if (receiveButton) receiveButton->SetActive(!show);
}

void FreeUpgrade::SetRubyAndAd(bool show) {
  if (receiveButton) receiveButton->SetActive(false);
  if (adButton) adButton->SetActive(!show);
  if (show) {
    // The price is kept so that RubyClick charges the amount on the button. If the plane has
    // already gone, level 1 stands in for its level.
    _rubyCost = RubyCost(_plane ? _plane->level : 1, _addLevel);
    if (rubyText) rubyText->SetText(std::to_string(_rubyCost));
  }
  if (rubyButton) rubyButton->SetActive(show);
}

void FreeUpgrade::ReceiveClick() { PayUpgrade(0, false); }

void FreeUpgrade::RubyClick() {
  // Holding exactly the price is enough. The check comes before PayUpgrade, so a short balance
  // never enters the commit.
  if (CurrencyController::GetRuby() < _rubyCost) {
    CommonTip::Show(LocalizedUtil::t("NoEnoughDiamonds"));
    return;
  }
  PayUpgrade(_rubyCost, false);
}

void FreeUpgrade::AdButtonClick() {
  StatEvent::WatchVideo.Trigger({{"位置", std::string("免费升级")}});
  engine::Ref<FreeUpgrade> self(this);
  // The upgrade is paid from the callback, not from the click, as the video takes its own time and
  // the dialog may have closed by then.
  RewardedVideo::Watch(this, _adPlace, [self] {
    if (self) self->PayUpgrade(0, true);
  });
}

// The payment and the field with the upgraded plane are one commit; the plane grows only once it is
// stored. Refused: the tip shows and the dialog stays open.
void FreeUpgrade::PayUpgrade(int32_t rubies, bool byVideo) {
  Plane* plane = _plane.get();
  bool stored = StoreAction("The plane's upgrade", [&] {
    if (rubies > 0) CurrencyController::ChangeRuby(-rubies);
    if (byVideo && GameData::Ins) GameData::Ins->SetFreeUpgradeAdTime(TimeUtil::Timestamp());
    // The raise is written to a local copy of the field record while the plane on screen keeps its
    // old level. That old level, together with the slot, is what finds the plane's entry, so
    // plane->level must not change before this point.
    if (HomeController* home = HomeController::Ins; home && plane && plane->parkingPlace) {
      SaveObject record = home->FieldRecord();
      for (PlaneObject& p : record.listPlanes)
        if (p.parkingIndex == plane->parkingPlace->GetPlaceIndex() && p.level == plane->level) {
          p.level += _addLevel;
          break;
        }
      record.Store();
    }
  }, rubies > 0 ? "Purchase_Fail" : "SaveFailed");
  if (stored) Complete();
}

void FreeUpgrade::Complete() {
  // Both values are copied out before Back closes the dialog, so the upgrade that follows needs
  // none of its fields.
  engine::Ref<Plane> plane = _plane;
  int32_t add = _addLevel;
  if (ModMenu::Ins) ModMenu::Ins->Back(true);
  if (plane) plane->UpgradeLevel(add);
}

// What this file adds to the engine: see game/screens/registration.h.
void RegisterFreeUpgrade(engine::Registry& r) {
  // The name must match the one DelayedShow overlays.
  r.Template("UI/FreeUpgrade", BuildFreeUpgrade);
}

}  // namespace game
