/*
 * Checks the shop on two levels: the pure rules that choose currency, row state and opening row,
 * and then the real dialog driven through its buttons, tabs and the back key. The dialog tests set
 * levels and balances first, open the shop through a shared helper, and compare what the cells
 * show with the balances and levels kept in the static game state. A step is needed after opening
 * or closing before the object lookup reflects it.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/options.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/coin_format.h"
#include "game/economy/const.h"
#include "game/economy/currency_controller.h"
#include "game/economy/pricing.h"
#include "game/screens/shop_airline_item.h"
#include "game/screens/shop_dialog.h"
#include "game/screens/shop_plane_item.h"
#include "game/screens/shop_rules.h"
#include "game/widgets/dialog_skin.h"
#include "shop_fixture.h"

namespace shop_test {
namespace {

using game::AirlineRowState;

// From row 5 on, the cases fit one rule: a row sells for coins once its index is at most the best
// plane minus 4. With best 12 the limit is 8, so row 8 takes coins and row 9 rubies; with best 40
// row 36 takes coins and row 37 rubies.
TEST(ShopRules, CoinOrRubyByBestPlane) {
  struct Case {
    int32_t index, best;
    bool ruby;
  } cases[] = {
      {0, 0, false},  {4, 0, false},  {4, 40, false},  // rows 0..4 always sell for coins
      {5, 0, true},   {5, 8, true},   {5, 9, false},   // row 5 turns to coins once the best plane is 9
      {8, 12, false}, {9, 12, true},  {11, 12, true},  {12, 12, true}, {39, 12, true},
      {37, 40, true}, {36, 40, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::ShopPlaneUsesRuby(c.index, c.best), c.ruby) << "index " << c.index << " best " << c.best;
}

// Row r sells level r + 2. It is owned when that level is reached, buyable when it is the very
// next one and locked beyond that: at level 2, row 0 is owned, row 1 (level 3) buyable and row 2
// (level 4) locked.
TEST(ShopRules, AirlineRowsAndOpeningRow) {
  // Rows 0..4 sell airline levels 2..6.
  struct Case {
    int32_t level;
    AirlineRowState rows[5];
  } cases[] = {
      {1, {AirlineRowState::Buyable, AirlineRowState::Locked, AirlineRowState::Locked, AirlineRowState::Locked,
           AirlineRowState::Locked}},
      {2, {AirlineRowState::Owned, AirlineRowState::Buyable, AirlineRowState::Locked, AirlineRowState::Locked,
           AirlineRowState::Locked}},
      {6, {AirlineRowState::Owned, AirlineRowState::Owned, AirlineRowState::Owned, AirlineRowState::Owned,
           AirlineRowState::Owned}},
  };
  for (const Case& c : cases)
    for (int32_t row = 0; row < 5; ++row)
      EXPECT_EQ(game::AirlineRowStateFor(row, c.level), c.rows[row]) << "level " << c.level << " row " << row;

  // -1 means the list stays at the top. From level 6 the row is the level minus 4, so 6 gives 2
  // and 12 gives 8.
  EXPECT_EQ(game::ShopOpeningRow(1), -1);
  EXPECT_EQ(game::ShopOpeningRow(5), -1);
  EXPECT_EQ(game::ShopOpeningRow(6), 2);
  EXPECT_EQ(game::ShopOpeningRow(12), 8);
}

class ShopDialogTest : public ShopFixture {
 protected:
  // Returns null when the dialog did not appear, so callers check the result before using it.
  engine::Transform* Open() {
    game::ShopDialog::Show();
    harness->Step();
    engine::GameObject* root = Find("ShopDialog");
    return root ? root->transform() : nullptr;
  }
  // Takes the airline level, not the row index; the first row is Airline2.
  engine::Transform* Airline(engine::Transform* shop, int level) {
    return shop->Find("Panel/Pages/AirlinesPage/AirlineList/Airline" + std::to_string(level));
  }
};

TEST_F(ShopDialogTest, PlaneCellsShowPriceLockAndBars) {
  // Merging up to level 3 puts levels 1 and 2 on sale.
  game::Utils::SetUnlockedPlaneLevel(2);
  game::Utils::SetUnlockedPlaneLevel(3);
  engine::Transform* shop = Open();
  ASSERT_NE(shop, nullptr);
  auto* dialog = shop->gameObject()->GetComponent<game::ShopDialog>();
  ASSERT_TRUE(dialog->scroller);
  // The list has a row for every plane in the catalogue, locked ones included.
  EXPECT_EQ(dialog->scroller->rowCount(), static_cast<int>(game::GameData::Ins->PlaneInfos.size()));
  EXPECT_EQ(EventsNamed("打开窗口").size(), 1u);

  // Row 0 is for sale for coins; row 2 is still locked.
  auto* first = dialog->scroller->CellForRow(0)->gameObject()->GetComponent<game::PlaneItem>();
  EXPECT_TRUE(first->visible);
  EXPECT_FALSE(first->useRuby);
  EXPECT_EQ(first->price->text, "100");
  // A price the player cannot pay shows in the warning colour, and turns white once the coins are there.
  game::CurrencyController::SetTotalCoin(platform::Decimal(99));
  // The price is 100, so 99 coins fall one short and the next coin reaches it exactly. The colour
  // changes without a step or a reopened dialog.
  EXPECT_EQ(first->price->color, game::skin::kUnaffordable);
  game::CurrencyController::AddCoin(platform::Decimal(1));
  EXPECT_EQ(first->price->color, engine::Color::White());
  EXPECT_TRUE(first->plane->gameObject()->activeSelf());
  EXPECT_FALSE(first->locked->activeSelf());
  // The width of the bar carries the plane's speed; the height checked on the next line is fixed.
  EXPECT_EQ(first->speedProgress->sizeDelta().x, game::GameData::Ins->PlaneInfos[0].Speed * 397);
  EXPECT_EQ(first->earningProgress->sizeDelta().y, 25);
  // Despite the variable's name this is row 2, plane level 3. It stays locked although level 3 has
  // been reached, since reaching a level puts only the lower ones on sale.
  auto* second = dialog->scroller->CellForRow(2)->gameObject()->GetComponent<game::PlaneItem>();
  EXPECT_FALSE(second->visible);
  EXPECT_TRUE(second->locked->activeSelf());
  EXPECT_FALSE(second->currency->transform()->parent()->gameObject()->activeSelf());
  EXPECT_TRUE(second->planeHui->transform()->parent()->gameObject()->activeSelf());

  // A locked cell ignores its button: nothing is spent.
  platform::Decimal coins = game::CurrencyController::GetTotalCoin();
  // The handler is called directly, past the button, so the cell itself has to refuse the
  // purchase.
  second->BuyPlaneClick();
  EXPECT_EQ(game::CurrencyController::GetTotalCoin(), coins);
}

// Level 5 lies below the first level that scrolls, so row 0 stays on top; level 12 opens at row 8.
TEST_F(ShopDialogTest, OpensScrolledTowardTheUnlockedLevel) {
  for (int level : {5, 12}) {
    game::Utils::SetUnlockedPlaneLevel(level);
    engine::Transform* shop = Open();
    ASSERT_NE(shop, nullptr);
    // Gives the list time to arrive at its opening row before the position is read.
    harness->StepSeconds(0.4);
    auto* dialog = shop->gameObject()->GetComponent<game::ShopDialog>();
    EXPECT_EQ(dialog->scroller->FirstVisibleRow(), level == 12 ? 8 : 0) << "unlocked level " << level;
    // The shop is closed on each pass so that the next level gets a newly opened dialog.
    Press(shop, "Panel/CloseButton");
    harness->Step();
    EXPECT_EQ(Find("ShopDialog"), nullptr);
  }
}

TEST_F(ShopDialogTest, AirlineLevelsAreBoughtInOrderForRubies) {
  game::CurrencyController::SetRuby(500);
  engine::Transform* shop = Open();
  ASSERT_NE(shop, nullptr);
  // Reads the state from the badges on screen. With neither badge active the row counts as
  // buyable, which is also the answer for a row that is hidden or not found.
  auto state = [&](int level) {
    engine::Transform* row = Airline(shop, level);
    if (ActiveAt(row, "BuyButton/Owned")) return AirlineRowState::Owned;
    if (ActiveAt(row, "BuyButton/Locked")) return AirlineRowState::Locked;
    return AirlineRowState::Buyable;
  };
  // The tab has to be opened first: the badges are tested for activity in the hierarchy, so on a
  // hidden page they would read as inactive and the rows as buyable.
  Press(shop, "Panel/Tabs/AirlinesTab");
  EXPECT_TRUE(ActiveAt(shop, "Panel/Pages/AirlinesPage"));
  EXPECT_FALSE(ActiveAt(shop, "Panel/Pages/PlanesPage"));
  EXPECT_EQ(state(2), AirlineRowState::Buyable);
  EXPECT_EQ(TextAt(Airline(shop, 2), "BuyButton/Currency/Price"), "150");
  EXPECT_EQ(state(3), AirlineRowState::Locked);

  // A locked row's button cannot be pressed.
  Press(shop, "Panel/Pages/AirlinesPage/AirlineList/Airline3/BuyButton");
  EXPECT_EQ(game::Utils::GetUnlockedAirlineLevel(), 1);

  Press(shop, "Panel/Pages/AirlinesPage/AirlineList/Airline2/BuyButton");
  // 500 rubies less the price of 150 leave 350. The same press raises the level and moves the
  // buyable state on to the next row.
  EXPECT_EQ(game::CurrencyController::GetRuby(), 350);
  EXPECT_EQ(game::Utils::GetUnlockedAirlineLevel(), 2);
  EXPECT_EQ(state(2), AirlineRowState::Owned);
  EXPECT_EQ(state(3), AirlineRowState::Buyable);
  EXPECT_EQ(TextAt(shop, "Panel/Pages/AirlinesPage/RubyBalance/Amount"), "350");
  auto diamonds = EventsNamed("钻石");
  ASSERT_FALSE(diamonds.empty());
  // Takes the last parameter of the latest event, so earlier events of this name do not disturb
  // the check. The text ends in the level just bought.
  EXPECT_EQ(std::get<std::string>(diamonds.back().back().second), "购买加速道具2");

  // 350 rubies do not buy level 3 (400): a tip, nothing changes.
  Press(shop, "Panel/Pages/AirlinesPage/AirlineList/Airline3/BuyButton");
  EXPECT_EQ(game::CurrencyController::GetRuby(), 350);
  EXPECT_EQ(game::Utils::GetUnlockedAirlineLevel(), 2);
  // The tip can be looked up by name only after a step.
  harness->Step();
  engine::GameObject* tip = Find("CommonTip");
  ASSERT_NE(tip, nullptr);
}

TEST_F(ShopDialogTest, TopAirlineLevelShowsEveryRowOwned) {
  game::Utils::SetUnlockedAirlineLevel(6);
  engine::Transform* shop = Open();
  // Starts at 2 because level 1 is the starting level and has no row.
  for (int level = 2; level <= 6; ++level) {
    // Looks at the badge's own flag, so the check holds without opening the airlines tab first.
    EXPECT_TRUE(Airline(shop, level)->Find("BuyButton/Owned")->gameObject()->activeSelf()) << level;
    EXPECT_FALSE(Airline(shop, level)->Find("BuyButton")->gameObject()->GetComponent<engine::Button>()->interactable());
  }
}

}  // namespace
}  // namespace shop_test

namespace shop_test {
namespace {

TEST_F(ShopDialogTest, BackKeyClosesTheShop) {
  engine::Transform* shop = Open();
  ASSERT_NE(shop, nullptr);
  engine::InstallInput(engine::Options{});
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  // Three frames leave room for the key to be read and for the closed dialog to be removed.
  harness->Step(1.f / 60.f, 3);
  EXPECT_EQ(Find("ShopDialog"), nullptr);
}

}  // namespace
}  // namespace shop_test
