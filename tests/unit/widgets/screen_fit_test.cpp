// Fitting the portrait layout to screens of other shapes.
#include "game/widgets/screen_fit.h"

#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/test_harness.h"

namespace {

using engine::RectTransform;

class ScreenFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Screen::SetSize(1080, 1920);
    engine::Screen::ClearSafeArea();
    engine::Device::SetSafeArea({});
    engine::GameObject* root = engine::CreateUIObject("Canvas");
    canvas = root->AddComponent<engine::Canvas>();
    auto make = [&](const char* name) {
      return static_cast<RectTransform*>(engine::CreateUIObject(name, root->transform())->transform());
    };
    gameArea = make("GameArea");
    top = make("TopEdge");
    top->SetAnchors({0, 1}, {1, 1});
    bottom = make("BottomEdge");
    bottom->SetAnchors({0, 0}, {1, 0});
    left = make("LeftEdge");
    left->SetAnchors({0, 0}, {0, 1});
    right = make("RightEdge");
    right->SetAnchors({1, 0}, {1, 1});
    safe = static_cast<RectTransform*>(engine::CreateUIObject("SafeArea", gameArea)->transform());
    fit = root->AddComponent<game::ScreenFit>();
    fit->Canvas = engine::Ref(canvas);
    fit->GameArea = engine::Ref(gameArea);
    fit->TopEdge = engine::Ref(top);
    fit->BottomEdge = engine::Ref(bottom);
    fit->LeftEdge = engine::Ref(left);
    fit->RightEdge = engine::Ref(right);
    fit->SafeArea = engine::Ref(safe);
  }
  void TearDown() override {
    engine::World::Get().Reset();
    engine::Screen::SetSize(540, 960);
    engine::Screen::ClearSafeArea();
  }
  void Resize(int w, int h) {
    engine::Screen::SetSize(w, h);
    harness.Step();
  }
  bool Shown(RectTransform* t) { return t->gameObject()->activeSelf(); }

  engine::TestHarness harness;
  engine::LogCapture log;
  engine::Canvas* canvas;
  RectTransform *gameArea, *top, *bottom, *left, *right, *safe;
  game::ScreenFit* fit;
};

TEST_F(ScreenFitTest, BarsAndGameAreaForEachShape) {
  EXPECT_EQ(game::ScreenFit::Ins(), fit);
  struct Case {
    int w, h;
    bool topBottom, sides;
    float bar, areaW, areaH;
  } cases[] = {
      {1080, 1920, false, false, 0, 1080, 1920},
      // Taller than the tallest shape: bars of ceil((2400 - 2.16533 * 1080) / 2) = 31.
      {1080, 2400, true, false, 31, 1080, 2338.56f},
      // Taller than the design but within the tallest shape: no bars.
      {1080, 2200, false, false, 0, 1080, 2200},
      // 3:4 exactly is still allowed: no side bars.
      {1536, 2048, false, false, 0, 1440, 1920},
      // Wider than 3:4: side bars of ceil((2560 - 1920 / 1.3333) / 2) = 560.
      {2000, 1500, false, true, 560, 1440, 1920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Resize(c.w, c.h);
    EXPECT_EQ(Shown(top), c.topBottom);
    EXPECT_EQ(Shown(bottom), c.topBottom);
    EXPECT_EQ(Shown(left), c.sides);
    EXPECT_EQ(Shown(right), c.sides);
    if (c.topBottom) {
      EXPECT_FLOAT_EQ(top->size().y, c.bar);
      EXPECT_FLOAT_EQ(bottom->size().y, c.bar);
    }
    if (c.sides) {
      EXPECT_FLOAT_EQ(left->size().x, c.bar);
      EXPECT_FLOAT_EQ(right->size().x, c.bar);
    }
    EXPECT_NEAR(gameArea->size().x, c.areaW, 0.01f);
    EXPECT_NEAR(gameArea->size().y, c.areaH, 0.01f);
    EXPECT_EQ(fit->lastSize, engine::Vec2(static_cast<float>(c.w), static_cast<float>(c.h)));
  }
}

TEST_F(ScreenFitTest, RefitsOnlyWhenThePixelSizeChanges) {
  Resize(1080, 2400);
  harness.Step(1.f / 60, 3);
  fit->OnRectTransformDimensionsChange();
  EXPECT_EQ(log.Count("ScreenFit: 1080 x 2400"), 1u);
  Resize(1536, 2048);
  Resize(1080, 2400);
  EXPECT_EQ(log.Count("ScreenFit: 1080 x 2400"), 2u);
  EXPECT_EQ(log.Count("ScreenFit: 1536 x 2048"), 1u);
}

TEST_F(ScreenFitTest, SafeAreaPanelInsideTheNotch) {
  // A 100 px notch at the top and a 60 px gesture bar at the bottom of a 1080 x 2400 screen.
  engine::Device::SetSafeArea({0, 100, 0, 60});
  Resize(1080, 2400);
  EXPECT_TRUE(log.Contains("SafeArea: (x:0.00, y:60.00, width:1080.00, height:2240.00)"));
  // Safe area in canvas units: y from -1140 to 1100; the game area spans +-1169.28.
  EXPECT_NEAR(safe->size().x, 1080, 0.01f);
  EXPECT_NEAR(safe->size().y, 2240, 0.01f);
  EXPECT_EQ(safe->localScale(), engine::Vec3(1, 1, 0));
  EXPECT_NEAR(safe->position().y, -20, 0.01f);

  // Without the bottom margin the panel reaches the bottom of the game area.
  fit->BottomMargin = false;
  fit->lastSize = {};
  fit->Fit();
  EXPECT_NEAR(safe->size().y, 1100 + 1169.28f, 0.01f);

  // A safe area narrower than the design shrinks the panel, which keeps the design width.
  engine::Device::SetSafeArea({108, 0, 108, 0});
  fit->BottomMargin = true;
  Resize(1080, 1920);
  EXPECT_NEAR(safe->localScale().x, 0.8f, 1e-5f);
  EXPECT_NEAR(safe->size().x, 1080, 0.01f);
  EXPECT_NEAR(safe->size().y, 1920 / 0.8f, 0.1f);
}

TEST_F(ScreenFitTest, MissingPartsOrInvertedShapesDoNothing) {
  fit->Tall = {3, 4};
  fit->Wide = {1125, 2436};
  Resize(1080, 2400);
  EXPECT_EQ(log.Count("ScreenFit: Tall rate < Wide rate!"), 1u);
  harness.Step(1.f / 60, 3);
  EXPECT_EQ(log.Count("ScreenFit: Tall rate < Wide rate!"), 1u) << "checked once per screen size";
  EXPECT_EQ(fit->lastSize, engine::Vec2());
  fit->Tall = {1125, 2436};
  fit->Wide = {3, 4};
  fit->TopEdge = nullptr;
  Resize(1080, 2300);
  EXPECT_EQ(fit->lastSize, engine::Vec2());
  EXPECT_FALSE(log.Contains("ScreenFit: 1080"));
}

}  // namespace
