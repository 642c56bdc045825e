// World sprites and the camera: placement, sorting, flips, rotation and conversions.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

class WorldRenderTest : public RenderFixture {
 protected:
  Camera* MakeCamera(float size = 4.8f) {  // 100 pixels per unit at 960 pixels high
    GameObject* g = GameObject::Create("Main Camera");
    g->SetTag("MainCamera");
    auto* c = g->AddComponent<Camera>();
    c->orthographicSize = size;
    c->backgroundColor = Color::Black();
    return c;
  }
  SpriteRenderer* MakeSprite(const std::string& name, std::shared_ptr<Texture> tex, Vec3 pos, int order = 0) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::FromTexture(std::move(tex));
    sr->sortingOrder = order;
    return sr;
  }
};

TEST_F(WorldRenderTest, SpriteLandsWhereTheCameraSaysAndSortsByOrderThenDepth) {
  MakeCamera();
  // 100 × 100 pixels at 100 pixels per unit: one unit square, centred on its position.
  MakeSprite("Red", Solid(0xFF0000), {1, 0, 0});
  // Blue overlaps the red one's right half; created later but ordered below.
  MakeSprite("Blue", Solid(0x0000FF), {1.5f, 0, 0}, -1);
  // Green overlaps blue at the same order but is farther away (greater z): drawn first, so under.
  MakeSprite("Green", Solid(0x00FF00), {2.2f, 0, 5}, -1);
  PixelBuffer px = Frame();
  // Red covers pixels 320..420 × 430..530.
  EXPECT_TRUE(Near(px.At(330, 440), 255, 0, 0)) << Describe(px.At(330, 440));
  EXPECT_TRUE(Near(px.At(410, 520), 255, 0, 0)) << Describe(px.At(410, 520));
  EXPECT_TRUE(Near(px.At(300, 480), 0, 0, 0)) << "left of the sprite is background";
  EXPECT_TRUE(Near(px.At(440, 480), 0, 0, 255)) << Describe(px.At(440, 480));
  EXPECT_TRUE(Near(px.At(490, 480), 0, 255, 0)) << Describe(px.At(490, 480)) << ": green beyond blue's edge";
  EXPECT_TRUE(Near(px.At(462, 480), 0, 0, 255)) << "blue is in front of the farther green";
}

TEST_F(WorldRenderTest, FlipRotationTintAndAlpha) {
  MakeCamera();
  // Left half red, right half green.
  std::vector<unsigned char> rgba(100 * 50 * 4);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      unsigned char* p = &rgba[(y * 100 + x) * 4];
      p[0] = x < 50 ? 255 : 0;
      p[1] = x < 50 ? 0 : 255;
      p[2] = 0;
      p[3] = 255;
    }
  auto tex = Texture::FromRGBA(rgba.data(), 100, 50);
  SpriteRenderer* flipped = MakeSprite("Flipped", tex, {-1.5f, 2, 0});
  flipped->flipX = true;
  SpriteRenderer* turned = MakeSprite("Turned", tex, {1.5f, 2, 0});
  turned->transform()->SetRotation(90);  // counter-clockwise: the red half ends at the bottom
  SpriteRenderer* tinted = MakeSprite("Tinted", Solid(0xFFFFFF), {0, -2, 0});
  tinted->color = Color(0, 0, 1, 0.5f);
  PixelBuffer px = Frame();
  // Flipped: centre at (120, 280); green now on the left.
  EXPECT_TRUE(Near(px.At(90, 280), 0, 255, 0, 30)) << Describe(px.At(90, 280));
  EXPECT_TRUE(Near(px.At(150, 280), 255, 0, 0, 30)) << Describe(px.At(150, 280));
  // Turned: centre at (420, 280), now 50 wide and 100 high.
  EXPECT_TRUE(Near(px.At(420, 310), 255, 0, 0, 30)) << Describe(px.At(420, 310));
  EXPECT_TRUE(Near(px.At(420, 250), 0, 255, 0, 30)) << Describe(px.At(420, 250));
  EXPECT_TRUE(Near(px.At(380, 280), 0, 0, 0, 10)) << "the turned sprite is narrow now";
  // White × blue at half alpha over black.
  EXPECT_TRUE(Near(px.At(270, 680), 0, 0, 128, 4)) << Describe(px.At(270, 680));
}

TEST_F(WorldRenderTest, CameraConversionsRoundTrip) {
  Camera* cam = MakeCamera(5);
  cam->transform()->SetPosition({2, -1, -10});
  // Screen points: pixels from the bottom left. 96 pixels per unit at 960 high.
  struct Case {
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {{2, -1, 0}, {270, 480, 10}},
      {{3, 0, 0}, {366, 576, 10}},
      {{2 - 2.8125f, -6, 0}, {0, 0, 10}},
  };
  for (const Case& c : cases) {
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3);
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
    Vec3 v = cam->WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.screen.x / 540, 1e-5);
    EXPECT_NEAR(v.y, c.screen.y / 960, 1e-5);
    Vec3 w = cam->ViewportToWorldPoint(v);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
  }
  // The main camera is the tagged one, even when another was enabled first.
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->gameObject()->SetTag("Untagged");
  EXPECT_EQ(Camera::main(), cam) << "no tagged camera: the first enabled";
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
}

}  // namespace
}  // namespace engine::testing
