/*
 * Pays the coins for an absence as the dialog opens and then offers more of the same amount.
 * OnUIShowArgs works out _value and pays it; AdClick and RubyClick pay further multiples of it
 * through PayReward and, when that succeeds, finish in ClaimClick, which closes the dialog and
 * pays nothing itself. Coin changes run inside StoreAction, and a false result is treated as
 * nothing given. HomeController's OfflineEarnShow is raised on opening and lowered on claim and on
 * close.
 */
#include "game/screens/offline_earning.h"

#include <algorithm>

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/timer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/client/ads_module.h"
#include "game/core/stat_event.h"
#include "game/economy/coin_format.h"
#include "game/economy/currency_controller.h"
#include "game/screens/feature_layout.h"
#include "game/screens/home_controller.h"
#include "game/client/rewarded_video.h"
#include "game/screens/run_slot_manager.h"
#include "game/screens/shop_layout.h"
#include "game/screens/store_action.h"
#include "game/core/c_utils.h"
#include "game/core/game_config.h"
#include "game/core/utils.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/menu_back_btn.h"
#include "game/client/mod_menu.h"
#include "game/widgets/sound.h"

namespace game {
namespace {

namespace fl = feature_layout;

constexpr engine::Vec2 kPanel{940, 1160};

engine::GameObject* BuildOfflineEarning(engine::Transform* parent) {
  DialogFrame frame = BuildDialogFrame("OfflineEarning", parent, kPanel, LocalizedUtil::t("OfflineEarning_Title"));
  auto* dialog = frame.root->gameObject()->AddComponent<OfflineEarning>();
  frame.closeButton->gameObject()->AddComponent<MenuBackBtn>();

  engine::RectTransform* stage = fl::MakeStage("Stage", frame.panel, {520, 400}, {0, 270});
  fl::Icon("CoinPile", stage, "Coin", {230, 230}, {0, 10});
  skin::Label("Tip", frame.panel, LocalizedUtil::t("OfflineEarning_Tip"), {800, 110}, {0, 45}, 44);

  // The amount: a coin and the number, centred together whatever the number's width.
  engine::RectTransform* well = skin::Box("Amount", frame.panel, {700, 130}, {0, -85});
  skin::Sliced(well, "BarBack", engine::Color::FromRGB(0x1c1838))->raycastTarget = false;
  engine::RectTransform* row = skin::Box("Row", well, {660, 120}, {0, 0});
  auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  layout->spacing = 14;
  // The layout sets the widths and does not stretch the children, so the number takes just the
  // room its text needs and the pair stays centred.
  layout->childControlWidth = true;
  layout->childControlHeight = false;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  engine::Image* coin = fl::Icon("Coin", row, "Coin", {86, 86}, {0, 0});
  // Since the layout controls widths, the coin has to state its own; 86 matches the size it is
  // drawn at.
  coin->gameObject()->AddComponent<engine::LayoutElement>()->preferredWidth = 86;
  engine::Text* value = skin::Headline("Value", row, "0", {520, 100}, {0, 0}, 76);
  // A long amount is neither shrunk nor wrapped: it may run past its box on one line.
  value->bestFit = false;
  value->horizontalOverflow = engine::HorizontalWrap::Overflow;
  value->color = engine::Color::FromRGB(0xffe082);
  dialog->valueTxt = value;

  const engine::Vec2 button{400, 160};
  // OnUIShowArgs looks up these two captions and their buttons by name under Panel to show or hide
  // them, so a rename has to be made there too.
  skin::Label("AdCaption", frame.panel, LocalizedUtil::t("OfflineEarning_EarningX2"), {400, 64}, {-215, -215}, 40);
  fl::PayButton ad = fl::MakePayButton("AdButton", frame.panel, "ButtonGreen", "IconVideo", "x2", button, {-215, -320});
  // The handler holds a bare pointer to the dialog, which is why the connection is handed to the
  // dialog through Keep: it must not outlast it.
  dialog->Keep(ad.button->onClick.Connect([dialog] { dialog->AdClick(); }));
  skin::Label("RubyCaption", frame.panel, LocalizedUtil::t("OfflineEarning_EarningX3"), {400, 64}, {215, -215}, 40);
  fl::PayButton ruby = fl::MakePayButton("RubyButton", frame.panel, "ButtonOrange", "Ruby",
                                         std::to_string(OfflineEarning::RubyCost), button, {215, -320});
  dialog->Keep(ruby.button->onClick.Connect([dialog] { dialog->RubyClick(); }));
  dialog->rubyText = ruby.label;
  fl::PayButton claim = fl::MakePayButton("ClaimButton", frame.panel, "ButtonBlue", "", LocalizedUtil::t("Common_Claim"),
                                          {360, 130}, {0, -475});
  dialog->Keep(claim.button->onClick.Connect([dialog] { dialog->ClaimClick(); }));
  return frame.root->gameObject();
}


}  // namespace

void OfflineEarning::Show(int32_t time) {
  if (ModMenu::Ins) ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/OfflineEarning"}, {time});
}

// The rate is a percentage of the earnings per second. Three hours away is 10800 seconds, cut to
// 7200; at a rate of 50 the factor is 50 × 7200 / 100 = 3600, so 10 coins a second bring 36000.
platform::Decimal OfflineEarning::BaseAmount(int32_t time, const platform::Decimal& earningPerSec, float rate) {
  time = std::min(time, kMaxSeconds);
  float factor = rate * static_cast<float>(time) / 100.f;
  return earningPerSec * platform::Decimal::FromFloat(factor);
}

void OfflineEarning::OnUIShow(const UIArgs&) {
  PopIn(transform()->Find("Panel"));
  fl::SpinRays(transform()->Find("Panel/Stage"));
}

void OfflineEarning::OnUIShowArgs(int32_t time) {
  // Stays raised while the dialog is open; ClaimClick and OnUIClose both lower it.
  if (HomeController::Ins) HomeController::Ins->OfflineEarnShow = true;
  platform::Decimal rate = RunSlotManager::Ins ? RunSlotManager::Ins->earningPerSec : platform::Decimal();
  // Kept in the member because the later offers multiply this same amount, even if the runway's
  // rate has changed since.
  _value = BaseAmount(time, rate, ConfigController::Config().offlineEarningRate);
  CoinFormat::FormatCoin(valueTxt, _value, 2, {}, false);
  if (rubyText) rubyText->SetText(std::to_string(RubyCost));
  // The pay and the new stamp are one commit: a crash after it cannot pay the same absence again.
  bool paid = StoreAction("The offline earnings", [&] {
    CurrencyController::AddCoin(_value);
    CUtils::SetActionTime("offline_earning");
  }, "SaveFailed");
  // Home is told of the outcome either way and receives false when the payment was refused.
  if (HomeController::Ins) HomeController::Ins->OfflineEarningDone(paid);
  // At the coin ceiling more earnings add nothing: the doubling offers are not shown.
  for (const char* name : {"Panel/AdCaption", "Panel/AdButton", "Panel/RubyCaption", "Panel/RubyButton"})
    if (engine::Transform* t = transform()->Find(name)) t->gameObject()->SetActive(CanGrow());
}

// Asked after the base payment, so the offers are judged on the new balance, and again on each
// click, because the balance can reach the ceiling while the dialog is open.
bool OfflineEarning::CanGrow() { return CurrencyController::GetTotalCoin() < platform::Decimal::MaxValue; }

// The rubies and the coins are one commit; refused, the tip shows and nothing changes.
bool OfflineEarning::PayReward(int32_t times, int32_t rubies) {
  // The count is what comes on top of the base already paid. With a base of 36000 the video adds 1
  // × 36000, making 72000 in all, and the rubies add 2 × 36000, making 108000. The failure text
  // depends on whether rubies were to be spent.
  return StoreAction("The offline earnings", [&] {
    if (rubies > 0) CurrencyController::ChangeRuby(-rubies);
    CurrencyController::AddCoin(_value * platform::Decimal(times));
  }, rubies > 0 ? "Purchase_Fail" : "SaveFailed");
}

void OfflineEarning::ClaimClick() {
  if (HomeController::Ins) HomeController::Ins->OfflineEarnShow = false;
  if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
  if (ModMenu::Ins) ModMenu::Ins->Back(true);
}

void OfflineEarning::AdClick() {
  // After a watched video the dialog stays open for another half second; _doubling blocks both
  // offers during that time.
  if (_doubling || !CanGrow()) return;
  // Recorded when the video is requested, whether or not it is watched to the end; RubyClick
  // records after the payment has gone through.
  StatEvent::OfflineDouble.Trigger({{"加倍方式", std::string("视频双倍")}});
  // The dialog may be gone by the time the video ends, so both callbacks test this reference
  // before touching it.
  engine::Ref<OfflineEarning> self(this);
  RewardedVideo::Watch(this, AdsModule::ADPlace_Offline, [self] {
    // A reward reported twice pays once, since the first payment sets _doubling.
    if (!self || self->_doubling) return;
    // Returning before _doubling is set leaves the offers usable, so the player can try again.
    if (!self->PayReward(1, 0)) return;  // refused: the failure tip shows, nothing changed
    self->_doubling = true;
    engine::Timer::Schedule(self.get(), 0.5f, [self] {
      if (!self) return;
      CommonTip::Show(LocalizedUtil::t("TwoOfflineBonus"));
      self->ClaimClick();
    });
  });
}

void OfflineEarning::RubyClick() {
  if (_doubling || !CanGrow()) return;
  // Exactly 10 rubies are enough; with 9 the tip shows and the dialog stays open.
  if (CurrencyController::GetRuby() < RubyCost) {
    CommonTip::Show(LocalizedUtil::t("NoEnoughDiamonds"));
    return;
  }
  if (!PayReward(2, RubyCost)) return;  // refused: the failure tip shows, nothing changed
  CommonTip::Show(LocalizedUtil::t("ThreeOfflineBonus"));
  ClaimClick();
  StatEvent::OfflineDouble.Trigger({{"加倍方式", std::string("钻石3倍")}});
  StatEvent::Diamond.Trigger({{"消耗途径", std::string("离线奖励")}});
}

// However the dialog closes (the claim, the close button, the back key) the next absence is offered
// again; the base amount was paid when it opened.
void OfflineEarning::OnUIClose() {
  if (HomeController::Ins) HomeController::Ins->OfflineEarnShow = false;
}

// What this file adds to the engine: see game/screens/registration.h.
void RegisterOfflineEarning(engine::Registry& r) {
  // Has to be the same name that Show passes to Overlay.
  r.Template("UI/OfflineEarning", BuildOfflineEarning);
}

}  // namespace game
