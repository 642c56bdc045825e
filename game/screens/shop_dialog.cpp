/*
 * Runs the shop while it is open. Showing it resets the tabs, binds the plane list to GameData,
 * repaints the airline rows and the ruby balance, and scrolls to a row chosen from the unlocked
 * plane level. Gift boxes are paused on showing and released on closing. BuyAirline charges the
 * rubies and raises the level in one store action, then repaints. The balance label follows
 * RubyChanged through a listener held from Start to OnDestroy.
 */
#include "game/screens/shop_dialog.h"

#include <algorithm>

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/text.h"
#include "game/core/stat_event.h"
#include "game/economy/const.h"
#include "game/economy/currency_controller.h"
#include "game/economy/game_data.h"
#include "game/screens/shop_home_calls.h"
#include "game/screens/shop_layout.h"
#include "game/screens/shop_airline_item.h"
#include "game/screens/shop_plane_item.h"
#include "game/screens/shop_rules.h"
#include "game/screens/store_action.h"
#include "game/screens/tab_behaviour.h"
#include "game/core/utils.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"
#include "game/client/mod_menu.h"

namespace game {
namespace {
}  // namespace

void ShopDialog::Show() { ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/ShopDialog"}); }

void ShopDialog::Start() {
  engine::Ref<ShopDialog> self(this);
  rubyListener_ = CurrencyController::RubyChanged.Add([self] {
    if (self) self->ShowRubies();
  });
  ShowRubies();
}

void ShopDialog::OnDestroy() {
  // An id of 0 means nothing is registered, so clearing it below keeps a second call from removing
  // the listener twice.
  if (rubyListener_) CurrencyController::RubyChanged.Remove(rubyListener_);
  rubyListener_ = 0;
}

void ShopDialog::OnUIShow(const UIArgs&) {
  PopIn(transform()->Find("Panel"));
  home_calls::HideShopRedPoint();
  home_calls::SetGiftBoxesPaused(true);
  if (tab) tab->TabChanged(0);
  UpdatePlaneItems();
  UpdateAirlineItems();
  ShowRubies();
  StatEvent::OpenWindow.Trigger({{"类型", std::string("商店")}});
  // Scrolling comes after UpdatePlaneItems, which gives the list its data source. A negative row
  // leaves the list where it is.
  int32_t row = ShopOpeningRow(Utils::GetUnlockedPlaneLevel());
  if (row >= 0 && scroller) scroller->ScrollToRow(row, kScrollSeconds);
}

void ShopDialog::OnUIClose() { home_calls::SetGiftBoxesPaused(false); }

void ShopDialog::UpdatePlaneItems() {
  if (!scroller) return;
  engine::RecyclingList* list = scroller.get();
  // The callbacks look GameData up each time they run instead of holding on to it, so the list
  // counts zero rows while there is none.
  list->SetDataSource(
      {[] { return GameData::Ins ? static_cast<int>(GameData::Ins->PlaneInfos.size()) : 0; },
       [](engine::RectTransform* content) { return BuildPlaneCell(content); },
       [](engine::RectTransform* cell, int row) {
         if (!GameData::Ins || row < 0 || row >= static_cast<int>(GameData::Ins->PlaneInfos.size())) return;
         if (auto* item = cell->gameObject()->GetComponent<PlaneItem>())
           item->UpdateCell(cell, GameData::Ins->PlaneInfos[static_cast<size_t>(row)]);
       }});
}

void ShopDialog::UpdateAirlineItems() {
  int32_t level = Utils::GetUnlockedAirlineLevel();
  for (auto& item : airlineItems)
    if (item) item->UpdateAirlineItem(static_cast<int32_t>(AirlineRowStateFor(item->AirlineIndex(), level)));
}

void ShopDialog::BuyAirline(int32_t level) {
  home_calls::PlayBuySound();
  // Sold levels start at 2, so level 4 reads price index 2, while level 1 gives -1 and is turned
  // away before the table is read.
  int32_t index = level - 2;
  if (index < 0 || index >= static_cast<int32_t>(Const::AIRLINE_LEVEL_PRICES.size())) return;
  int32_t price = Const::AIRLINE_LEVEL_PRICES[static_cast<size_t>(index)];
  if (CurrencyController::GetRuby() < price) {
    CommonTip::Show(LocalizedUtil::t("NoEnoughDiamonds"));
    return;
  }
  // The rubies and the airline level: one commit.
  if (!StoreAction("The purchase of airline level " + std::to_string(level), [&] {
        // If the store action reports failure, the method returns before the rows and the runway
        // are redrawn, and no purchase event is sent.
        CurrencyController::ChangeRuby(-price);
        Utils::SetUnlockedAirlineLevel(level);
      }, "Purchase_Fail"))
    return;
  UpdateAirlineItems();
  home_calls::RedrawRunwayForAirline();
  StatEvent::Diamond.Trigger({{"消耗途径", std::string("购买加速道具") + std::to_string(level)}});
}

void ShopDialog::CloseDialog() {
  // OnUIClose releases the boxes as well; clearing the flag twice does no harm.
  home_calls::SetGiftBoxesPaused(false);
  ModMenu::Ins->Back(true);
}

void ShopDialog::ShowRubies() {
  if (rubyBalance) rubyBalance->SetText(std::to_string(CurrencyController::GetRuby()));
}

// What this file adds to the engine: see game/screens/registration.h.
void RegisterShopDialog(engine::Registry& r) {
  r.Template("UI/ShopDialog", BuildShopDialog);
}

}  // namespace game
