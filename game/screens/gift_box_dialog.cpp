/*
 * Shows what a senior gift box holds and pays it out: either planes for the field or extra time on
 * the speed boost. OnUIShowArgs draws the kind of reward and the way of paying when the dialog
 * opens, and _isSpeedX2 carries that choice to PayReward, where all three buttons meet. PayReward
 * works out the planes and their slots, stores everything at once and then changes the field. The
 * drops of GiftBoxController are paused while planes are on offer, and both ways of closing resume
 * them.
 */
#include "game/screens/gift_box_dialog.h"

#include <algorithm>

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/client/ads_module.h"
#include "game/core/stat_event.h"
#include "game/economy/currency_controller.h"
#include "game/economy/game_data.h"
#include "game/screens/feature_layout.h"
#include "game/screens/gift_box.h"
#include "game/screens/gift_box_controller.h"
#include "game/screens/home_controller.h"
#include "game/screens/parking_manager.h"
#include "game/screens/parking_place.h"
#include "game/screens/save_object.h"
#include "game/screens/shop_layout.h"
#include "game/screens/store_action.h"
#include "game/core/time_util.h"
#include "game/core/utils.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/menu_back_btn.h"
#include "game/client/mod_menu.h"
#include "game/client/rewarded_video.h"

namespace game {
namespace {

namespace fl = feature_layout;

constexpr engine::Vec2 kPanel{920, 1060};
constexpr float kStageY = 150;
constexpr engine::Vec2 kButton{500, 160};
constexpr float kButtonY = -360;

// Both reward views, "Box" and "SpeedX2", fill the same panel, and the three buttons share one
// position. SetBox and SetAdButton decide which of them are seen, so they must run before the
// dialog is of use.
engine::GameObject* BuildGiftBoxDialog(engine::Transform* parent) {
  DialogFrame frame = BuildDialogFrame("GiftBoxDialog", parent, kPanel, LocalizedUtil::t("SeniorBox"));
  auto* dialog = frame.root->gameObject()->AddComponent<GiftBoxDialog>();
  frame.closeButton->gameObject()->AddComponent<MenuBackBtn>();
  dialog->title = frame.title;

  fl::MakeStage("Stage", frame.panel, {560, 480}, {0, kStageY});
  // The senior planes: the box itself, and what it holds.
  engine::RectTransform* box = skin::Fill("Box", frame.panel);
  fl::Icon("BoxPicture", box, "SeniorBox", {340, 340}, {0, kStageY});
  skin::Label("Tip", box, LocalizedUtil::t("GiftBoxDialog_Planes"), {780, 120}, {0, -170}, 48);
  dialog->box = engine::Ref(box->gameObject());
  // Two more minutes of the boost.
  engine::RectTransform* speed = skin::Fill("SpeedX2", frame.panel);
  fl::Icon("SpeedBack", speed, "RoundButtonBlue", {300, 300}, {0, kStageY + 10});
  fl::Icon("SpeedIcon", speed, "IconSpeed", {190, 190}, {0, kStageY + 14});
  engine::RectTransform* tag = skin::Box("TimeTag", speed, {250, 96}, {0, kStageY - 150});
  skin::Sliced(tag, "ButtonOrange", engine::Color::FromRGB(0xff9800))->raycastTarget = false;
  // This text is a literal and does not follow kSpeedSeconds; a change to the one needs a change
  // to the other.
  skin::Headline("Time", tag, "+02:00", {220, 70}, {0, 4}, 50);
  skin::Label("Tip", speed, LocalizedUtil::t("GiftBoxDialog_SpeedTip"), {780, 120}, {0, -170}, 48);
  dialog->speedX2 = engine::Ref(speed->gameObject());

  engine::Ref<GiftBoxDialog> self(dialog);
  fl::PayButton ad = fl::MakePayButton("AdButton", frame.panel, "ButtonGreen", "IconVideo",
                                       LocalizedUtil::t("Common_Free"), kButton, {0, kButtonY});
  ad.button->onClick.AddListener([self] {
    if (self) self->AdClick();
  });
  fl::PayButton ruby = fl::MakePayButton("RubyButton", frame.panel, "ButtonOrange", "Ruby",
                                         std::to_string(GiftBoxDialog::RubyCost), kButton, {0, kButtonY});
  ruby.button->onClick.AddListener([self] {
    if (self) self->RubyClick();
  });
  fl::PayButton receive = fl::MakePayButton("ReceiveButton", frame.panel, "ButtonGreen", "",
                                            LocalizedUtil::t("Common_Receive"), kButton, {0, kButtonY});
  receive.button->onClick.AddListener([self] {
    if (self) self->ReceiveClick();
  });
  dialog->adButton = engine::Ref(ad.button->gameObject());
  dialog->rubyButton = engine::Ref(ruby.button->gameObject());
  dialog->receiveButton = engine::Ref(receive.button->gameObject());
  dialog->rubyText = ruby.label;
  return frame.root->gameObject();
}


}  // namespace

void GiftBoxDialog::Show(GiftBox* giftBox) {
  if (ModMenu::Ins) ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/GiftBoxDialog"}, {giftBox});
}

// The reward lies 3 to 5 levels below the best plane: max 10 draws 5, 6 or 7 and returns index 4,
// 5 or 6. At max 4 the range holds just 1, which gives index 0, the same as every lower max.
int32_t GiftBoxDialog::RewardPlaneIndex(int32_t max) {
  if (max < 4) return 0;
  return GiftBoxController::RandomRange(std::max(max - 5, 1), max - 2) - 1;
}

void GiftBoxDialog::OnUIShow(const UIArgs&) {
  PopIn(transform()->Find("Panel"));
  fl::SpinRays(transform()->Find("Panel/Stage"));
  for (const char* path : {"Panel/Box/BoxPicture", "Panel/SpeedX2/SpeedIcon"})
    if (engine::Transform* t = transform()->Find(path)) {
      // The pulse loops without end, so one left from an earlier showing is stopped and the scale
      // put back to 1 first. Otherwise the new pulse could start from a half-grown picture and run
      // against the old one.
      engine::Tweens::Kill(t);
      t->SetLocalScale({1, 1, 1});
      engine::DOScale(t, 1.08f, 0.6f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true);
    }
}

// Up to player level 6 the boost comes in 50 percent of cases, from level 7 in 10 percent. A boost
// is free to receive below level 7 and costs a video from there on. Planes cost a video or rubies
// at even odds.
void GiftBoxDialog::OnUIShowArgs(GiftBox* giftBox) {
  _giftBox = engine::Ref(giftBox);
  int32_t level = Utils::GetPlayerLevel();
  _isSpeedX2 = Utils::GetRandom(level > 6 ? 10 : 50);
  bool show = _isSpeedX2 ? true : Utils::GetRandom(50);
  bool receive = _isSpeedX2 && level < 7;
  SetAdButton(show, receive);
  SetBox(!_isSpeedX2);
  if (_isSpeedX2) {
    if (title) title->SetText(LocalizedUtil::t("SpeedX2"));
    // Leaving here keeps the drops running, since a boost needs no free slots.
    return;
  }
  if (GiftBoxController::Ins) GiftBoxController::Ins->pause = true;
  if (title) title->SetText(LocalizedUtil::t("SeniorBox"));
  if (rubyText) rubyText->SetText(std::to_string(RubyCost));
}

// receive wins over the video button, but not over the ruby button, so receive must come with show
// set. OnUIShowArgs ensures this: receive needs the boost, and the boost sets show.
void GiftBoxDialog::SetAdButton(bool show, bool receive) {
  if (adButton) adButton->SetActive(show && !receive);
  if (rubyButton) rubyButton->SetActive(!show);
  if (receiveButton) receiveButton->SetActive(receive);
}

void GiftBoxDialog::SetBox(bool show) {
  if (box) box->SetActive(show);
  if (speedX2) speedX2->SetActive(!show);
}

void GiftBoxDialog::ReceiveClick() { PayReward(0, false); }

void GiftBoxDialog::RubyClick() {
  // RubyCost is a fixed price here, and a balance equal to it passes.
  if (CurrencyController::GetRuby() < RubyCost) {
    CommonTip::Show(LocalizedUtil::t("NoEnoughDiamonds"));
    return;
  }
  PayReward(RubyCost, false);
}

void GiftBoxDialog::AdClick() {
  StatEvent::WatchVideo.Trigger({{"位置", std::string("高级箱子")}});
  engine::Ref<GiftBoxDialog> self(this);
  // The reward waits for the video's callback; the Ref guards against the dialog having gone by
  // then.
  RewardedVideo::Watch(this, AdsModule::ADPlace_HighBox, [self] {
    if (self) self->PayReward(0, true);
  });
}

// The payment, the reward and the field without the box (with the reward's planes) are one commit;
// the planes appear only once it is stored. Refused: the tip shows and the dialog stays open.
void GiftBoxDialog::PayReward(int32_t rubies, bool byVideo) {
  HomeController* home = HomeController::Ins;
  // The time is read once, so the cooldown and the boost's new end are counted from the same
  // moment.
  const int64_t now = TimeUtil::Timestamp();
  ParkingPlace* own = _giftBox ? _giftBox->parkPlace.get() : nullptr;
  // The planes of the reward: up to three free slots, then the box's own.
  std::vector<ParkingPlace*> places;
  // One index is drawn for the whole reward, so its planes are all of the same level. With two
  // free slots and the box's own, three of them appear; with three or more free, four.
  int32_t index = 0;
  if (!_isSpeedX2 && home) {
    index = RewardPlaneIndex(home->NowPlaneMaxLevel);
    if (ParkingManager::Ins) places = ParkingManager::Ins->GetEmptyPlace(3);
    if (own) places.push_back(own);
  }
  bool stored = StoreAction("The gift box's reward", [&] {
    if (rubies > 0) CurrencyController::ChangeRuby(-rubies);
    if (byVideo && GameData::Ins) GameData::Ins->SetFreeUpgradeAdTime(now);
    if (_isSpeedX2) {
      // Time left on a running boost is kept: one ending 40 s from now will end at now + 40 +
      // kSpeedSeconds. One that ran out counts as 0 left, so the new time starts from now and not
      // from the old end.
      auto remaining = static_cast<int64_t>(std::max(0.f, static_cast<float>(Utils::GetSpeedX2Time() - now)));
      Utils::SetSpeedX2Time(now + remaining + kSpeedSeconds);
    }
    if (home) {
      SaveObject record = home->FieldRecord();
      // The box's entry goes before the planes are added, because its slot is among theirs and
      // would otherwise be recorded as holding a box and a plane. For a boost the box is just
      // removed.
      if (own)
        std::erase_if(record.listBoxes, [&](const BoxObject& b) { return b.parkingIndex == own->GetPlaceIndex(); });
      // The record keeps levels from 1, hence index + 1, while SpawnAPlane below takes the index
      // itself.
      for (ParkingPlace* p : places) record.listPlanes.push_back({index + 1, false, p->GetPlaceIndex()});
      record.Store();
    }
  }, rubies > 0 ? "Purchase_Fail" : "SaveFailed");
  if (!stored) return;
  // places is filled only when there is a home screen, so home can be used here without another
  // check. For a boost it stays empty and this step is skipped.
  if (!places.empty()) {
    // The last plane takes the box's own slot: the box leaves it first.
    if (_giftBox) engine::Destroy(_giftBox->gameObject());
    for (ParkingPlace* p : places) home->SpawnAPlane(index, p, false);
    home->GetTip();
  }
  CloseDialog();
}

void GiftBoxDialog::CloseDialog() {
  if (GiftBoxController::Ins) GiftBoxController::Ins->pause = false;
  if (ModMenu::Ins) ModMenu::Ins->Back(true);
  // After a boost the box is still on its slot and leaves here; for planes PayReward has already
  // destroyed it.
  if (_giftBox) engine::Destroy(_giftBox->gameObject());
  if (HomeController::Ins) HomeController::Ins->MarkFieldChanged();
}

// Closed without the reward (the close button, the back key): the box stays on the field and the
// drops go on.
void GiftBoxDialog::OnUIClose() {
  // CloseDialog clears the pause too. Setting it false again changes nothing, but without this
  // line a dismissed dialog would stop the drops for good.
  if (GiftBoxController::Ins) GiftBoxController::Ins->pause = false;
}

// What this file adds to the engine: see game/screens/registration.h.
void RegisterGiftBoxDialog(engine::Registry& r) {
  // Show opens the dialog by this same name.
  r.Template("UI/GiftBoxDialog", BuildGiftBoxDialog);
}

}  // namespace game
