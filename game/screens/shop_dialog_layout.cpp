// The plane shop's layout: a light panel with the title ribbon, two tabs, the plane list and the
// airline rows.
#include <cstdio>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/const.h"
#include "game/screens/shop_airline_item.h"
#include "game/screens/shop_dialog.h"
#include "game/screens/shop_layout.h"
#include "game/screens/tab_behaviour.h"
#include "game/localization/localized_util.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/menu_back_btn.h"

namespace game {
namespace {

constexpr engine::Vec2 kPanel{1000, 1490};
// The pages are centred 122 below the panel's centre, so they reach from -122 + 585 = 463 down to
// -707, inside the panel's own ±745.
constexpr engine::Vec2 kPages{940, 1170};
constexpr float kPagesY = -122;

// Rounds to one decimal place, so a factor of 1.25 or 1.5 takes the same room in the bonus line.
std::string Multiplier(int32_t airlineLevel) {
  float m = Const::AirlineIncrease(airlineLevel);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(m));
  return buf;
}

// The tab is built in its unselected look. It gets no click handler here; the caller puts it into
// TabBehaviour's tabButtons.
engine::GameObject* BuildTab(const std::string& name, engine::Transform* parent, const std::string& label,
                             engine::Vec2 pos) {
  engine::RectTransform* rt = skin::Box(name, parent, {440, 116}, pos);
  skin::Sliced(rt, "TabOff", engine::Color::FromRGB(0xb9a7e0));
  rt->gameObject()->AddComponent<engine::Button>();
  skin::Headline("Label", rt, label, {380, 80}, {0, 2}, 50);
  return rt->gameObject();
}

// The list must hold nothing but these rows, made in order: AirlineItem reads its airline index,
// and through it its price and state, from its place among its siblings. Another child in front
// would shift each row to the next price while its button still bought the captured level.
void BuildAirlineRow(ShopDialog* dialog, engine::Transform* list, int32_t row) {
  const int32_t level = row + 2;
  // Rows are 196 tall and 214 apart, which leaves gaps of 18. Row 0 is centred at 430 and row 4 at
  // 430 - 856 = -426.
  engine::RectTransform* rt = skin::Box("Airline" + std::to_string(level), list, {920, 196},
                                        {0, 430 - row * 214.f});
  auto* item = rt->gameObject()->AddComponent<AirlineItem>();
  skin::Sliced(skin::Box("Back", rt, {920, 196}), "CellBack", engine::Color::FromRGB(0xfffaf0));

  // The runway's finish line at this level, as a preview of the new look.
  engine::RectTransform* preview = skin::Box("Preview", rt, {280, 80}, {-292, 6});
  auto* previewImage = preview->gameObject()->AddComponent<engine::Image>();
  previewImage->sprite = skin::UISprite("finish" + std::to_string(level));
  previewImage->preserveAspect = true;
  previewImage->raycastTarget = false;
  // Without a sprite for this level the image shows as a plain grey block.
  if (!previewImage->sprite) previewImage->color = engine::Color::FromRGB(0x8d99ae);

  skin::Label("Name", rt, LocalizedUtil::t("ShopDialog_AirlineLevel", level), {330, 64}, {28, 32}, 46, skin::kInk,
              engine::TextAnchor::MiddleLeft);
  skin::Label("Bonus", rt, LocalizedUtil::t("ShopDialog_AirlineBonus", Multiplier(level)), {330, 54}, {28, -30}, 36,
              engine::Color::FromRGB(0x2e8b57), engine::TextAnchor::MiddleLeft);

  engine::RectTransform* buy = skin::Box("BuyButton", rt, {220, 132}, {336, -2});
  auto* buyImage = skin::Sliced(buy, "ButtonGreen", engine::Color::FromRGB(0x4caf50));
  (void)buyImage;
  auto* button = buy->gameObject()->AddComponent<engine::Button>();
  item->buyBtn = engine::Ref(button);
  // UpdateAirlineItem uses its state number as the index into this array, so the order must not
  // change.
  item->buttonSprites = {skin::UISprite("ButtonBlue"), skin::UISprite("ButtonGreen"), skin::UISprite("ButtonGrey")};

  engine::RectTransform* icon = skin::Box("Currency", buy, {62, 62}, {-58, 6});
  auto* iconImage = icon->gameObject()->AddComponent<engine::Image>();
  iconImage->sprite = skin::UISprite("Ruby");
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  item->currency = engine::Ref(iconImage);
  // The price is a child of the ruby icon, so hiding the icon hides the price too. Its offset
  // counts from the icon: -58 + 90 = 32 right of the button's centre.
  item->price = engine::Ref(skin::OneLine(skin::Headline("Price", icon, "", {120, 70}, {90, 0}, 46)));

  // The owned mark, the price and the lock share the same place on the button; UpdateAirlineItem
  // shows the one that fits the state.
  engine::RectTransform* owned = skin::Box("Owned", buy, {200, 100}, {0, 6});
  auto* check = skin::Box("Check", owned, {46, 46}, {-68, 0})->gameObject()->AddComponent<engine::Image>();
  check->sprite = skin::UISprite("Checkmark");
  check->preserveAspect = true;
  check->raycastTarget = false;
  skin::Headline("Label", owned, LocalizedUtil::t("ShopDialog_Owned"), {122, 64}, {28, 0}, 38);
  item->owned = engine::Ref(owned->gameObject());

  auto* lock = skin::Box("Locked", buy, {76, 76}, {0, 6})->gameObject()->AddComponent<engine::Image>();
  lock->sprite = skin::UISprite("Lock");
  lock->preserveAspect = true;
  lock->raycastTarget = false;
  item->locked = engine::Ref(lock->gameObject());

  engine::Ref<ShopDialog> self(dialog);
  // The level is captured by value because the click comes long after this function has returned.
  button->onClick.AddListener([self, level] {
    if (self) self->BuyAirline(level);
  });
  dialog->airlineItems.emplace_back(item);
}

}  // namespace

// Builds the widgets and stores those that change later in ShopDialog's fields. The price texts
// are empty and the plane list has no data source until OnUIShow fills them in.
engine::GameObject* BuildShopDialog(engine::Transform* parent) {
  DialogFrame frame = BuildDialogFrame("ShopDialog", parent, kPanel, LocalizedUtil::t("MainBaseDialog_Shop"));
  auto* dialog = frame.root->gameObject()->AddComponent<ShopDialog>();
  engine::Ref<ShopDialog> self(dialog);
  frame.closeButton->onClick.AddListener([self] {
    if (self) self->CloseDialog();
  });
  // The back key closes the shop too (the panel has no button, so only the key reaches it).
  frame.panel->gameObject()->AddComponent<MenuBackBtn>();

  // Tabs.
  auto* tab = frame.root->gameObject()->AddComponent<TabBehaviour>();
  tab->selectedSprite = skin::UISprite("TabOn");
  tab->unselectedSprite = skin::UISprite("TabOff");
  tab->selectColor = engine::Color::FromRGB(0xfff3a0);
  tab->unselectColor = engine::Color::White();
  dialog->tab = engine::Ref(tab);
  // The strip is centred at 745 - 160 = 585 and ends at 525, clear of the well's top edge at 463 +
  // 12 = 475.
  engine::RectTransform* tabs = skin::Box("Tabs", frame.panel, {920, 120}, {0, kPanel.y / 2 - 160});
  // The buttons go in as planes, then airlines, the same order as tabContents below; OnUIShow
  // opens index 0, the planes.
  tab->tabButtons.emplace_back(BuildTab("PlanesTab", tabs, LocalizedUtil::t("ShopDialog_Planes"), {-226, 0}));
  tab->tabButtons.emplace_back(BuildTab("AirlinesTab", tabs, LocalizedUtil::t("ShopDialog_Airlines"), {226, 0}));

  engine::RectTransform* pages = skin::Box("Pages", frame.panel, kPages, {0, kPagesY});
  skin::Sliced(skin::Box("Well", frame.panel, {kPages.x + 24, kPages.y + 24}, {0, kPagesY}), "PanelDark",
               engine::Color::FromRGB(0xd9cdb8))->raycastTarget = false;
  // The well was created after the pages and would be drawn over them as the later sibling, so the
  // pages move to the end.
  pages->SetAsLastSibling();

  // Planes: the recycling list.
  engine::RectTransform* planesPage = skin::Fill("PlanesPage", pages);
  engine::RectTransform* viewport = skin::Fill("PlaneList", planesPage);
  auto* viewportImage = viewport->gameObject()->AddComponent<engine::Image>();
  // The image draws nothing, but its raycastTarget stays on, so the viewport can still be touched
  // where no cell lies.
  viewportImage->color = engine::Color::Clear();
  viewport->gameObject()->AddComponent<engine::RectMask2D>();
  engine::RectTransform* content = skin::Box("Content", viewport, {kPages.x, 100});
  auto* list = viewport->gameObject()->AddComponent<engine::RecyclingList>();
  list->content = engine::Ref(content);
  // This matches the cell height in BuildPlaneCell, so change both together. With the spacing, a
  // new row starts every 248 units.
  list->rowHeight = 236;
  list->spacing = 12;
  list->paddingTop = 8;
  list->paddingBottom = 8;
  list->horizontal = false;
  dialog->scroller = engine::Ref(list);

  // Airlines: rubies on hand and the five levels for sale.
  engine::RectTransform* airlinesPage = skin::Fill("AirlinesPage", pages);
  // The balance covers 487 to 571 on the page. The first airline row's top edge is at 430 + 98 -
  // 66 = 462, which leaves 25 between them.
  engine::RectTransform* balance = skin::Box("RubyBalance", airlinesPage, {320, 84}, {0, kPages.y / 2 - 56});
  skin::Sliced(balance, "PanelDark", engine::Color::FromRGB(0x3b2f5c, 0.7f));
  auto* ruby = skin::Box("Ruby", balance, {72, 72}, {-110, 2})->gameObject()->AddComponent<engine::Image>();
  ruby->sprite = skin::UISprite("Ruby");
  ruby->preserveAspect = true;
  dialog->rubyBalance = engine::Ref(skin::OneLine(skin::Headline("Amount", balance, "0", {200, 64}, {40, 2}, 46)));
  engine::RectTransform* rows = skin::Box("AirlineList", airlinesPage, {kPages.x, 1080}, {0, -66});
  // There is one row for each price. The layout has room for five: a sixth would be centred at 430
  // - 1070 = -640, below the list's bottom edge at -540.
  for (int32_t row = 0; row < static_cast<int32_t>(Const::AIRLINE_LEVEL_PRICES.size()); ++row)
    BuildAirlineRow(dialog, rows, row);

  tab->tabContents = {engine::Ref(planesPage->gameObject()), engine::Ref(airlinesPage->gameObject())};
  // The airlines page starts hidden, in line with the planes tab being the one opened first.
  airlinesPage->gameObject()->SetActive(false);
  return frame.root->gameObject();
}

}  // namespace game
