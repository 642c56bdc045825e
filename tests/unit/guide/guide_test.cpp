#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "../../integration/home_fixture.h"
#include "engine/prefs_store.h"
#include "engine/resources.h"
#include "engine/test_harness.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/guide_manager.h"
#include "game/screens/guide_pointer.h"
#include "game/core/utils.h"
#include "game/client/mod_menu.h"

namespace {

TEST(GuideStep, FlagsPickTheFirstUnfinishedStep) {
  struct Case {
    int32_t buyed;
    bool merged, runned, returned;
    int32_t step;
  } cases[] = {
      {0, false, false, false, 1}, {1, false, false, false, 1}, {2, false, false, false, 2},
      {5, false, false, false, 2}, {2, true, false, false, 3},  {2, true, true, false, 4},
      {2, true, true, true, 0},
      // The buy count is read first: a store that lost it restarts at the buy step.
      {0, true, true, false, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::ChooseGuideStep(c.buyed, c.merged, c.runned, c.returned), c.step)
        << c.buyed << c.merged << c.runned << c.returned;
}

// A field that cannot satisfy the stored step goes back to one it can (the game ended between a
// step's writes): every case ends on a step the field allows.
TEST(GuideStep, FieldThatCannotSatisfyTheStepGoesBackToOneItCan) {
  using game::GuideField;
  using game::GuideProgress;
  struct Case {
    const char* what;
    GuideProgress stored;
    GuideField field;
    GuideProgress want;
  } cases[] = {
      {"two counted, one plane", {2, false, false, false}, {1, 0, 0, false}, {1, false, false, false}},
      {"two counted, none", {2, false, false, false}, {0, 0, 0, false}, {0, false, false, false}},
      {"one counted, none", {1, false, false, false}, {0, 0, 0, false}, {0, false, false, false}},
      {"two of different levels", {2, false, false, false}, {2, 0, 0, false}, {1, false, false, false}},
      {"a pair: merge", {2, false, false, false}, {2, 0, 0, true}, {2, false, false, false}},
      {"a box still opening", {2, false, false, false}, {1, 0, 1, false}, {2, false, false, false}},
      {"run step, plane already off", {2, true, false, false}, {0, 1, 0, false}, {2, true, true, false}},
      {"run step, no plane", {2, true, false, false}, {0, 0, 0, false}, {0, true, false, false}},
      {"call-back step, plane parked", {2, true, true, false}, {1, 0, 0, false}, {2, true, false, false}},
      {"call-back step, no plane", {2, true, true, false}, {0, 0, 0, false}, {0, true, false, false}},
      {"call-back step, plane flying", {2, true, true, false}, {0, 1, 0, false}, {2, true, true, false}},
      {"done", {2, true, true, true}, {0, 0, 0, false}, {2, true, true, true}},
  };
  for (const Case& c : cases) {
    GuideProgress got = game::RecoverGuideProgress(c.stored, c.field);
    EXPECT_EQ(got, c.want) << c.what;
  }
}

// The guide on its own under the dialog root: no parking slots or runway, so steps 2 and 3 show
// their pointers without a finger path and step 4 finds no flying plane.
class GuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::OpenInMemory();
    game::Utils::ResetForTests();
    harness = std::make_unique<engine::TestHarness>();
    for (const char* name : {"Home", "Dialog"})
      engine::Resources::RegisterTemplate(std::string("GuideTest/") + name, [name](engine::Transform* p) {
        engine::GameObject* g = engine::CreateUIObject(name, p);
        static_cast<engine::RectTransform*>(g->transform())->Stretch();
        return g;
      });
    menu = game::ModMenu::Create();
    menu->Overlay({"GuideTest/Home"});
    harness->Step();
    engine::GameObject* home = engine::GameObject::Find("Home");
    ASSERT_NE(home, nullptr);
    engine::GameObject* buy = engine::CreateUIObject("BuyButton", home->transform());
    guide = game::BuildGuideLayer(home->transform(), buy->transform());
  }
  void TearDown() override {
    harness.reset();
    game::Utils::ResetForTests();
    engine::PlayerPrefs::Close();
  }
  bool Shown(const engine::Ref<engine::GameObject>& g) const { return g && g->activeSelf(); }

  std::unique_ptr<engine::TestHarness> harness;
  game::ModMenu* menu = nullptr;
  game::GuideManager* guide = nullptr;
};

TEST_F(GuideTest, BuyPointerAfterTheDelayThenMergeAfterTheSecondPurchase) {
  guide->UpdateAfter(0.5f);
  harness->StepSeconds(0.4);
  EXPECT_EQ(game::GuideManager::CurrentStep(), 0);
  harness->StepSeconds(0.2);
  EXPECT_EQ(game::GuideManager::CurrentStep(), 1);
  EXPECT_TRUE(Shown(guide->buyGuide));

  // Two purchases: the second hides the pointer; one second later the merge step shows.
  game::Utils::SetBuyedPlane(1);
  guide->UpdateAfter(1);
  game::Utils::SetBuyedPlane(2);
  guide->HideGuides();
  guide->UpdateAfter(1);
  EXPECT_FALSE(Shown(guide->buyGuide));
  harness->StepSeconds(1.05);
  EXPECT_EQ(game::GuideManager::CurrentStep(), 2);
  EXPECT_TRUE(Shown(guide->mergeGuide));
  EXPECT_FALSE(Shown(guide->buyGuide));
}

TEST_F(GuideTest, AnOpenDialogDelaysThePointerUntilItCloses) {
  menu->Overlay({"GuideTest/Dialog"});
  guide->UpdateAfter(0.5f);
  harness->StepSeconds(3);
  EXPECT_EQ(game::GuideManager::CurrentStep(), 0);
  EXPECT_FALSE(Shown(guide->buyGuide));
  menu->Back(true);
  harness->StepSeconds(0.55);
  EXPECT_EQ(game::GuideManager::CurrentStep(), 1);
}

TEST_F(GuideTest, CallBackStepWaitsForAFlyingPlaneAndTheEndHidesAll) {
  game::Utils::SetBuyedPlane(2);
  game::Utils::SetMergedPlane();
  game::Utils::SetRunnedPlane();
  guide->Evaluate();
  EXPECT_EQ(game::GuideManager::CurrentStep(), 0);  // nothing flies: nothing shows
  EXPECT_FALSE(Shown(guide->returnGuide));

  game::Utils::SetReturnedPlane();
  guide->ShowGuide = 3;
  guide->startGuide->SetActive(true);
  guide->UpdateAfter(0);
  harness->Step();
  EXPECT_EQ(game::GuideManager::CurrentStep(), 0);
  for (auto* g : {&guide->buyGuide, &guide->mergeGuide, &guide->startGuide, &guide->returnGuide})
    EXPECT_FALSE(Shown(*g));
}

// On the real field with the two planes parked apart (slots 0 and 3, as a player may leave them during
// the buy step): the merge finger starts on the second plane and ends on the first, and the drag it
// shows merges them.
class GuideOnField : public home_test::HomeFixture {};

TEST_F(GuideOnField, MergeFingerDragsTheSecondPlaneOntoTheFirst) {
  game::Utils::SetBuyedPlane(2);
  game::Utils::SetNumOfPlaces(4);
  engine::PlayerPrefs::SetString("saved_list_planes",
                                 "{\"listPlanes\":[{\"level\":1,\"flying\":false,\"parkingIndex\":0},"
                                 "{\"level\":1,\"flying\":false,\"parkingIndex\":3}],\"listBoxes\":[]}");
  Open();
  Seconds(0.6);
  ASSERT_EQ(game::GuideManager::CurrentStep(), 2);
  engine::Transform* pointer = game::GuideManager::Ins->mergeGuide->transform();
  auto gap = [&](int slot) {
    engine::Vec3 a = pointer->position();
    engine::Vec3 b = game::GuideCanvasPoint(game::ParkingManager::Ins->GetPlace(slot)->transform(), pointer);
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
  };
  float fromGap = 1e9f, toGap = 1e9f;
  for (int i = 0; i < 32; ++i) {  // a little over one loop of the finger
    fromGap = std::min(fromGap, gap(3));
    toGap = std::min(toGap, gap(0));
    Seconds(0.05);
  }
  EXPECT_LT(fromGap, 1.f);
  EXPECT_LT(toGap, 1.f);

  Drag(PixelOfWorld(SlotAt(3)), PixelOfWorld(SlotAt(0)));
  EXPECT_TRUE(game::Utils::GetMergedPlane());
}

}  // namespace
