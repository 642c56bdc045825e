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
#include "game/screens/gift_box_controller.h"
#include "game/screens/home_controller.h"
#include "game/screens/run_slot_manager.h"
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
#include "game/widgets/sound.h"

namespace game {
namespace {
// The gift boxes wait while the shop is open.
void PauseGiftBoxes(bool paused) {
  if (GiftBoxController::Ins) GiftBoxController::Ins->pause = paused;
}
}  // namespace

void ShopDialog::Show() { ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/ShopDialog"}); }

void ShopDialog::Start() {
  Keep(CurrencyController::RubyChanged.Connect([this] { ShowRubies(); }));
  ShowRubies();
}

void ShopDialog::OnUIShow(const UIArgs&) {
  PopIn(transform()->Find("Panel"));
  // The shop button's red dot.
  if (HomeController::Ins)
    if (engine::GameObject* dot = HomeController::Ins->redPoint.get()) dot->SetActive(false);
  if (GameData::Ins)
    if (engine::GameObject* dot = GameData::Ins->redPoint.get()) dot->SetActive(false);
  PauseGiftBoxes(true);
  if (tab) tab->TabChanged(0);
  UpdatePlaneItems();
  UpdateAirlineItems();
  ShowRubies();
  StatEvent::OpenWindow.Trigger({{"类型", std::string("商店")}});
  int32_t row = ShopOpeningRow(Utils::GetUnlockedPlaneLevel());
  if (row >= 0 && scroller) scroller->ScrollToRow(row, kScrollSeconds);
}

void ShopDialog::OnUIClose() { PauseGiftBoxes(false); }

void ShopDialog::UpdatePlaneItems() {
  if (!scroller) return;
  engine::RecyclingList* list = scroller.get();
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
  if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
  int32_t index = level - 2;
  if (index < 0 || index >= static_cast<int32_t>(Const::AIRLINE_LEVEL_PRICES.size())) return;
  int32_t price = Const::AIRLINE_LEVEL_PRICES[static_cast<size_t>(index)];
  if (CurrencyController::GetRuby() < price) {
    CommonTip::Show(LocalizedUtil::t("NoEnoughDiamonds"));
    return;
  }
  // The rubies and the airline level: one commit.
  if (!StoreAction("The purchase of airline level " + std::to_string(level), [&] {
        CurrencyController::ChangeRuby(-price);
        Utils::SetUnlockedAirlineLevel(level);
      }, "Purchase_Fail"))
    return;
  UpdateAirlineItems();
  if (RunSlotManager::Ins) RunSlotManager::Ins->UpdateStartGoal();  // the runway's look for the new level
  StatEvent::Diamond.Trigger({{"消耗途径", std::string("购买加速道具") + std::to_string(level)}});
}

void ShopDialog::CloseDialog() {
  PauseGiftBoxes(false);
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
