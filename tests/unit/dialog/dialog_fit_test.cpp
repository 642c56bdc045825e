// A dialog on a TV sets small texts larger, also the ones that join it after it opened: a row made
// in it, a text moved into it, and a text made where a destroyed one lived.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "engine/screen.h"
#include "engine/ui/text.h"
#include "game/widgets/dialog_fit.h"

namespace {

using namespace dialog_test;

class DialogFitTest : public DialogTest {
 protected:
  void TearDown() override { engine::Screen::SetSize(540, 960); }

  engine::Text* Label(engine::Transform* parent) {
    engine::GameObject* g = engine::CreateUIObject("Label", parent);
    static_cast<engine::RectTransform*>(g->transform())->SetSizeDelta({300, 60});
    auto* t = g->AddComponent<engine::Text>();
    t->fontSize = 20;
    return t;
  }
};

TEST_F(DialogFitTest, TextsThatJoinAnOpenDialogAreRaisedLikeTheFirst) {
  engine::Screen::SetSize(1920, 1080);
  engine::GameObject* root = engine::CreateUIObject("Fitted", menu->transform());
  auto* panel = static_cast<engine::RectTransform*>(engine::CreateUIObject("Panel", root->transform())->transform());
  panel->SetSizeDelta({800, 600});
  engine::Text* first = Label(panel);
  root->AddComponent<game::DialogFit>()->panel = engine::Ref(panel);
  harness.Step();
  const float raised = first->fontSize;
  ASSERT_GT(raised, 20.f);

  engine::Destroy(first->gameObject());
  harness.Step();
  engine::Text* reborn = Label(panel);  // often where the destroyed one lived
  harness.Step();
  EXPECT_FLOAT_EQ(reborn->fontSize, raised);

  engine::Text* outside = Label(menu->transform());
  harness.Step();
  outside->transform()->SetParent(panel, false);
  harness.Step();
  EXPECT_FLOAT_EQ(outside->fontSize, raised);

  // Back on a phone every text is as it was made.
  engine::Screen::SetSize(540, 960);
  harness.Step();
  EXPECT_FLOAT_EQ(reborn->fontSize, 20.f);
  EXPECT_FLOAT_EQ(outside->fontSize, 20.f);
}

}  // namespace
