/*
 * Builds the speed-boost dialog, shows the remaining time on its timer, bar and needle, and sells
 * more time for rubies. The boost's end time in Utils is the shared state: the purchase moves it,
 * while SpeedButton::TimeValue turns it into seconds left for this dialog and the home button
 * alike. Opening the dialog during a boost, or buying one, sets the display at once and then
 * starts a routine that refreshes it each second.
 */
#include "game/screens/speed_x2_dialog.h"

#include <algorithm>

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/stat_event.h"
#include "game/economy/currency_controller.h"
#include "game/screens/feature_layout.h"
#include "game/screens/shop_layout.h"
#include "game/screens/speed_button.h"
#include "game/screens/store_action.h"
#include "game/core/time_util.h"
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

constexpr engine::Vec2 kPanel{960, 1240};
constexpr float kGaugeY = 300;  // the dial's centre
// The needle's hub sits 26 above the lower edge of the 310-high dial: 300 - 155 + 26 = 171.
constexpr float kHubY = kGaugeY - 155 + 26;

engine::GameObject* BuildSpeedX2Dialog(engine::Transform* parent) {
  DialogFrame frame = BuildDialogFrame("SpeedX2Dialog", parent, kPanel, LocalizedUtil::t("SpeedX2"));
  auto* dialog = frame.root->gameObject()->AddComponent<SpeedX2Dialog>();
  frame.closeButton->gameObject()->AddComponent<MenuBackBtn>();

  fl::Icon("Gauge", frame.panel, "Gauge", {560, 310}, {0, kGaugeY});
  engine::RectTransform* needle = skin::Box("Pointer", frame.panel, {60, 250}, {0, kHubY});
  // The needle turns about a point 30 units above the lower end of its 250 length, not about its
  // middle; this point is what must lie on the hub.
  needle->SetPivot({0.5f, 30.f / 250.f});
  needle->SetAnchoredPosition({0, kHubY});
  auto* needleImage = needle->gameObject()->AddComponent<engine::Image>();
  needleImage->sprite = skin::UISprite("GaugeNeedle");
  needleImage->raycastTarget = false;
  // 90 degrees is the empty position, the same angle SetPointer gets for a ratio of 0.
  needle->SetLocalRotation(90);
  dialog->pointer = needle;

  dialog->status = skin::Label("Status", frame.panel, LocalizedUtil::t("SpeedX2Dialog_Off"), {800, 64}, {0, 80}, 42);
  engine::RectTransform* well = skin::Box("TimerBack", frame.panel, {420, 120}, {0, -10});
  skin::Sliced(well, "BarBack", engine::Color::FromRGB(0x1c1838))->raycastTarget = false;
  dialog->timer = skin::Headline("Timer", well, "00:00", {380, 100}, {0, 2}, 80);

  // The bar's back is 8 larger than the full fill in both directions, which leaves a margin of 4
  // on each side.
  engine::RectTransform* fill = BuildBar("Progress", frame.panel, {SpeedX2Dialog::kBarWidth + 8, SpeedX2Dialog::kBarHeight + 8},
                                         {0, -130}, "BarFillBlue");
  // The fill starts with no width, so a dialog opened without a boost shows an empty bar.
  fill->SetSizeDelta({0, SpeedX2Dialog::kBarHeight});
  dialog->progress = fill;
  skin::Label("BarStart", frame.panel, "0", {120, 50}, {-420, -185}, 34);
  // This label is the written form of kFullBar (1200 s) and has to change along with it.
  skin::Label("BarEnd", frame.panel, "20:00", {160, 50}, {400, -185}, 34);

  skin::Label("Tip", frame.panel, LocalizedUtil::t("SpeedX2Dialog_Tip"), {840, 100}, {0, -270}, 44);
  skin::Label("AddTip", frame.panel, LocalizedUtil::t("SpeedX2Dialog_AddTip"), {840, 70}, {0, -360}, 38,
              engine::Color::FromRGB(0x7a5a2a));
  engine::Ref<SpeedX2Dialog> self(dialog);
  fl::PayButton buy = fl::MakePayButton("RubyButton", frame.panel, "ButtonOrange", "Ruby",
                                        std::to_string(SpeedX2Dialog::Cost), {460, 160}, {0, -490});
  buy.button->onClick.AddListener([self] {
    if (self) self->BuySpeedX2();
  });
  return frame.root->gameObject();
}


}  // namespace

void SpeedX2Dialog::Show() {
  if (ModMenu::Ins) ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/SpeedX2Dialog"});
}

bool SpeedX2Dialog::SpeedX2() const { return TimeUtil::Timestamp() < Utils::GetSpeedX2Time(); }

void SpeedX2Dialog::OnUIShow(const UIArgs&) {
  PopIn(transform()->Find("Panel"));
  ShowStatus(SpeedX2());
  if (SpeedX2()) {
    // The slow flag gives the needle a one-second swing from its resting position; the ticks use
    // 0.2 s, so a move is over before the next one begins.
    UpdateTime(SpeedButton::TimeValue(), true);
    StartCountdown();
  }
  StatEvent::OpenWindow.Trigger({{"类型", std::string("速度x2")}});
}

void SpeedX2Dialog::ShowStatus(bool running) {
  if (status) status->SetText(LocalizedUtil::t(running ? "SpeedX2Dialog_Owned" : "SpeedX2Dialog_Off"));
}

void SpeedX2Dialog::UpdateTime(int64_t time, bool slow) {
  if (timer) timer->SetText(SpeedButton::FormatTime(time));
  // The ratio is capped at 1 but has no lower limit, so callers pass 0 or more. With 150 s left it
  // is 0.125: the fill is 111.25 wide and the needle stands at 67.5 degrees. At 600 s the needle
  // is upright at 0, and from 1200 s on it rests at -90 while the timer text keeps the real time.
  float ratio = std::min(1.f, static_cast<float>(time) / static_cast<float>(kFullBar));
  if (progress) progress->SetSizeDelta({ratio * kBarWidth, kBarHeight});
  SetPointer(ratio * -180.f + 90.f, slow ? 1.0f : 0.2f);
}

void SpeedX2Dialog::SetPointer(float angle, float time) {
  if (!pointer) return;
  // The previous tween is ended first, or two tweens would turn the same needle towards different
  // angles.
  _pointerTween.Kill();
  _pointerTween = engine::DOLocalRotate(pointer, {0, 0, angle}, time, engine::RotateMode::Fast);
}

void SpeedX2Dialog::StartCountdown() {
  // A purchase during a running boost comes here with a countdown already active; stopping it
  // keeps a single routine writing to the display.
  if (_countdown) StopRoutine(_countdown);
  _countdown = StartRoutine(Countdown());
}

engine::Routine SpeedX2Dialog::Countdown() {
  for (;;) {
    co_await engine::WaitForSeconds(1.f);
    int64_t t = SpeedButton::TimeValue();
    if (t < 0) {
      // The time is negative by now, so 0 is passed to bring timer, bar and needle to their empty
      // state.
      UpdateTime(0, false);
      ShowStatus(false);
      _countdown = 0;
      co_return;
    }
    UpdateTime(t, false);
  }
}

void SpeedX2Dialog::BuySpeedX2() {
  if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
  // Exactly 30 rubies are enough. This test comes before the store is touched, so a poor player
  // gets the tip about rubies and not the one about a failed purchase.
  if (CurrencyController::GetRuby() < Cost) {
    CommonTip::Show(LocalizedUtil::t("NoEnoughDiamonds"));
    return;
  }
  // Display, home button and statistics follow only after the commit, so a refused purchase leaves
  // them as they were.
  if (!PayBoost()) return;
  UpdateTime(SpeedButton::TimeValue(), true);
  ShowStatus(true);
  StartCountdown();
  if (SpeedButton::Ins) SpeedButton::Ins->Check();
  StatEvent::Diamond.Trigger({{"消耗途径", std::string("开启加速")}});
}

// The rubies and the boost's end are one commit; refused, the tip shows and nothing changes.
bool SpeedX2Dialog::PayBoost() {
  return StoreAction("The speed boost purchase", [&] {
    CurrencyController::ChangeRuby(-Cost);
    int64_t now = TimeUtil::Timestamp();
    // Time left is kept and an ended boost counts as 0. With 40 s left the new end is now + 190;
    // with an end 500 s in the past it is now + 150.
    auto remaining = static_cast<int64_t>(std::max(0.f, static_cast<float>(Utils::GetSpeedX2Time() - now)));
    Utils::SetSpeedX2Time(remaining + now + BuyTime);
  }, "Purchase_Fail");
}

void SpeedX2Dialog::OnDestroy() {
  // The tween turns the needle, which belongs to this dialog, so it is ended before the base class
  // cleans up.
  _pointerTween.Kill();
  UIBehaviour::OnDestroy();
}

// What this file adds to the engine: see game/screens/registration.h.
void RegisterSpeedX2Dialog(engine::Registry& r) {
  r.Template("UI/SpeedX2Dialog", BuildSpeedX2Dialog);
}

}  // namespace game
