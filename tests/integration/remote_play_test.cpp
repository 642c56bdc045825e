// The real home screen played by keys alone, as a TV remote would: the tutorial's buy, merge, take-off
// and call-back with the focus the tutorial puts on each target, the merge celebration closed by OK
// giving the focus back to the field, a carried plane put back by Back (the back key goes no
// further), and a plane sold on the delete bin.
#include <gtest/gtest.h>

#include <cstdio>

#include "home_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/focus.h"
#include "game/screens/field_focus.h"
#include "game/screens/guide_manager.h"
#include "game/screens/home_controller.h"
#include "game/screens/run_slot_manager.h"

namespace {

using namespace game;
using engine::FocusNavigator;
using engine::KeyCode;

class RemotePlay : public HomeFixture {
 protected:
  static engine::GameObject* Slot(int i) { return ParkingManager::Ins->GetPlace(i)->gameObject(); }
  static std::string Focused() {
    engine::GameObject* g = FocusNavigator::current();
    return g ? g->name() : "(none)";
  }
  // The home screen of a player who has finished the tutorial (bought, merged, flown and called back
  // planes), once it has settled.
  void OpenPastTheTutorial() {
    Utils::SetBuyedPlane(2);
    Utils::SetMergedPlane();
    Utils::SetRunnedPlane();
    Utils::SetReturnedPlane();
    Open();
    Seconds(0.6);
  }
};

TEST_F(RemotePlay, TutorialMergeTakeOffCallBackPutBackAndSellByKeys) {
  Open();
  Seconds(0.6);
  ASSERT_EQ(GuideManager::CurrentStep(), 1);

  // The first key shows the focus on the buy button; OK buys.
  Press(KeyCode::Return);
  EXPECT_TRUE(FocusNavigator::remoteMode());
  EXPECT_EQ(Focused(), "BuyButton");
  EXPECT_TRUE(GuideManager::Ins->remoteGuide->activeInHierarchy());
  EXPECT_FALSE(GuideManager::Ins->buyGuide->activeInHierarchy());
  platform::Decimal coins = CurrencyController::GetTotalCoin();
  Press(KeyCode::Return);
  Seconds(0.3);
  Press(KeyCode::Return);
  EXPECT_EQ(coins, platform::Decimal(10000));
  EXPECT_EQ(CurrencyController::GetTotalCoin(), platform::Decimal(10000 - 100 - 107));  // the price rises 7 %
  ASSERT_NE(PlaneAt(0), nullptr);
  ASSERT_NE(PlaneAt(1), nullptr);
  Seconds(1.1);
  ASSERT_EQ(GuideManager::CurrentStep(), 2);

  // Merge: the tutorial puts the focus on the second plane; OK lifts it, it follows the focus.
  EXPECT_EQ(FocusNavigator::current(), Slot(1));
  Plane* second = PlaneAt(1);
  Press(KeyCode::Return);
  ASSERT_EQ(FieldFocus::Ins->carried(), second);
  Press(KeyCode::Left);
  EXPECT_EQ(FocusNavigator::current(), Slot(0));
  Seconds(0.2);
  EXPECT_NEAR(second->transform()->position().x, SlotAt(0).x, 0.05f);
  EXPECT_GT(second->transform()->position().y, SlotAt(0).y);  // lifted over the spot
  Press(KeyCode::Return);
  EXPECT_EQ(FieldFocus::Ins->carried(), nullptr);
  Seconds(0.6);
  ASSERT_NE(PlaneAt(0), nullptr);
  EXPECT_EQ(PlaneAt(0)->level, 2);
  EXPECT_EQ(PlaneAt(1), nullptr);

  // The celebration takes the focus on its button once it shows (the field has none meanwhile); OK
  // closes it and the field gets the focus back.
  ASSERT_TRUE(HomeController::Ins->IsDialogShowed());
  Press(KeyCode::Left);
  EXPECT_NE(FocusNavigator::current(), Slot(0));
  Seconds(0.8);
  EXPECT_EQ(Focused(), "ClaimButton");

  Press(KeyCode::Return);
  Seconds(0.6);
  EXPECT_FALSE(HomeController::Ins->IsDialogShowed());
  EXPECT_EQ(FocusNavigator::current(), Slot(0));
  Seconds(1.1);
  ASSERT_EQ(GuideManager::CurrentStep(), 3);

  // Take-off: carried over the slots to the runway (it only takes the focus while carrying).
  EXPECT_EQ(FocusNavigator::current(), Slot(0));
  Press(KeyCode::Return);
  Press(KeyCode::Right);
  EXPECT_EQ(FocusNavigator::current(), Slot(1));
  Press(KeyCode::Right);
  EXPECT_EQ(Focused(), "Runway");
  Press(KeyCode::Return);
  EXPECT_TRUE(PlaneAt(0)->flying);
  EXPECT_EQ(RunSlotManager::Ins->numRun, 1);
  EXPECT_EQ(FocusNavigator::current(), Slot(0));  // back on the plane's slot, the runway left out again
  Press(KeyCode::Right);
  Press(KeyCode::Right);
  EXPECT_EQ(FocusNavigator::current(), Slot(1));

  // Call back: OK on the flying plane's ghost.
  Seconds(3.5);
  ASSERT_EQ(GuideManager::CurrentStep(), 4);
  EXPECT_EQ(FocusNavigator::current(), Slot(0));
  Press(KeyCode::Return);
  Seconds(4);
  EXPECT_FALSE(PlaneAt(0)->flying);
  EXPECT_EQ(RunSlotManager::Ins->numRun, 0);
  EXPECT_TRUE(Utils::GetReturnedPlane());
  Seconds(3.5);
  EXPECT_EQ(GuideManager::CurrentStep(), 0);

  // Back puts a carried plane back on its slot, and the back key stops there (no quit question).
  FocusNavigator::SetFocus(Slot(0));
  const engine::Vec3 scale = PlaneAt(0)->transform()->localScale();
  Press(KeyCode::Return);
  EXPECT_GT(PlaneAt(0)->transform()->localScale().x, scale.x);  // lifted, a little nearer
  Press(KeyCode::Down);
  EXPECT_EQ(FocusNavigator::current(), Slot(2));
  Press(KeyCode::Escape);
  Seconds(0.3);
  EXPECT_EQ(FieldFocus::Ins->carried(), nullptr);
  EXPECT_EQ(PlaneAt(0)->level, 2);
  EXPECT_NEAR(PlaneAt(0)->transform()->position().y, SlotAt(0).y, 0.01f);
  EXPECT_EQ(PlaneAt(0)->transform()->localScale(), scale);
  EXPECT_FALSE(HomeController::Ins->IsDialogShowed());
  EXPECT_EQ(engine::GameObject::Find("QuitGameDialog"), nullptr);
  EXPECT_EQ(FocusNavigator::current(), Slot(0));

  // Sell: carried down past the slots onto the delete bin, for half its price (level 2 at 403 coins).
  Utils::SetInt("plane_buy_num_1", 1);
  Utils::SetDecimal("plane_price_1", platform::Decimal(403));
  Press(KeyCode::Return);
  Press(KeyCode::Down);
  Press(KeyCode::Down);
  EXPECT_EQ(Focused(), "DeleteBin");
  coins = CurrencyController::GetTotalCoin();
  Press(KeyCode::Return);
  Step(2);
  EXPECT_EQ(PlaneAt(0), nullptr);
  EXPECT_EQ(CurrencyController::GetTotalCoin() - coins, platform::Decimal(201));
  // A pointer press hides the ring.
  Tap(PixelOfWorld(SlotAt(3)));
  EXPECT_FALSE(FocusNavigator::remoteMode());
}

// On a TV: the shop opened by keys from the home screen, then its tabs reached and switched by keys.
TEST_F(RemotePlay, ShopTabsByKeysOnATv) {
  engine::Screen::SetSize(1920, 1080);
  OpenPastTheTutorial();
  Press(KeyCode::Down);  // the first key only shows the focus
  const int toShop = FocusTo("ShopButton");
  EXPECT_GE(toShop, 0);
  Press(KeyCode::Return);
  Seconds(0.8);
  ASSERT_NE(engine::GameObject::Find("AirlinesTab"), nullptr);
  const int toTab = FocusTo("AirlinesTab", 25);
  std::printf("FIGURE shop_tab_presses %d (to the shop %d, to its tab %d)\n", 1 + toShop + 1 + toTab, toShop, toTab);
  // The list opens on its first row: one Up from it reaches the tabs.
  EXPECT_EQ(toTab, 1);
  Press(KeyCode::Return);
  Seconds(0.3);
  engine::GameObject* page = engine::GameObject::Find("AirlinesPage");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->activeInHierarchy());
}

}  // namespace

// The ring around a parked plane takes in its level badge instead of crossing it, and a focused button
// grows a little while it holds the focus and goes back to its size when the focus moves on.
TEST_F(RemotePlay, RingAroundAPlaneAndItsBadgeAndTheFocusedButtonGrows) {
  engine::Screen::SetSize(1920, 1080);
  OpenPastTheTutorial();
  Tap(PixelOfUI("BuyButton"));
  Seconds(0.5);
  ASSERT_NE(PlaneAt(0), nullptr);
  Press(KeyCode::Down);  // shows the focus
  FocusNavigator::SetFocus(Slot(0));
  Step(2);
  auto* ring = dynamic_cast<engine::RectTransform*>(engine::GameObject::Find("FocusRing")->transform());
  const engine::Rect r = ring->WorldRect();
  auto* canvas = ring->GetComponentInParent<engine::Canvas>();
  const engine::Vec2 a = canvas->CanvasToPixel({r.x, r.yMax()}), b = canvas->CanvasToPixel({r.xMax(), r.y});
  const engine::Rect badge = PlaneAt(0)->levelBadge->WorldBounds();
  for (engine::Vec2 corner : {PixelOfWorld({badge.x, badge.y, 0}), PixelOfWorld({badge.xMax(), badge.yMax(), 0})}) {
    EXPECT_GT(corner.x, a.x);
    EXPECT_LT(corner.x, b.x);
    EXPECT_GT(corner.y, a.y);
    EXPECT_LT(corner.y, b.y);
  }

  engine::GameObject* shop = engine::GameObject::Find("ShopButton");
  const engine::Vec3 rest = shop->transform()->localScale();
  FocusNavigator::SetFocus(shop);
  Step(2);
  EXPECT_NEAR(shop->transform()->localScale().x, rest.x * 1.04f, 1e-4f);
  FocusNavigator::SetFocus(Slot(0));
  Step(2);
  EXPECT_EQ(shop->transform()->localScale(), rest);
}

// A slot's focus box is measured when its plane or badge changes, not in every frame: a steady frame
// leaves a box alone, a plane parked on a free slot gets its box, and the badges growing on a TV
// measure the boxes again.
TEST_F(RemotePlay, SlotBoxesAreMeasuredWhenTheFieldChanges) {
  OpenPastTheTutorial();
  Tap(PixelOfUI("BuyButton"));
  Seconds(0.5);
  ASSERT_NE(PlaneAt(0), nullptr);
  auto* first = Slot(0)->GetComponent<engine::Focusable>();
  auto* second = Slot(1)->GetComponent<engine::Focusable>();
  ASSERT_GT(first->worldSize.x, 0.f);
  EXPECT_EQ(second->worldSize, engine::Vec2{});
  const engine::Vec2 phone = first->worldSize;
  first->worldSize = {99, 99};  // a mark that only a new measure overwrites
  Seconds(0.5);
  EXPECT_EQ(first->worldSize, (engine::Vec2{99, 99}));
  Tap(PixelOfUI("BuyButton"));
  Seconds(0.5);
  ASSERT_NE(PlaneAt(1), nullptr);
  EXPECT_GT(second->worldSize.x, 0.f);
  EXPECT_EQ(first->worldSize, (engine::Vec2{99, 99}));
  engine::Screen::SetSize(1920, 1080);
  Step(3);
  EXPECT_GT(first->worldSize.x, phone.x);  // the TV's larger badge
  EXPECT_LT(first->worldSize.x, 99.f);
}
