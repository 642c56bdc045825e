// The home screen's dialogs on a TV: each one fills the height of the overscan-safe area above the
// banner without leaving it, centred, its texts large enough to read from a sofa; on a phone each stays as built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "home_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "game/client/zephra_login.h"
#include "game/screens/tab_behaviour.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/dialog_fit.h"

namespace {

using namespace game;
using engine::Rect;
using engine::Vec2;

struct DialogCase {
  const char* root;
  std::function<void()> open;
  int tab = -1;  // a tab of the dialog to switch to, -1 for none
};

std::vector<DialogCase> Dialogs() {
  auto overlay = [](std::string templ, UIArgs args = {}) {
    return [templ, args] { ModMenu::Ins->Overlay({"UI/AlphaBG", templ}, args); };
  };
  return {
      {"ShopDialog", overlay("UI/ShopDialog")},
      {"ShopDialog", overlay("UI/ShopDialog"), 1},
      {"CareerDialog", overlay("UI/CareerDialog")},
      {"CareerDialog", overlay("UI/CareerDialog"), 1},
      {"CareerDialog", overlay("UI/CareerDialog"), 2},
      {"LevelUpBonus", overlay("UI/LevelUpBonus", {int32_t{12}})},
      {"MergePlane", overlay("UI/MergePlane", {int32_t{9}})},
      {"OfflineEarning", overlay("UI/OfflineEarning", {int32_t{7200}})},
      {"SpeedX2Dialog", overlay("UI/SpeedX2Dialog")},
      {"ShopRuby", overlay("UI/ShopRuby")},
      {"Zephra", overlay("UI/Zephra", {std::string("app"), ZephraLogin::Callback([](JObjectPtr) {})})},
  };
}

engine::RectTransform* RectOf(engine::Component* c) { return dynamic_cast<engine::RectTransform*>(c->transform()); }

Rect PixelRect(engine::RectTransform* rt) {
  Rect r = rt->WorldRect();
  auto* canvas = rt->GetComponentInParent<engine::Canvas>();
  Vec2 a = canvas->CanvasToPixel({r.x, r.y}), b = canvas->CanvasToPixel({r.xMax(), r.yMax()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// What a list shows is what its clipping viewport shows.
engine::RectTransform* Visible(engine::RectTransform* rt) {
  for (engine::Transform* t = rt->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<engine::RectMask2D>()) return dynamic_cast<engine::RectTransform*>(t);
  return rt;
}

class DialogLayout : public HomeFixture {
 protected:
  engine::GameObject* OpenDialog(const DialogCase& d) {
    d.open();
    Seconds(1.2);
    engine::GameObject* root = engine::GameObject::Find(d.root);
    if (root && d.tab >= 0) {
      root->GetComponent<TabBehaviour>()->SetCurrentTab(d.tab);
      Seconds(0.3);
    }
    return root;
  }
};

struct TvSize {
  int w, h;
};

class DialogLayoutOnTv : public DialogLayout, public ::testing::WithParamInterface<TvSize> {};

TEST_P(DialogLayoutOnTv, EveryDialogInsideTheSafeAreaCentredAndReadable) {
  const TvSize s = GetParam();
  engine::Screen::SetSize(s.w, s.h);
  Open();
  const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
  // The overscan-safe area, less the banner's strip (76 design units) along its bottom edge.
  const float bannerTop = 0.95f * H - 76 * H / 1920;
  const Rect safe(0.05f * W, 0.05f * H, 0.9f * W, bannerTop - 0.05f * H);
  const float least = 26.f * H / 1080.f;
  for (const DialogCase& d : Dialogs()) {
    SCOPED_TRACE(std::string(d.root) + " tab " + std::to_string(d.tab));
    engine::GameObject* root = OpenDialog(d);
    ASSERT_NE(root, nullptr);
    std::vector<engine::RectTransform*> parts;
    float smallest = 1e9f;
    for (auto* t : root->GetComponentsInChildren<engine::Text>()) {
      if (t->text.empty()) continue;
      SCOPED_TRACE(t->gameObject()->name() + " \"" + t->text + "\"");
      const float perUnit = PixelRect(RectOf(t)).height / RectOf(t)->size().y;
      EXPECT_GE(t->fontSize * perUnit, least - 0.05f);
      smallest = std::min(smallest, t->fontSize * perUnit);
      parts.push_back(Visible(RectOf(t)));
    }
    if (s.h == 1080)
      std::printf("FIGURE tv_dialog_smallest_text_px %s%s %.1f (grown %.2f)\n", d.root,
                  d.tab >= 0 ? ("/tab" + std::to_string(d.tab)).c_str() : "", smallest,
                  root->GetComponent<DialogFit>() ? root->GetComponent<DialogFit>()->scale() : 0.f);
    for (auto* b : root->GetComponentsInChildren<engine::Button>()) parts.push_back(Visible(RectOf(b)));
    ASSERT_GE(parts.size(), 3u);
    Rect all = PixelRect(parts[0]);
    for (engine::RectTransform* rt : parts) {
      SCOPED_TRACE(rt->gameObject()->name());
      const Rect p = PixelRect(rt);
      EXPECT_GE(p.x, safe.x - 0.5f);
      EXPECT_GE(p.y, safe.y - 0.5f);
      EXPECT_LE(p.xMax(), safe.xMax() + 0.5f);
      EXPECT_LE(p.yMax(), safe.yMax() + 0.5f);
      const float x = std::min(all.x, p.x), y = std::min(all.y, p.y);
      all = {x, y, std::max(all.xMax(), p.xMax()) - x, std::max(all.yMax(), p.yMax()) - y};
    }
    // Centred across the width, and using most of the height.
    EXPECT_NEAR(all.center().x, W / 2, 0.03f * W);
    EXPECT_GE(all.height, 0.55f * H);
    CloseDialogs();
  }
  // The grown dialog still answers touches where it is drawn: its close button closes it.
  ASSERT_NE(OpenDialog(Dialogs()[0]), nullptr);
  Tap(PixelOfUI("CloseButton"));
  Seconds(0.8);
  EXPECT_EQ(engine::GameObject::Find("ShopDialog"), nullptr);

  // A tip over the screen: as readable, inside the safe area and above the banner.
  CommonTip::Show("Not enough rubies");
  Seconds(0.4);
  ASSERT_NE(CommonTip::Ins, nullptr);
  engine::Text* tip = CommonTip::Ins->Content;
  EXPECT_GE(tip->fontSize * PixelRect(RectOf(tip)).height / RectOf(tip)->size().y, least);
  const Rect p = PixelRect(CommonTip::Ins->panel);
  EXPECT_GE(p.y, safe.y);
  EXPECT_LE(p.yMax(), safe.yMax());
  EXPECT_NEAR(p.center().x, W / 2, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogLayoutOnTv, ::testing::Values(TvSize{1920, 1080}, TvSize{1280, 720}, TvSize{3840, 2160}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

// On a phone the shop stands where it was built and keeps its text sizes; a window turned to
// landscape and back while it is open returns it there.
TEST_F(DialogLayout, PortraitKeepsTheDialogAsBuiltAndComesBackToIt) {
  Open();
  ASSERT_NE(OpenDialog(Dialogs()[0]), nullptr);
  auto* panel = dynamic_cast<engine::RectTransform*>(engine::GameObject::Find("ShopDialog")->transform()->Find("Panel"));
  auto* speed = engine::GameObject::Find("SpeedLabel")->GetComponent<engine::Text>();
  auto expectAsBuilt = [&] {
    const Rect p = PixelRect(panel);
    EXPECT_NEAR(p.x, 40, 0.5f);
    EXPECT_NEAR(p.y, 300, 0.5f);
    EXPECT_NEAR(p.width, 1000, 0.5f);
    EXPECT_NEAR(p.height, 1490, 0.5f);
    EXPECT_EQ(speed->fontSize, 34);
  };
  expectAsBuilt();
  engine::Screen::SetSize(1920, 1080);
  Step(3);
  EXPECT_GT(speed->fontSize * PixelRect(RectOf(speed)).height / RectOf(speed)->size().y, 26.f);
  EXPECT_LT(PixelRect(panel).y, 1080 * 0.1f);
  engine::Screen::SetSize(1080, 1920);
  Step(3);
  expectAsBuilt();
}

}  // namespace
