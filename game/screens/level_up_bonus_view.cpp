// The level-up bonus dialog's template "UI/LevelUpBonus": a light panel under a ribbon with the new
// level, a glowing reward (coins or rubies), the extra parking and runway slot at the slot levels, and
// the claim button.
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/screens/level_up_bonus.h"
#include "game/core/utils.h"
#include "game/localization/localized_util.h"
#include "game/widgets/dialog_skin.h"

namespace game {
namespace {

engine::Image* Icon(const std::string& name, engine::Transform* parent, const std::string& sprite, engine::Vec2 size,
                    engine::Vec2 pos) {
  auto* img = skin::Box(name, parent, size, pos)->gameObject()->AddComponent<engine::Image>();
  img->sprite = skin::UISprite(sprite);
  img->preserveAspect = true;
  return img;
}

// A reward row: icon and amount side by side.
engine::GameObject* Item(const std::string& name, engine::Transform* parent, const std::string& sprite,
                         const std::string& amount, engine::Vec2 pos, engine::Text** text) {
  engine::RectTransform* row = skin::Box(name, parent, {520, 150}, pos);
  Icon("Icon", row, sprite, {140, 140}, {-150, 0});
  *text = skin::Headline("Amount", row, amount, {320, 120}, {90, 0}, 84);
  return row->gameObject();
}

engine::GameObject* BuildLevelUpBonus(engine::Transform* parent) {
  engine::RectTransform* root = skin::Fill("LevelUpBonus", parent);
  auto* dialog = root->gameObject()->AddComponent<LevelUpBonus>();

  engine::RectTransform* panel = skin::Box("Panel", root, {860, 1000}, {0, 20});
  skin::Sliced(panel, "PanelLight", engine::Color::FromRGB(0xfff6e0));
  engine::RectTransform* ribbon = skin::Box("Ribbon", panel, {900, 190}, {0, 480});
  skin::Sliced(ribbon, "HeaderRibbon", engine::Color::FromRGB(0xff8f00));
  skin::Headline("Title", ribbon, LocalizedUtil::t("LevelUp_Title"), {600, 90}, {0, 20}, 64);

  // The new level inside a star with a glow behind.
  Icon("Glow", panel, "RayBurst", {620, 620}, {0, 190});
  Icon("Star", panel, "Star", {320, 320}, {0, 200});
  dialog->levelTxt = engine::Ref(skin::Headline("LevelText", panel, "2", {220, 140}, {0, 190}, 110));

  engine::Text* coin = nullptr;
  engine::Text* ruby = nullptr;
  engine::Text* park = nullptr;
  engine::Text* runway = nullptr;
  dialog->coinItem =
      engine::Ref(Item("CoinItem", panel, "Coin", CoinFormat::FormatCoin(platform::Decimal(1000)), {0, -60}, &coin));
  dialog->rubyItem = engine::Ref(Item("RubyItem", panel, "Ruby", "50", {0, -60}, &ruby));
  dialog->coinTxt = engine::Ref(coin);
  dialog->rubyTxt = engine::Ref(ruby);
  dialog->parkItem = engine::Ref(Item("ParkItem", panel, "ParkingSlot", "+1", {-200, -220}, &park));
  dialog->airlineItem = engine::Ref(Item("AirlineItem", panel, "RunSlotEmpty", "+1", {200, -220}, &runway));
  for (engine::Text* t : {park, runway}) {
    t->fontSize = t->maxSize = 64;
    t->rectTransform()->SetAnchoredPosition({20, 0});
  }
  static_cast<engine::RectTransform*>(dialog->parkItem->transform())->SetSizeDelta({340, 150});
  static_cast<engine::RectTransform*>(dialog->airlineItem->transform())->SetSizeDelta({340, 150});
  for (engine::GameObject* item : {dialog->parkItem.get(), dialog->airlineItem.get()}) {
    auto* icon = static_cast<engine::RectTransform*>(item->transform()->Find("Icon"));
    icon->SetAnchoredPosition({-80, 0});
    icon->SetSizeDelta({120, 120});
  }
  // The runway chevron is drawn white for tinting on the runway; on the light panel it takes the
  // runway's asphalt colour so that it shows.
  if (auto* chevron = dialog->airlineItem->transform()->Find("Icon")->gameObject()->GetComponent<engine::Image>())
    chevron->color = engine::Color::FromRGB(0x4a4470);
  dialog->rubyItem->SetActive(false);

  engine::Button* claim = skin::TextButton("ClaimButton", panel, LocalizedUtil::t("Common_Claim"), "ButtonGreen",
                                           {460, 160}, {0, -410});
  engine::Ref<LevelUpBonus> self(dialog);
  claim->onClick.AddListener([self] {
    if (self) self->ClaimClick();
  });
  return root->gameObject();
}


}  // namespace
// What this file adds to the engine: see game/screens/registration.h.
void RegisterLevelUpBonusView(engine::Registry& r) {
  r.Template(LevelUpBonus::kTemplate, BuildLevelUpBonus);
}

}  // namespace game
