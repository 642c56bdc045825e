/*
 * Drives the dialog stack through Overlay, Cover, Back, Spawn and Clean, and checks three things
 * after each step: the notifications in the journal, the pages and groups left on the stack, and
 * the state of the instances. Overlay adds a group to the top page, while Cover puts a new page
 * over it. TakeJournal empties the journal as it reads, so each expected list holds just what
 * happened since the previous call. Checks that an object is gone come after a harness step.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "game/client/mod_menu.h"
#include "tests/unit/dialog/dialog_fixture.h"

namespace dialog_test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(DialogTest, RootRegistersAndSurvivesSceneLoads) {
  ASSERT_EQ(game::ModMenu::Ins, menu);
  EXPECT_EQ(menu->gameObject()->scene(), engine::SceneManager::PersistentScene());
  EXPECT_TRUE(menu->Pages.empty());
  engine::Destroy(menu->gameObject());
  harness.Step();
  EXPECT_EQ(game::ModMenu::Ins, nullptr);
}

TEST_F(DialogTest, NotificationOrderThroughOverlayCoverAndBack) {
  menu->Overlay({"Test/A"});
  EXPECT_EQ(TakeJournal(), (Lines{"A.Spawned", "A.Show/0"}));

  // Backdrop first, then the dialog: both spawned, then both shown, in that order.
  menu->Overlay({"Test/Back", "Test/B"}, {7});
  // The number after Show matches the count of arguments given to Overlay: {7} reaches both
  // dialogs of the group as one argument, while A was shown with none. A is paused before the new
  // group spawns anything.
  EXPECT_EQ(TakeJournal(), (Lines{"A.Pause", "Back.Spawned", "B.Spawned", "Back.Show/1", "B.Show/1"}));
  ASSERT_EQ(menu->Pages.size(), 1u);
  EXPECT_EQ(menu->TopPageGroupCount(), 2u);

  // A page over both groups: every group of the covered page hears it, and its instances hide.
  auto page = menu->Cover({"Test/Page"});
  EXPECT_EQ(TakeJournal(), (Lines{"A.Pause(cover)", "Back.Pause(cover)", "B.Pause(cover)", "Page.Spawned", "Page.Show/0"}));
  // Taken while the page is covered, so the same groups can be checked again after Back.
  auto bottom = menu->Pages.front().groups;
  for (auto& g : bottom)
    for (auto& item : g->items) EXPECT_FALSE(item.Instance->activeSelf());

  // Leaving the cover page: instances come back and every group of that page is resumed.
  menu->Back(true);
  // The leaving page is closed and despawned before anything beneath it resumes. The "(cover)"
  // mark separates this page-wide resume from the plain one heard when a group closes.
  EXPECT_EQ(TakeJournal(), (Lines{"Page.Close", "Page.Despawn", "A.Resume(cover)", "Back.Resume(cover)", "B.Resume(cover)"}));
  for (auto& g : bottom)
    for (auto& item : g->items) EXPECT_TRUE(item.Instance->activeSelf());

  // Closing the dialog group resumes only the newest remaining group.
  menu->Overlay({"Test/C"});
  TakeJournal();
  menu->Back(true);
  // A stays paused here because the group of Back and B still lies above it; it resumes once that
  // group closes.
  EXPECT_EQ(TakeJournal(), (Lines{"C.Close", "C.Despawn", "Back.Resume", "B.Resume"}));
  menu->Back(true);
  // Both dialogs of a group are closed before either is despawned.
  EXPECT_EQ(TakeJournal(), (Lines{"Back.Close", "B.Close", "Back.Despawn", "B.Despawn", "A.Resume"}));
  menu->Back(true);
  EXPECT_EQ(TakeJournal(), (Lines{"A.Close", "A.Despawn"}));
  EXPECT_TRUE(menu->Pages.empty());
}

TEST_F(DialogTest, GroupsGetStretchedContainersAndBackDestroysThem) {
  auto group = menu->Overlay({"Test/Back", "Test/B"});
  ASSERT_TRUE(group->gameObject);
  EXPECT_EQ(group->gameObject->name(), "Group");
  EXPECT_EQ(group->gameObject->transform()->parent(), menu->transform());
  auto* rect = dynamic_cast<engine::RectTransform*>(group->gameObject->transform());
  ASSERT_NE(rect, nullptr);
  // Anchors at (0,0) and (1,1) tie the container to opposite corners of its parent, so it follows
  // the parent's size.
  EXPECT_EQ(rect->anchorMin(), engine::Vec2(0, 0));
  EXPECT_EQ(rect->anchorMax(), engine::Vec2(1, 1));
  // Drawn in the order given: the backdrop under the dialog.
  EXPECT_EQ(group->items[0].Instance->transform()->parent(), group->gameObject->transform());
  EXPECT_EQ(group->items[0].Instance->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(group->items[1].Instance->transform()->GetSiblingIndex(), 1);

  // These references turn false once their object is destroyed, which a raw pointer could not
  // show.
  engine::Ref<engine::GameObject> container = group->gameObject, dialog = group->items[1].Instance;
  menu->Back(true);
  harness.Step();
  EXPECT_FALSE(container);
  EXPECT_FALSE(dialog);
}

TEST_F(DialogTest, BackOnAnEmptyStackOnlyLogs) {
  engine::LogCapture log;
  menu->Back(true);
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
  EXPECT_EQ(lines[0].text, "没有任何界面可以回退");
  EXPECT_TRUE(menu->Pages.empty());
  EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(DialogTest, CoverKeepsTheCoveredPageAliveWhateverDestroyBeforeSays) {
  for (bool destroyBefore : {false, true}) {
    auto base = menu->Overlay({"Test/A"});
    engine::Ref<engine::GameObject> a = base->items[0].Instance;
    menu->Cover({"Test/Page"}, destroyBefore);
    // Gives a pending destruction the chance to happen, so the check on A would catch one.
    harness.Step();
    ASSERT_TRUE(a) << destroyBefore;
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(menu->Pages.size(), 2u);
    menu->Back(true);
    EXPECT_TRUE(a->activeSelf());
    // Empties the stack, so the pass with true starts from the same state as the pass with false.
    menu->Back(true);
    harness.Step();
  }
}

TEST_F(DialogTest, PoolReusesIdleInstancesAndSkipsDestroyedOnes) {
  auto first = menu->Overlay({"Test/A"});
  engine::GameObject* a = first->items[0].Instance.get();
  // Passing false keeps the instance for reuse, where true destroys it. The raw pointer therefore
  // stays valid for the identity check below.
  menu->Back(false);
  // Kept idle: inactive under the pool's object.
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), menu->transform());
  EXPECT_EQ(menu->ListOf("Test/A")->_despawned.size(), 1u);

  auto again = menu->Overlay({"Test/A"});
  EXPECT_EQ(again->items[0].Instance.get(), a);
  EXPECT_TRUE(a->activeSelf());
  menu->Back(false);
  TakeJournal();

  // An idle instance destroyed behind the pool's back: reported, dropped, a new one made.
  engine::Destroy(a);
  harness.Step();
  engine::LogCapture log;
  auto fresh = menu->Overlay({"Test/A"});
  EXPECT_EQ(log.Count("生成物体:A时出错，回收池中的一个实例为空，你是否手动的销毁了该物体"), 1u);
  ASSERT_TRUE(fresh->items[0].Instance);
  EXPECT_EQ(TakeJournal(), (Lines{"A.Spawned", "A.Show/0"}));
  // The dead entry has left the idle list and the replacement counts as spawned, so the pool holds
  // one instance in all.
  EXPECT_EQ(menu->ListOf("Test/A")->_despawned.size(), 0u);
  EXPECT_EQ(menu->ListOf("Test/A")->_spawned.size(), 1u);
}

TEST_F(DialogTest, CleanDestroysEveryInstanceButKeepsThePages) {
  auto shown = menu->Overlay({"Test/A"});
  menu->Overlay({"Test/B"});
  menu->Back(false);  // B idle in the pool
  engine::Ref<engine::GameObject> a = shown->items[0].Instance;
  engine::Ref<engine::GameObject> b = menu->ListOf("Test/B")->_despawned.front();
  menu->Clean(true);
  harness.Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  // Clean covers shown and idle instances alike and drops their pool lists, yet the page that
  // showed A stays on the stack.
  EXPECT_EQ(menu->ListOf("Test/A"), nullptr);
  EXPECT_EQ(menu->Pages.size(), 1u);

  // Rebuilding the screen over the emptied page works, and going back past it is harmless.
  menu->Cover({"Test/Page"}, true);
  menu->Back(true);
  // This step removes the page whose only instance Clean has already destroyed.
  menu->Back(true);
  EXPECT_TRUE(menu->Pages.empty());
}

TEST_F(DialogTest, SpawnTakesAnInstanceOutsideTheStack) {
  engine::GameObject* ins = menu->Spawn("Test/C");
  ASSERT_NE(ins, nullptr);
  EXPECT_TRUE(menu->Owns(ins));
  EXPECT_TRUE(menu->Pages.empty());
  // Spawn notifies the instance that it was spawned but never shows it, so no Show entry follows.
  EXPECT_EQ(TakeJournal(), (Lines{"C.Spawned"}));
}

TEST_F(DialogTest, UnknownNamesFailBeforeTheStackChanges) {
  menu->Overlay({"Test/A"});
  TakeJournal();
  engine::LogCapture log;
  // The valid name comes first on purpose: the empty journal below proves that Test/Back was not
  // spawned and A was not paused before the unknown name was found.
  EXPECT_THROW(menu->Overlay({"Test/Back", "UI/NoSuchDialog"}), game::UIStackError);
  EXPECT_THROW(menu->Cover({"UI/NoSuchDialog"}), game::UIStackError);
  EXPECT_THROW(menu->Spawn("UI/NoSuchDialog"), game::UIStackError);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UI/NoSuchDialog"));
  EXPECT_EQ(menu->TopPageGroupCount(), 1u);
  EXPECT_TRUE(TakeJournal().empty());
  // Looking up an unknown template gives an empty result, unlike the calls above, which throw.
  EXPECT_FALSE(menu->GetTemplate("UI/NoSuchDialog"));
  EXPECT_EQ(menu->GetTemplate("Test/A")->path, "Test/A");
}

}  // namespace
}  // namespace dialog_test
