/*
 * Exercises three engine components by stepping time and input: a scrolling list that recycles its
 * cells, an animator driven by a trigger, and a password field. Each test builds its objects, runs
 * one step so that they settle, then acts and compares state after measured steps. The times
 * matter, since several checks look at a scroll or a clip while it is still under way.
 */
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/ui/input_field.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/rect_mask_2d.h"
#include "fixture.h"

using namespace engine;

TEST_F(InputWorld, RecyclingListReusesCellsAndScrollsExactlyToARow) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* view = MakeImage("Scroller", canvas->transform(), {0, 0}, {600, 1000});
  view->gameObject()->AddComponent<RectMask2D>();
  auto* list = view->gameObject()->AddComponent<RecyclingList>();
  list->rowHeight = 180;
  list->spacing = 20;
  GameObject* content = CreateUIObject("Content", view->transform());
  list->content = engine::Ref(static_cast<RectTransform*>(content->transform()));
  int created = 0;
  std::vector<int> boundRows;
  // The three callbacks give the row count, make a cell, and bind a cell to a row. Counting in the
  // second one shows how many cells were really made.
  list->SetDataSource({[] { return 40; },
                       [&](RectTransform* parent) {
                         ++created;
                         return static_cast<RectTransform*>(CreateUIObject("Cell", parent)->transform());
                       },
                       [&](RectTransform* cell, int row) { boundRows.push_back(row); }});
  h.Step();
  // A row takes 180 plus 20 spacing, so 1000 / 200 = 5 rows fill the view; two more cells are
  // allowed for rows partly in view at the edges.
  const int visibleRows = static_cast<int>(std::ceil(1000.f / 200.f));
  EXPECT_LE(list->cellCount(), visibleRows + 2);

  list->ScrollToRow(8, 0.2f);
  // Three steps make 0.05 s of the 0.2 s scroll, so the offset must lie strictly between 0 and
  // 1600.
  h.Step(1 / 60.f, 3);
  EXPECT_TRUE(list->scrollingToRow());
  EXPECT_GT(list->scrollOffset(), 0);
  EXPECT_LT(list->scrollOffset(), 8 * 200.f);
  h.StepSeconds(0.2);
  EXPECT_FALSE(list->scrollingToRow());
  EXPECT_FLOAT_EQ(list->scrollOffset(), 8 * 200.f);
  EXPECT_EQ(list->FirstVisibleRow(), 8);
  ASSERT_NE(list->CellForRow(8), nullptr);
  EXPECT_LE(list->cellCount(), visibleRows + 2);
  // Having scrolled past eight rows, the list has made no more cells than it holds now, so the old
  // ones were bound again.
  EXPECT_EQ(created, list->cellCount());

  // Near the end the list stops at its last screenful.
  list->ScrollToRow(39, 0);
  h.Step();
  // The content is 40 * 200 - 20 = 7980 high, with no spacing after the last row. Less the view of
  // 1000 this leaves 6980, although row 39 starts at 7800.
  EXPECT_FLOAT_EQ(list->scrollOffset(), 40 * 200.f - 20 - 1000);
  ASSERT_NE(list->CellForRow(39), nullptr);
}

TEST_F(InputWorld, AnimatorTriggerChangesStateAndCompletes) {
  GameObject* dialog = CreateUIObject("Dialog");
  auto show = std::make_shared<AnimationClip>("show");
  show->Scale("", {{0, {0.5f, 0.5f, 1}}, {0.3f, {1, 1, 1}, Ease::OutBack}});
  auto* anim = dialog->AddComponent<Animator>();
  anim->AddState("Idle");
  anim->AddState("show", show);
  anim->AddTransition("Idle", "show", "show");
  anim->AddExitTransition("show", "Idle");
  std::vector<std::string> completed;
  Connection heard = anim->onStateComplete.Connect([&](const std::string& s) { completed.push_back(s); });
  h.Step();
  EXPECT_TRUE(anim->IsName("Idle"));
  // Drops anything reported while Idle started, so that the first entry below belongs to "show".
  completed.clear();

  anim->SetTrigger("show");
  h.Step(0.1f);
  EXPECT_TRUE(anim->IsName("show"));
  EXPECT_FALSE(anim->IsTriggerSet("show"));
  h.Step(0.1f);
  // Two steps of 0.1 s have run but only one counts: the step that takes the transition enters the
  // clip at 0, giving 0.1 / 0.3.
  EXPECT_NEAR(anim->normalizedTime(), 1 / 3.f, 1e-4);
  h.Step(0.1f, 3);
  EXPECT_EQ(completed.front(), "show");
  EXPECT_TRUE(anim->IsName("Idle"));
  EXPECT_EQ(dialog->transform()->localScale(), (Vec3{1, 1, 1}));

  // A trigger with no transition from the current state waits; re-enabling returns to the default.
  anim->Play("show");
  anim->SetTrigger("show");
  dialog->SetActive(false);
  dialog->SetActive(true);
  EXPECT_TRUE(anim->IsName("Idle"));
  EXPECT_FALSE(anim->IsTriggerSet("show"));
}

TEST_F(InputWorld, PasswordFieldTypesMasksAndEnds) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* bg = MakeImage("Password", canvas->transform(), {0, 0}, {500, 100});
  auto* field = bg->gameObject()->AddComponent<InputField>();
  field->contentType = InputField::ContentType::Password;
  field->characterLimit = 6;
  GameObject* label = CreateUIObject("Text", bg->transform());
  field->textComponent = engine::Ref(label->AddComponent<Text>());
  std::string ended;
  Connection heard = field->onEndEdit.Connect([&](const std::string& t) { ended = t; });
  h.Step();

  Tap(canvas, {0, 0});
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(Input::textInputActive());
  Input::InjectText("abc");
  Input::InjectText("dé");
  h.Step();
  // Backspace must remove the whole "é", which is two bytes in UTF-8, and leave "abcd".
  Input::InjectKey(KeyCode::Backspace, true);
  h.Step();
  Input::SetClipboardText("xy\nz");
  Input::InjectKey(KeyCode::V, true, false, true);
  h.Step();
  EXPECT_EQ(field->text(), "abcdxy");  // the limit of 6 stops the paste
  // Only the label is masked; the field and the onEndEdit signal carry the real text.
  EXPECT_EQ(field->textComponent->text, "******");
  Input::InjectKey(KeyCode::Return, true);
  h.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(Input::textInputActive());
  EXPECT_EQ(ended, "abcdxy");
}
