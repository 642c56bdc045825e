// The home screen's arrangement at phone, tablet and TV sizes: every control and every text the player
// reads lies inside the screen, on a TV inside its overscan-safe area (5 % at each edge) and large
// enough to read from a sofa; phones keep the phone layout; the TV layout follows the screen when it
// changes shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "home_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/home_controller.h"
#include "game/screens/home_layout.h"
#include "game/screens/main_camera.h"

namespace {

using namespace game;
using engine::Rect;
using engine::Vec2;

struct Size {
  int w, h;
  bool tv;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }

engine::RectTransform* RectOf(engine::Component* c) { return dynamic_cast<engine::RectTransform*>(c->transform()); }
engine::RectTransform* RectOf(const std::string& path) {
  return dynamic_cast<engine::RectTransform*>(engine::GameObject::Find(path)->transform());
}

// A pixel rectangle (origin top left) of a UI element.
Rect PixelRect(engine::RectTransform* rt) {
  Rect r = rt->WorldRect();
  auto* canvas = rt->GetComponentInParent<engine::Canvas>();
  Vec2 a = canvas->CanvasToPixel({r.x, r.y}), b = canvas->CanvasToPixel({r.xMax(), r.yMax()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

class HomeLayoutTest : public HomeFixture {
 protected:
  static Rect PixelRectOfWorld(Rect w) {
    Vec2 a = PixelOfWorld({w.x, w.y, 0}), b = PixelOfWorld({w.xMax(), w.yMax(), 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  static void ExpectInside(const Rect& p, const Rect& safe) {
    EXPECT_GE(p.x, safe.x - 0.5f);
    EXPECT_GE(p.y, safe.y - 0.5f);
    EXPECT_LE(p.xMax(), safe.xMax() + 0.5f);
    EXPECT_LE(p.yMax(), safe.yMax() + 0.5f);
  }
};

class HomeLayoutSizes : public HomeLayoutTest, public ::testing::WithParamInterface<Size> {};

TEST_P(HomeLayoutSizes, EveryControlInsideTheScreenAndOnATvInsideItsSafeArea) {
  const Size s = GetParam();
  engine::Screen::SetSize(s.w, s.h);
  Open();
  Seconds(0.5);
  EXPECT_EQ(HomeLayout::Wide(), s.tv);
  const float mx = s.tv ? 0.05f * static_cast<float>(s.w) : 0, my = s.tv ? 0.05f * static_cast<float>(s.h) : 0;
  const Rect safe(mx, my, static_cast<float>(s.w) - 2 * mx, static_cast<float>(s.h) - 2 * my);

  // What the player touches or reads on the bare home screen.
  engine::GameObject* area = engine::GameObject::Find("GameArea");
  std::vector<engine::RectTransform*> controls;
  for (auto* b : area->GetComponentsInChildren<engine::Button>()) controls.push_back(RectOf(b));
  for (auto* t : area->GetComponentsInChildren<engine::Text>()) controls.push_back(RectOf(t));
  controls.push_back(RectOf("DeleteBinSlot"));
  controls.push_back(RectOf(ModMenu::Ins->versionLabel));
  ASSERT_GE(controls.size(), 12u);
  for (engine::RectTransform* rt : controls) {
    SCOPED_TRACE(rt->gameObject()->name());
    ExpectInside(PixelRect(rt), safe);
  }
  // The world's delete bin follows its place in the bar.
  SCOPED_TRACE("DeleteBin");
  ExpectInside(PixelRectOfWorld(engine::GameObject::Find("DeleteBin")->GetComponent<engine::SpriteRenderer>()->WorldBounds()),
               safe);
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeLayoutSizes,
                         ::testing::Values(Size{1920, 1080, true}, Size{1280, 720, true}, Size{3840, 2160, true},
                                           Size{1080, 1920, false}, Size{1080, 2400, false}, Size{1536, 2048, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// At 1920 x 1080 the balances, prices and labels are set at least 26 px high and the level badges at least
// 56 px; no control overlaps another or the parking grid and runway, and the field uses the height.
TEST_F(HomeLayoutTest, ReadableFromTheSofaAndNothingOverlapsAtATvSize) {
  engine::Screen::SetSize(1920, 1080);
  Open();
  Seconds(0.5);
  Tap(PixelOfUI("BuyButton"));  // a plane on the field, for its badge
  Seconds(0.5);
  ASSERT_NE(PlaneAt(0), nullptr);

  for (auto* t : engine::GameObject::Find("GameArea")->GetComponentsInChildren<engine::Text>()) {
    SCOPED_TRACE(t->gameObject()->name() + " \"" + t->text + "\"");
    const float perUnit = PixelRect(RectOf(t)).height / RectOf(t)->size().y;
    EXPECT_GE(t->fontSize * perUnit, 26.f);
  }
  EXPECT_GE(PixelRect(RectOf(engine::GameObject::Find("BaseUI")->GetComponent<HomeController>()->buyBadge)).height, 56.f);
  EXPECT_GE(PixelRectOfWorld(PlaneAt(0)->levelBadge->WorldBounds()).height, 56.f);

  const std::vector<std::string> names = {"LevelBadge", "LevelBar",   "CoinBalance",  "EarningRate",  "RubyBalance",
                                          "BuyButton",  "ShopButton", "SpeedButton",  "CareerButton", "DeleteBinSlot"};
  std::vector<Rect> rects;
  for (const std::string& n : names)
    rects.push_back(PixelRect(n == "LevelBadge" ? RectOf(engine::GameObject::Find("LevelText")->transform()->parent()) : RectOf(n)));
  std::vector<Rect> field = {PixelRectOfWorld(
      engine::GameObject::Find("RunwayStrip")->transform()->Find("Middle")->gameObject()->GetComponent<engine::SpriteRenderer>()->WorldBounds())};
  for (int i = 0; i < ParkingManager::Ins->PlaceCount(); ++i)
    field.push_back(PixelRectOfWorld(ParkingManager::Ins->GetPlace(i)->GetComponent<engine::SpriteRenderer>()->WorldBounds()));
  for (size_t i = 0; i < rects.size(); ++i) {
    for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].Overlaps(rects[j])) << names[i] << " over " << names[j];
    for (const Rect& f : field) EXPECT_FALSE(rects[i].Overlaps(f)) << names[i] << " over the field";
  }
  EXPECT_GE(field[0].height, 0.7f * 1080);
}

// A window turned from portrait to landscape and back: the columns come and go, the portrait bars
// return to where they were, and the moved buttons still work.
TEST_F(HomeLayoutTest, FollowsTheScreenWhenItChangesShape) {
  Open();
  const Vec2 shopPortrait = PixelOfUI("ShopButton");
  EXPECT_FALSE(HomeLayout::Wide());
  engine::Screen::SetSize(1920, 1080);
  Step(3);
  EXPECT_TRUE(HomeLayout::Wide());
  EXPECT_GT(PixelOfUI("ShopButton").x, 1920 / 2);
  EXPECT_LT(PixelOfUI("CoinBalance").x, 1920 / 2);
  engine::Screen::SetSize(1080, 1920);
  Step(3);
  EXPECT_FALSE(HomeLayout::Wide());
  EXPECT_NEAR(PixelOfUI("ShopButton").x, shopPortrait.x, 0.5f);
  EXPECT_NEAR(PixelOfUI("ShopButton").y, shopPortrait.y, 0.5f);
  engine::Screen::SetSize(1920, 1080);
  Step(3);
  Tap(PixelOfUI("BuyButton"));
  Seconds(0.5);
  EXPECT_NE(PlaneAt(0), nullptr);
}

// Back from a TV's shape, the camera shows what the portrait screen it comes back to shows, whatever
// shape the field's camera was set up on (a tall screen shows more), also when the camera's rule for
// tall screens ran before the arrangement first looked at the camera.
TEST_F(HomeLayoutTest, BackFromLandscapeTheCameraFitsThePortraitScreen) {
  struct Case {
    int startW, startH, backW, backH;
    float size;
  };
  for (const Case& c : {Case{1080, 2400, 1080, 1920, 5.5f}, Case{1080, 1920, 1080, 2400, 7.f},
                        Case{1080, 2400, 1080, 2400, 7.f}, Case{1920, 1080, 1080, 1920, 5.5f}}) {
    engine::Screen::SetSize(c.startW, c.startH);
    engine::GameObject* eye = engine::GameObject::Create("MainCamera");
    auto* cam = eye->AddComponent<engine::Camera>();
    cam->orthographicSize = 5.5f;
    eye->AddComponent<MainCamera>();
    engine::GameObject::Create("Home")->AddComponent<HomeLayout>()->camera = engine::Ref(eye);
    Step();
    engine::Screen::SetSize(1920, 1080);
    Step();
    engine::Screen::SetSize(c.backW, c.backH);
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, c.size) << c.startW << "x" << c.startH << " then " << c.backW << "x" << c.backH;
    engine::World::Get().Reset();
  }
}

}  // namespace

// The tutorial's hints on a TV: set at least 26 px high, on one line, inside the safe area; the buy
// hint stands between the buy button and the round buttons without covering either.
TEST_F(HomeLayoutTest, TutorialHintsReadableAndClearOfTheButtonsOnATv) {
  engine::Screen::SetSize(1920, 1080);
  Open();
  Seconds(1.5);
  const Rect safe(96, 54, 1728, 972);
  auto check = [&](const std::string& guide) -> Rect {
    SCOPED_TRACE(guide);
    engine::GameObject* g = engine::GameObject::Find(guide);
    EXPECT_TRUE(g && g->activeInHierarchy());
    if (!g) return {};
    auto* text = g->transform()->Find("Bubble/Text")->gameObject()->GetComponent<engine::Text>();
    const Rect box = PixelRect(RectOf(text));
    EXPECT_GE(text->fontSize * box.height / RectOf(text)->size().y, 26.f);
    EXPECT_LE(text->preferredWidth(), RectOf(text)->size().x);  // one line
    const Rect bubble = PixelRect(dynamic_cast<engine::RectTransform*>(g->transform()->Find("Bubble")));
    ExpectInside(bubble, safe);
    return bubble;
  };
  const Rect buyHint = check("BuyGuide");
  for (const char* name : {"BuyButton", "ShopButton", "SpeedButton"})
    EXPECT_FALSE(buyHint.Overlaps(PixelRect(RectOf(name)))) << name;
  // The remote's hint, once a key is pressed.
  Press(engine::KeyCode::Down);
  Seconds(0.5);
  check("RemoteGuide");
}

// The hint's bubble is kept inside the screen whenever the pointer, the bubble or the screen moves,
// not measured again in every frame: a steady frame leaves the bubble where it was put, a screen of
// another size puts it back in place.
TEST_F(HomeLayoutTest, TheHintBubbleIsPlacedWhenSomethingMoves) {
  engine::Screen::SetSize(1920, 1080);
  Open();
  Seconds(1.5);
  auto* bubble = dynamic_cast<engine::RectTransform*>(engine::GameObject::Find("BuyGuide")->transform()->Find("Bubble"));
  ASSERT_TRUE(bubble);
  const Vec2 placed = bubble->anchoredPosition();
  bubble->SetAnchoredPosition({placed.x + 500, placed.y});  // a mark that only a new placing undoes
  Step(3);
  EXPECT_EQ(bubble->anchoredPosition(), (Vec2{placed.x + 500, placed.y}));
  engine::Screen::SetSize(1280, 720);
  Step(3);
  EXPECT_EQ(bubble->anchoredPosition(), placed);
}
