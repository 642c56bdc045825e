/*
 * Builds the career dialog's object tree in code: a statistics page first, then one page for each
 * entry in a list that lasts for the whole run. The builder reads that list once and derives tab
 * widths and positions from its size, so an entry added later is missing from a dialog already
 * built. It hands the widgets to a StatsInfo and a TabBehaviour, which the dialog calls each time
 * it is shown. Opening goes by template name, so the template has to be registered before the
 * dialog is shown.
 */
#include "game/screens/career_dialog.h"

#include <algorithm>
#include <vector>

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/stat_event.h"
#include "game/screens/career_stats_info.h"
#include "game/screens/feature_layout.h"
#include "game/screens/shop_layout.h"
#include "game/screens/tab_behaviour.h"
#include "game/localization/localized_util.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/menu_back_btn.h"
#include "game/client/mod_menu.h"

namespace game {
namespace {

// labelKey is kept as a key and looked up only when the dialog is built, so registering a tab does
// not need the texts.
struct ExtraTab {
  std::string name, labelKey;
  CareerTabBuilder build;
};
// The list is a function-local static, created on first use, so registration works even from
// another file's start-up code. Callers get a reference to the one shared list.
std::vector<ExtraTab>& ExtraTabs() {
  static std::vector<ExtraTab> tabs;
  return tabs;
}

constexpr engine::Vec2 kPanel{1000, 1420};
// With the panel's centre as zero, the pages run from -640 to 400 (-120 ± 520). The tab row sits
// at 710 - 160 = 550 and is 120 high, so it starts at 490, clear of them.
constexpr engine::Vec2 kPages{920, 1040};
constexpr float kPagesY = -120;

// A line of the statistics: an icon, a caption and the value (returned).
engine::Text* StatLine(const std::string& name, engine::Transform* parent, const std::string& icon,
                       const std::string& caption, float y) {
  engine::RectTransform* row = skin::Box(name, parent, {860, 150}, {0, y});
  skin::Sliced(row, "CellBack", engine::Color::FromRGB(0xfffaf0))->raycastTarget = false;
  auto* iconImage = skin::Box("Icon", row, {96, 96}, {-350, 0})->gameObject()->AddComponent<engine::Image>();
  iconImage->sprite = skin::UISprite(icon);
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  skin::Label("Caption", row, caption, {420, 70}, {-70, 0}, 36, skin::kInk, engine::TextAnchor::MiddleLeft);
  engine::Text* value = skin::OneLine(skin::Headline("Value", row, "0", {290, 80}, {250, 0}, 50));
  value->alignment = engine::TextAnchor::MiddleRight;
  return value;
}

// The stage covers 80 to 500. The 150-high rows at -40, -205 and -370 step by 165, which leaves 15
// between them and ends at -445, inside the page's lower edge of -520.
void BuildStatsPage(StatsInfo* stats, engine::RectTransform* page) {
  // The best plane on a glowing stage.
  engine::RectTransform* stage = skin::Box("PlaneStage", page, {860, 420}, {0, 290});
  skin::Sliced(stage, "PanelDark", engine::Color::FromRGB(0x3b2f5c, 0.75f))->raycastTarget = false;
  auto* rays = skin::Box("Rays", stage, {520, 520}, {0, -10})->gameObject()->AddComponent<engine::Image>();
  rays->sprite = skin::UISprite("RayBurst");
  rays->color = engine::Color::FromRGB(0xffe08a, 0.35f);
  rays->raycastTarget = false;
  auto* glow = skin::Box("Glow", stage, {460, 320}, {0, -10})->gameObject()->AddComponent<engine::Image>();
  glow->sprite = skin::UISprite("GlowSoft");
  glow->color = engine::Color::FromRGB(0xfff2c2, 0.8f);
  glow->raycastTarget = false;
  skin::Headline("Caption", stage, LocalizedUtil::t("CareerDialog_CurrentUnlockedPlane"), {800, 70}, {0, 160}, 46);
  auto* plane = skin::Box("UnlockedPlane", stage, {256, 160}, {0, -20})->gameObject()->AddComponent<engine::Image>();
  plane->raycastTarget = false;
  plane->transform()->SetLocalScale({1.9f, 1.9f, 1});
  stats->unlockedPlane = engine::Ref(plane);
  stats->unlockedBadge = engine::Ref(feature_layout::MakeLevelBadge(stage, {92, 92}, {-250, 80}, nullptr));
  // The player level: a star and "Level 7" across the row.
  engine::Text* level = StatLine("PlayerLevel", page, "Star", "", -40);
  // With no caption, the value takes over its space: 620 wide around 40 starts at -270, just right
  // of the icon, which ends at -302.
  level->alignment = engine::TextAnchor::MiddleLeft;
  static_cast<engine::RectTransform*>(level->transform())->SetSizeDelta({620, 80});
  static_cast<engine::RectTransform*>(level->transform())->SetAnchoredPosition({40, 0});
  stats->levelTxt = engine::Ref(level);
  stats->totalEarningTxt =
      engine::Ref(StatLine("TotalCoin", page, "Coin", LocalizedUtil::t("CareerDialog_TotalCoin"), -205));
  stats->earningPerSecondTxt = engine::Ref(
      StatLine("EarningPerSecond", page, "IconSpeed", LocalizedUtil::t("CareerDialog_EarningPerSecond"), -370));
  // The row's own icon image becomes the green disc, and the speed icon is added again as its
  // child so that it draws on top. The path depends on the names given in StatLine.
  if (engine::Transform* icon = page->Find("EarningPerSecond/Icon")) {
    auto* back = icon->gameObject()->GetComponent<engine::Image>();
    back->sprite = skin::UISprite("RoundButtonGreen");
    auto* glyph = skin::Box("Glyph", icon, {70, 70})->gameObject()->AddComponent<engine::Image>();
    glyph->sprite = skin::UISprite("IconSpeed");
    glyph->preserveAspect = true;
    glyph->raycastTarget = false;
  }
}

// Connects no click handler; the returned object goes into TabBehaviour's button list.
engine::GameObject* BuildTab(const std::string& name, engine::Transform* parent, const std::string& label,
                             engine::Vec2 pos, float width) {
  engine::RectTransform* rt = skin::Box(name, parent, {width, 116}, pos);
  skin::Sliced(rt, "TabOff", engine::Color::FromRGB(0xb9a7e0));
  rt->gameObject()->AddComponent<engine::Button>();
  skin::Headline("Label", rt, label, {width - 60, 80}, {0, 2}, 50);
  return rt->gameObject();
}

engine::GameObject* BuildCareerDialog(engine::Transform* parent) {
  DialogFrame frame =
      BuildDialogFrame("CareerDialog", parent, kPanel, LocalizedUtil::t("CareerDialog_Title"));
  auto* dialog = frame.root->gameObject()->AddComponent<CareerDialog>();
  frame.closeButton->gameObject()->AddComponent<MenuBackBtn>();

  auto* tab = frame.root->gameObject()->AddComponent<TabBehaviour>();
  tab->selectedSprite = skin::UISprite("TabOn");
  tab->unselectedSprite = skin::UISprite("TabOff");
  tab->selectColor = engine::Color::FromRGB(0xfff3a0);
  dialog->tab = engine::Ref(tab);

  // The well is 12 units larger than the pages on each side and is created before them, so it lies
  // behind.
  skin::Sliced(skin::Box("Well", frame.panel, {kPages.x + 24, kPages.y + 24}, {0, kPagesY}), "PanelDark",
               engine::Color::FromRGB(0xd9cdb8))->raycastTarget = false;
  engine::RectTransform* pages = skin::Box("Pages", frame.panel, kPages, {0, kPagesY});
  engine::RectTransform* tabs = skin::Box("Tabs", frame.panel, {920, 120}, {0, kPanel.y / 2 - 160});

  const auto& extra = ExtraTabs();
  const float count = 1.f + static_cast<float>(extra.size());
  // Each tab gets an equal share of 920, less a 12 gap, capped at 440. One tab is 440 wide at 0;
  // two are 440 wide at -230 and 230; three are about 295 wide at -307, 0 and 307.
  const float width = std::min(440.f, 920.f / count - 12);
  auto tabX = [&](size_t i) { return -460 + (920.f / count) * (static_cast<float>(i) + 0.5f); };

  engine::RectTransform* statsPage = skin::Fill("StatsPage", pages);
  auto* stats = statsPage->gameObject()->AddComponent<StatsInfo>();
  dialog->statsInfo = engine::Ref(stats);
  BuildStatsPage(stats, statsPage);
  // tabButtons and tabContents are matched by index, so each button must be added together with
  // its page. Statistics take index 0, the one OnUIShow selects.
  tab->tabButtons.emplace_back(BuildTab("StatsTab", tabs, LocalizedUtil::t("CareerDialog_Stats"), {tabX(0), 0}, width));
  tab->tabContents.emplace_back(statsPage->gameObject());

  // Extra page i becomes tab i + 1 and starts hidden. An empty build still gives a tab, with a
  // blank page. A build function must not register tabs itself: that could reallocate the list
  // while one of its entries is running.
  for (size_t i = 0; i < extra.size(); ++i) {
    engine::RectTransform* page = skin::Fill(extra[i].name + "Page", pages);
    if (extra[i].build) extra[i].build(page);
    tab->tabButtons.emplace_back(
        BuildTab(extra[i].name, tabs, LocalizedUtil::t(extra[i].labelKey), {tabX(i + 1), 0}, width));
    tab->tabContents.emplace_back(page->gameObject());
    page->gameObject()->SetActive(false);
  }
  return frame.root->gameObject();
}


}  // namespace

// The search is by exact name. Registering A, B and then A again leaves the order A, B, with A's
// label and builder replaced.
void RegisterCareerTab(std::string name, std::string labelKey, CareerTabBuilder build) {
  for (ExtraTab& tab : ExtraTabs())
    if (tab.name == name) {
      tab = {std::move(name), std::move(labelKey), std::move(build)};
      return;
    }
  ExtraTabs().push_back({std::move(name), std::move(labelKey), std::move(build)});
}

// ModMenu::Ins must be set by now. The second name has to match the one in RegisterCareerDialog.
void CareerDialog::Show() { ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/CareerDialog"}); }

void CareerDialog::OnUIShow(const UIArgs&) {
  PopIn(transform()->Find("Panel"));
  // Each showing starts again on the statistics tab, whichever was open before. The figures are
  // refreshed here because the builder only writes "0" into the rows.
  if (tab) tab->SetCurrentTab(0);
  if (statsInfo) statsInfo->UpdateInfo();
  StatEvent::OpenWindow.Trigger({{"类型", std::string("生涯")}});
}

// What this file adds to the engine: see game/screens/registration.h.
void RegisterCareerDialog(engine::Registry& r) {
  r.Template("UI/CareerDialog", BuildCareerDialog);
}

}  // namespace game
