/*
 * Takes a DialogController through opening, stacking and closing dialogs. The fixture gives it the
 * default templates; the tests then ask it for dialogs and step the harness so that show and hide
 * clips can play. They follow the result through controller->current and through Refs, which turn
 * false once their dialog is destroyed. The second test puts templates of its own into
 * baseDialogs, to see what a missing animator, a wrong kind of dialog and an empty slot lead to.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/test_harness.h"
#include "game/widgets/dialog_controller.h"
#include "game/widgets/yes_no_dialog.h"

namespace dialog_test {
namespace {

class SceneDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::InstallAnimation();
    engine::BuildScope scope;
    controller = engine::GameObject::Create("DialogController")->AddComponent<game::DialogController>();
    controller->baseDialogs = game::DialogController::DefaultTemplates();
  }
  engine::TestHarness harness;
  game::DialogController* controller = nullptr;
};

TEST_F(SceneDialogTest, StackedDialogsComeBackAndCloseAfterTheirHideClip) {
  int answers = 0, opened = 0, closed = 0;
  controller->onDialogsOpened = [&] { ++opened; };
  controller->onDialogsClosed = [&] { ++closed; };
  controller->ShowYesNoDialog("First", "Sure?", [&] { ++answers; }, nullptr, game::DialogShow::STACK);
  engine::Ref<game::Dialog> first = controller->current;
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsShowing());
  harness.StepSeconds(0.5);  // the show clip ends: back at rest

  // Another one while one shows: with the default option it is dropped at once.
  controller->ShowDialog(game::DialogType::Ok);
  harness.Step();
  EXPECT_EQ(controller->current.get(), first.get());
  EXPECT_EQ(controller->dialogs.size(), 1u);

  controller->ShowOkDialog("Second", "Done", nullptr, game::DialogShow::STACK);
  // Kept as a Ref because this dialog is destroyed later in the test, and a plain pointer could
  // not tell.
  engine::Ref<game::Dialog> second = controller->current;
  EXPECT_FALSE(first->gameObject()->activeSelf());  // hidden beneath, kept
  harness.StepSeconds(0.5);
  controller->CloseCurrentDialog();
  EXPECT_EQ(controller->current.get(), first.get());  // the one beneath is shown again
  EXPECT_TRUE(first->gameObject()->activeSelf());
  harness.Step();
  EXPECT_TRUE(second);  // still playing its hide clip
  harness.StepSeconds(0.3);
  EXPECT_FALSE(second);

  harness.StepSeconds(0.5);
  // The cast holds because ShowYesNoDialog made this dialog. The click runs the handler and closes
  // the dialog, and the controller reports nothing showing without another frame.
  static_cast<game::YesNoDialog*>(first.get())->OnYesClick();
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(controller->IsDialogShowing());
  // Two dialogs were closed by now, yet the callback ran once.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(opened, 3);
}

TEST_F(SceneDialogTest, ADialogWithoutAnAnimatorIsShownButNeverMarkedShowing) {
  engine::Resources::RegisterTemplate("Test/Bare", [](engine::Transform* p) {
    engine::GameObject* g = engine::GameObject::Create("Bare", p);
    g->AddComponent<game::YesNoDialog>();
    return g;
  });
  // The Settings slot is merely borrowed: its template builds a YesNoDialog on a plain object with
  // no Animator.
  controller->baseDialogs[static_cast<int>(game::DialogType::Settings)] = {"Test/Bare"};
  game::Dialog* bare = controller->GetDialog(game::DialogType::Settings);
  ASSERT_NE(bare, nullptr);
  // Switched off first, so that the active state checked below can only come from Show().
  bare->gameObject()->SetActive(false);
  bare->Show();
  EXPECT_TRUE(bare->gameObject()->activeSelf());
  EXPECT_FALSE(bare->IsShowing());
  bare->Close();
  harness.Step();
  engine::Ref<game::Dialog> still(bare);
  EXPECT_TRUE(still);

  // A slot without a dialog of the right kind is a type error.
  controller->baseDialogs[static_cast<int>(game::DialogType::YesNo)] = {"UI/OkDialog"};
  EXPECT_THROW(controller->ShowYesNoDialog("t", "c", nullptr, nullptr, game::DialogShow::STACK), std::bad_cast);
  // An empty slot ends in the same exception as a dialog of the wrong kind.
  controller->baseDialogs[static_cast<int>(game::DialogType::Ok)] = {};
  EXPECT_THROW(controller->ShowOkDialog("t", "c", nullptr, game::DialogShow::STACK), std::bad_cast);
}

}  // namespace
}  // namespace dialog_test
