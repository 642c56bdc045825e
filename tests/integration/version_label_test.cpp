// The version label on the phone home screen: inside the top bar, clear of every counter, drawn over
// the bar, and hidden while a dialog is open or when no screen of the game is shown (the arcade mode).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "home_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/screens/career_dialog.h"

namespace {

using namespace game;
using engine::Rect;
using engine::Vec2;

Rect PixelRect(engine::RectTransform* rt) {
  Rect r = rt->WorldRect();
  auto* canvas = rt->GetComponentInParent<engine::Canvas>();
  Vec2 a = canvas->CanvasToPixel({r.x, r.y}), b = canvas->CanvasToPixel({r.xMax(), r.yMax()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
}

class VersionLabel : public HomeFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(VersionLabel, InTheTopBarClearOfTheCountersAndHiddenUnderDialogs) {
  engine::Screen::SetSize(GetParam().first, GetParam().second);
  Open();
  Seconds(0.5);
  engine::Text* label = ModMenu::Ins->versionLabel;
  ASSERT_TRUE(label && label->gameObject()->activeInHierarchy());
  Rect at = PixelRect(dynamic_cast<engine::RectTransform*>(label->transform()));
  // The words themselves: the label is right-aligned in its box.
  const float words = label->preferredWidth() * at.width / 420;  // the box is 420 units wide
  Rect text(at.xMax() - words, at.y, words, at.height);

  engine::GameObject* bar = engine::GameObject::Find("TopBar");
  ASSERT_TRUE(bar);
  Rect barRect = PixelRect(dynamic_cast<engine::RectTransform*>(bar->transform()));
  EXPECT_GE(at.y, barRect.y);
  EXPECT_LE(at.yMax(), barRect.yMax());
  for (auto* g : bar->GetComponentsInChildren<engine::Graphic>()) {
    if (g->gameObject()->name() == "Back") continue;  // the bar's own panel, under everything
    SCOPED_TRACE(g->gameObject()->name());
    EXPECT_FALSE(Overlap(text, PixelRect(dynamic_cast<engine::RectTransform*>(g->transform()))));
  }
  // Drawn over the bar: a root canvas after the dialogs' root.
  EXPECT_GT(label->GetComponentInParent<engine::Canvas>()->sortingOrder,
            ModMenu::Ins->GetComponent<engine::Canvas>()->sortingOrder);

  CareerDialog::Show();
  Seconds(0.3);
  EXPECT_FALSE(label->gameObject()->activeInHierarchy()) << "under a dialog";
  ModMenu::Ins->Back(true);
  Seconds(0.3);
  EXPECT_TRUE(label->gameObject()->activeInHierarchy());
  ModMenu::Ins->Back(true);  // no screen of the game, as in the arcade mode
  Seconds(0.1);
  EXPECT_FALSE(label->gameObject()->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Phones, VersionLabel,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{1536, 2048},
                                           std::pair{540, 960}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
