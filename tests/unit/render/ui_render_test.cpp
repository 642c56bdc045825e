// UI drawing: images placed through their rectangles, tint, canvas-group alpha, hierarchy order,
// masks (nested ones intersect), fills and 9-slicing; how the draw walks tell components apart.
#include <gtest/gtest.h>

#include "engine/render/component_kind.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

class UiRenderTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    canvas = MakeCanvas();  // 1080 × 1920 canvas units on 540 × 960 pixels: 0.5 pixel per unit
    Renderer::Get()->clearColor = Color::Black();
  }
  // An image centred at `centre` (canvas units from the canvas centre, y up).
  Image* MakeImage(const std::string& name, Transform* parent, Vec2 centre, Vec2 size, Color c) {
    GameObject* g = CreateUIObject(name, parent ? parent : canvas->transform());
    auto* rt = static_cast<RectTransform*>(g->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    auto* img = g->AddComponent<Image>();
    img->color = c;
    return img;
  }
  Canvas* canvas = nullptr;
};

TEST_F(UiRenderTest, TintAlphaAndHierarchyOrder) {
  // A tinted white sprite 200 × 200 units at (-200, 400): pixels 120..220 × 230..330.
  Image* tinted = MakeImage("Tinted", nullptr, {-200, 400}, {200, 200}, Color(1, 0.5f, 0));
  tinted->sprite = Sprite::FromTexture(Solid(0xFFFFFF, 8, 8));
  // Two siblings: the later one is on top.
  MakeImage("Under", nullptr, {200, 400}, {200, 200}, Color(1, 0, 0));
  MakeImage("Over", nullptr, {300, 400}, {200, 200}, Color(0, 0, 1));
  // Half alpha through a group, nested groups multiply: 0.5 × 0.5 of white.
  Image* faded = MakeImage("Faded", nullptr, {0, -400}, {200, 200}, Color(1, 1, 1));
  faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* child = MakeImage("Child", faded->transform(), {300, 0}, {200, 200}, Color(1, 1, 1));
  child->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  PixelBuffer px = Frame();
  EXPECT_TRUE(Near(px.At(170, 280), 255, 128, 0, 3)) << Describe(px.At(170, 280));
  EXPECT_TRUE(Near(px.At(345, 280), 255, 0, 0)) << Describe(px.At(345, 280));
  EXPECT_TRUE(Near(px.At(380, 280), 0, 0, 255)) << Describe(px.At(380, 280));
  EXPECT_TRUE(Near(px.At(270, 680), 128, 128, 128, 3)) << Describe(px.At(270, 680));
  EXPECT_TRUE(Near(px.At(420, 680), 64, 64, 64, 3)) << Describe(px.At(420, 680));
  // A disabled image and an inactive object draw nothing.
  tinted->SetEnabled(false);
  faded->gameObject()->SetActive(false);
  px = Frame();
  EXPECT_TRUE(Near(px.At(170, 280), 0, 0, 0));
  EXPECT_TRUE(Near(px.At(420, 680), 0, 0, 0));
}

TEST_F(UiRenderTest, MasksClipTheirChildrenAndNestedMasksIntersect) {
  // Mask 400 × 400 units around the centre: pixels 170..370 × 380..580.
  Image* outer = MakeImage("Outer", nullptr, {0, 0}, {400, 400}, Color(0.2f, 0.2f, 0.2f));
  outer->gameObject()->AddComponent<RectMask2D>();
  // A child much larger than the mask, shifted right: only the part inside shows.
  MakeImage("Wide", outer->transform(), {300, 100}, {800, 100}, Color(1, 0, 0));
  // A nested mask on the right half; its child reaches beyond both.
  Image* inner = MakeImage("Inner", outer->transform(), {150, -100}, {200, 100}, Color(0, 0, 0, 0));
  inner->gameObject()->AddComponent<RectMask2D>();
  MakeImage("Deep", inner->transform(), {0, 0}, {1000, 1000}, Color(0, 1, 0));
  PixelBuffer px = Frame();
  EXPECT_TRUE(Near(px.At(360, 430), 255, 0, 0)) << Describe(px.At(360, 430));
  EXPECT_TRUE(Near(px.At(380, 430), 0, 0, 0)) << "outside the mask: " << Describe(px.At(380, 430));
  EXPECT_TRUE(Near(px.At(200, 430), 51, 51, 51)) << "the child starts at x=-100 units: " << Describe(px.At(200, 430));
  // Deep shows only inside Inner: pixels 295..345 × 505..555.
  EXPECT_TRUE(Near(px.At(320, 530), 0, 255, 0)) << Describe(px.At(320, 530));
  EXPECT_TRUE(Near(px.At(280, 530), 51, 51, 51)) << Describe(px.At(280, 530));
  EXPECT_TRUE(Near(px.At(320, 570), 51, 51, 51)) << Describe(px.At(320, 570));
  EXPECT_TRUE(Near(px.At(320, 700), 0, 0, 0)) << "outside both masks";
  EXPECT_FALSE(RectMask2D::IsVisible(inner->gameObject(), {0, 0}));
  EXPECT_TRUE(RectMask2D::IsVisible(inner->gameObject(), {150, -100}));
}

TEST_F(UiRenderTest, FillsAndSlices) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Vec2 centre;
    // Pixels expected filled / empty.
    int fx, fy, ex, ey;
  } cases[] = {
      // 200 × 200 units = 100 × 100 pixels; centred at pixel (120, 130) for (-300, 700).
      {FillMethod::Horizontal, FillOrigin::Left, 0.5f, {-300, 700}, 80, 130, 160, 130},
      {FillMethod::Horizontal, FillOrigin::Right, 0.5f, {0, 700}, 310, 130, 230, 130},
      {FillMethod::Vertical, FillOrigin::Bottom, 0.25f, {300, 700}, 420, 175, 420, 130},
      // Radial from the top, clockwise, three quarters: the top-left quadrant stays empty.
      {FillMethod::Radial360, FillOrigin::RadialTop, 0.75f, {-300, 300}, 150, 360, 90, 300},
  };
  for (const Case& c : cases) {
    Image* img = MakeImage("Fill", nullptr, c.centre, {200, 200}, Color(1, 1, 0));
    img->type = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
  }
  // A 9-slice: a 30 × 30 texture, white with a red 10-pixel frame, stretched to 400 × 100 units.
  std::vector<unsigned char> rgba(30 * 30 * 4);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
      unsigned char* p = &rgba[(y * 30 + x) * 4];
      p[0] = 255;
      p[1] = p[2] = frame ? 0 : 255;
      p[3] = 255;
    }
  auto tex = Texture::FromRGBA(rgba.data(), 30, 30);
  Image* sliced = MakeImage("Sliced", nullptr, {200, 300}, {400, 100}, Color::White());
  sliced->sprite = Sprite::Create(tex, {0, 0, 30, 30}, {0.5f, 0.5f}, 100, {10, 10, 10, 10});
  sliced->type = ImageType::Sliced;
  PixelBuffer px = Frame();
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(px.At(c.fx, c.fy), 255, 255, 0)) << static_cast<int>(c.method) << " " << Describe(px.At(c.fx, c.fy));
    EXPECT_TRUE(Near(px.At(c.ex, c.ey), 0, 0, 0)) << static_cast<int>(c.method) << " " << Describe(px.At(c.ex, c.ey));
  }
  // Sliced: pixels 270..470 × 305..355; the frame stays 5 pixels (10 units) thick, the middle is white.
  EXPECT_TRUE(Near(px.At(272, 330), 255, 0, 0, 40)) << Describe(px.At(272, 330));
  EXPECT_TRUE(Near(px.At(370, 330), 255, 255, 255, 10)) << Describe(px.At(370, 330));
  EXPECT_TRUE(Near(px.At(280, 330), 255, 255, 255, 40)) << "the left border does not stretch: " << Describe(px.At(280, 330));
  EXPECT_TRUE(Near(px.At(370, 307), 255, 0, 0, 40)) << Describe(px.At(370, 307));
}

TEST_F(UiRenderTest, GreyImagesDrawDesaturatedAndNativeSizeFollowsTheSprite) {
  Image* img = MakeImage("Grey", nullptr, {0, 0}, {100, 100}, Color::White());
  img->sprite = Sprite::FromTexture(Solid(0xFF0000, 64, 32));
  img->grey = true;
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->size(), Vec2(64, 32));
  img->rectTransform()->SetSizeDelta({200, 200});
  PixelBuffer px = Frame();
  PixelBuffer::RGBA p = px.At(270, 480);
  EXPECT_EQ(p.r, p.g);
  EXPECT_EQ(p.g, p.b);
  EXPECT_NEAR(p.r, 76, 3) << "red's luma";
}

// A kind of sprite the walks have never met before it is asked about.
class TrailSprite : public SpriteRenderer {};

TEST_F(UiRenderTest, TheDrawWalksTellEachComponentsKindAndKeepTellingItAlike) {
  GameObject* g = CreateUIObject("Kinds", canvas->transform());
  Component* image = g->AddComponent<Image>();
  Component* group = g->AddComponent<CanvasGroup>();
  Component* mask = g->AddComponent<RectMask2D>();
  Component* trail = GameObject::Create("Trail")->AddComponent<TrailSprite>();
  struct Row {
    Component* c;
    bool graphic, group, mask, sprite, canvas;
  };
  const Row rows[] = {{image, true, false, false, false, false},
                      {group, false, true, false, false, false},
                      {mask, false, false, true, false, false},
                      {trail, false, false, false, true, false},
                      {canvas, false, false, false, false, true}};
  // Twice over, the second time from what the first one learnt, each answer the object itself.
  for (int round = 0; round < 2; ++round)
    for (const Row& r : rows) {
      SCOPED_TRACE(r.c->TypeName() + " round " + std::to_string(round));
      EXPECT_EQ(ComponentAs<Graphic>(r.c), r.graphic ? r.c : nullptr);
      EXPECT_EQ(ComponentAs<CanvasGroup>(r.c), r.group ? r.c : nullptr);
      EXPECT_EQ(ComponentAs<RectMask2D>(r.c), r.mask ? r.c : nullptr);
      EXPECT_EQ(ComponentAs<SpriteRenderer>(r.c), r.sprite ? r.c : nullptr);
      EXPECT_EQ(ComponentAs<Canvas>(r.c), r.canvas ? r.c : nullptr);
    }
}

}  // namespace
}  // namespace engine::testing
