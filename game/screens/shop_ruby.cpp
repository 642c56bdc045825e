/*
 * Builds the ruby screen's widget tree and fills in its live parts each time it is shown. The
 * builder is registered as the template "UI/ShopRuby"; Show asks ModMenu to overlay that template
 * together with "UI/AlphaBG", and OnUIShow then plays the opening animations and writes the reward
 * amount. The watch button's clicks go to the AdButton component on the same object, which holds
 * the sprites, badge and countdown text the builder hands it.
 */
#include "game/screens/shop_ruby.h"

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/stat_event.h"
#include "game/screens/feature_layout.h"
#include "game/screens/shop_layout.h"
#include "game/core/game_config.h"
#include "game/localization/localized_util.h"
#include "game/client/ad_button.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/menu_back_btn.h"
#include "game/client/mod_menu.h"

namespace game {
namespace {

namespace fl = feature_layout;

constexpr engine::Vec2 kPanel{920, 1040};

engine::GameObject* BuildShopRuby(engine::Transform* parent) {
  DialogFrame frame = BuildDialogFrame("ShopRuby", parent, kPanel, LocalizedUtil::t("ShopRuby_Title"));
  auto* screen = frame.root->gameObject()->AddComponent<ShopRuby>();
  frame.closeButton->gameObject()->AddComponent<MenuBackBtn>();

  // OnUIShow looks this node up by the path "Panel/Stage", so renaming it here means changing the
  // path there too.
  engine::RectTransform* stage = fl::MakeStage("Stage", frame.panel, {480, 420}, {0, 200});
  fl::Icon("RubyLeft", stage, "Ruby", {150, 150}, {-110, -40});
  fl::Icon("RubyRight", stage, "Ruby", {150, 150}, {110, -40});
  fl::Icon("RubyBig", stage, "Ruby", {230, 230}, {0, 20});
  // "+10" is just the text at build time; OnUIShow replaces it with the configured amount.
  screen->rewardText = skin::Headline("RewardText", frame.panel, "+10", {400, 110}, {0, -30}, 90);
  screen->rewardText->color = engine::Color::FromRGB(0xff8aa8);
  skin::Label("Tip", frame.panel, LocalizedUtil::t("ShopRuby_Tip"), {800, 130}, {0, -150}, 42);

  fl::PayButton watch = fl::MakePayButton("AdButton", frame.panel, "ButtonGreen", "IconVideo",
                                          LocalizedUtil::t("ShopRuby_Watch"), {540, 170}, {0, -340});
  auto* ad = watch.button->gameObject()->AddComponent<AdButton>();
  ad->back = watch.button->gameObject()->GetComponent<engine::Image>();
  ad->readySprite = skin::UISprite("ButtonGreen");
  ad->waitSprite = skin::UISprite("ButtonGrey");
  // The "free" badge on the corner while ready; the countdown in its place while cooling down.
  engine::RectTransform* badge = skin::Box("Free", watch.button->transform(), {170, 76}, {220, 74});
  // The badge lies over the button's corner, so it must not take raycasts, or taps there would
  // miss the button. The countdown plate below is set the same way.
  skin::Sliced(badge, "ButtonOrange", engine::Color::FromRGB(0xff9800))->raycastTarget = false;
  badge->SetLocalRotation(-8);
  skin::Headline("Label", badge, LocalizedUtil::t("Common_Free"), {150, 56}, {0, 4}, 38);
  ad->free = engine::Ref(badge->gameObject());
  engine::RectTransform* wait = skin::Box("Wait", watch.button->transform(), {170, 76}, {220, 74});
  skin::Sliced(wait, "BarBack", engine::Color::FromRGB(0x1c1838))->raycastTarget = false;
  ad->time = skin::Headline("Time", wait, "20:00", {150, 60}, {0, 0}, 40);
  ad->timeBack = engine::Ref(wait->gameObject());
  // The listener holds a Ref and tests it before the call, so a click after the AdButton is gone
  // does nothing.
  engine::Ref<AdButton> button(ad);
  watch.button->onClick.AddListener([button] {
    if (button) button->AdBtnClick();
  });
  screen->adButton = ad;
  return frame.root->gameObject();
}


}  // namespace

void ShopRuby::Show() {
  // Without a ModMenu instance the call does nothing.
  if (ModMenu::Ins) ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/ShopRuby"});
}

void ShopRuby::OnUIShow(const UIArgs&) {
  PopIn(transform()->Find("Panel"));
  fl::SpinRays(transform()->Find("Panel/Stage"));
  if (rewardText) {
    // The amount is read from the config at each showing, so a changed config appears the next
    // time the screen opens. A value of 25 gives "25", and the inserted sign makes it "+25".
    std::string reward = std::to_string(ConfigController::Config().rewardedVideoAmount);
    reward.insert(reward.begin(), '+');
    rewardText->SetText(reward);
  }
  StatEvent::OpenWindow.Trigger({{"类型", std::string("钻石商店")}});
}

// What this file adds to the engine: see game/screens/registration.h.
void RegisterShopRuby(engine::Registry& r) {
  r.Template("UI/ShopRuby", BuildShopRuby);
}

}  // namespace game
