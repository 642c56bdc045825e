/*
 * Checks the career panel and the merge celebration by opening each dialog on the fixture's fresh
 * state and reading the labels, sprites and events it produces. Player state is set before a
 * dialog is shown, and a harness step comes between showing or closing it and looking it up by
 * name. The rate calculation is tested apart, as a plain function without a fixture.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "game/economy/plane_sprite.h"
#include "game/screens/career_dialog.h"
#include "game/screens/career_stats_info.h"
#include "game/screens/merge_plane.h"
#include "game/localization/localized_util.h"
#include "shop_fixture.h"

namespace shop_test {
namespace {

using platform::Decimal;

// Airline 2 adds a tenth and the boost doubles the result: 1500 becomes 1650, then 3300. Airline 6
// triples the rate, so 1000 with the boost gives 6000.
TEST(CareerStats, RateCarriesBoostAndAirlineMultiplier) {
  struct Case {
    const char* perSec;
    bool boost;
    int32_t airline;
    const char* shown;
  } cases[] = {
      {"1500", false, 1, "1500"}, {"1500", false, 2, "1650"}, {"1500", true, 2, "3300"},
      {"1000", true, 6, "6000"},  {"0", true, 4, "0"},        {"1000", false, 9, "3000"},  // clamped to 6
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::StatsInfo::ShownEarningRate(Decimal::Parse(c.perSec), c.boost, c.airline), Decimal::Parse(c.shown))
        << c.perSec << " boost " << c.boost << " airline " << c.airline;
}

class CareerMergeTest : public ShopFixture {};

TEST_F(CareerMergeTest, CareerShowsLevelCoinsAndBestPlaneAndFollowsCoins) {
  game::Utils::SetPlayerLevel(4);
  game::Utils::SetUnlockedPlaneLevel(7);
  game::CurrencyController::SetTotalCoin(Decimal::Parse("2500"));
  game::CareerDialog::Show();
  harness->Step();
  engine::GameObject* root = Find("CareerDialog");
  ASSERT_NE(root, nullptr);
  auto* stats = root->GetComponentInChildren<game::StatsInfo>();
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->levelTxt->text, game::LocalizedUtil::t("Level") + " 4");
  EXPECT_EQ(stats->totalEarningTxt->text, "2.50K");
  EXPECT_EQ(stats->earningPerSecondTxt->text, "0");
  // Sprite indexes start at zero, so plane level 7 is index 6.
  EXPECT_EQ(stats->unlockedPlane->sprite, game::PlaneSprite::Ins->GetSpriteByIndex(6, game::PlaneType::Side));
  // Fatal on failure, because the next line indexes the first event.
  ASSERT_EQ(EventsNamed("打开窗口").size(), 1u);
  EXPECT_EQ(std::get<std::string>(EventsNamed("打开窗口")[0][0].second), "生涯");

  // 2500 + 1000000 is 1002500, shown as 1.00M. No step runs in between, so the label has to follow
  // the coin change at once.
  game::CurrencyController::AddCoin(Decimal::Parse("1000000"));
  EXPECT_EQ(stats->totalEarningTxt->text, "1.00M");
  Press(root->transform(), "Panel/CloseButton");
  harness->Step();
  EXPECT_EQ(Find("CareerDialog"), nullptr);
  game::CurrencyController::AddCoin(Decimal::Parse("5"));  // the listener left with the panel
}

TEST_F(CareerMergeTest, MergeCelebrationShowsTwoPlanesBecomingTheNextLevel) {
  // The argument is the zero-based index of the merged planes: 3 means two level 4 planes that
  // become level 5.
  game::MergePlane::Show(3);
  harness->Step();
  engine::GameObject* root = Find("MergePlane");
  ASSERT_NE(root, nullptr);
  auto* dialog = root->GetComponent<game::MergePlane>();
  auto level4 = game::PlaneSprite::Ins->GetSpriteByIndex(3, game::PlaneType::Side);
  auto level5 = game::PlaneSprite::Ins->GetSpriteByIndex(4, game::PlaneType::Side);
  // Without this check two missing sprites would compare equal below.
  ASSERT_TRUE(level4 && level5);
  EXPECT_EQ(dialog->left->sprite, level4);
  EXPECT_EQ(dialog->right->sprite, level4);
  EXPECT_EQ(dialog->center->sprite, level5);
  EXPECT_EQ(dialog->hide->sprite, level5);
  EXPECT_EQ(dialog->anim->currentStateName(), game::MergePlane::kState);
  EXPECT_EQ(TextAt(root->transform(), "Footer/LevelBadge/Level"), game::LocalizedUtil::t("MergePlane_Level", 5));

  // At the end the new plane stands at full size and the button closes the celebration.
  engine::InstallAnimation();
  // The starting pose was checked above, before the animation was installed; these 1.5 seconds
  // play it forward.
  harness->StepSeconds(1.5);
  EXPECT_GT(dialog->center->transform()->localScale().x, 1.5f);
  Press(root->transform(), "Footer/ClaimButton");
  harness->Step();
  EXPECT_EQ(Find("MergePlane"), nullptr);
}

}  // namespace
}  // namespace shop_test
