// The executable's rendering options in a real run of the frame loop: --screenshot with and
// without --at, --size, and --dump-tree.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/runtime/frame_loop.h"
#include "engine/runtime/modules.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "tests/support/test_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "platform/json/json_tree.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A red square that turns green after one second of game time, a UI button, and a world sprite.
class Flip : public Component {
 public:
  // BuildScene sets this right after adding the component; Update uses it without a null check.
  Image* image = nullptr;
  void Update() override {
    if (Time::time() >= 1.0) image->color = Color(0, 1, 0);
  }
};

// Builds the scene anew for each load, so every run starts with a red button.
void BuildScene() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  // Half the view height: 19.2 units match the 1920 design units of the canvas, 100 to one world
  // unit.
  cam->AddComponent<Camera>()->orthographicSize = 9.6f;
  GameObject* plane = GameObject::Create("Plane");
  plane->transform()->SetPosition({0, -5, 0});
  plane->AddComponent<SpriteRenderer>()->sprite = Sprite::Placeholder();
  GameObject* canvas = CreateUIObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* button = CreateUIObject("BuyButton", canvas->transform());
  auto* rt = static_cast<RectTransform*>(button->transform());
  rt->SetSizeDelta({400, 200});
  // The offset is from the canvas centre with y up. At half a pixel per unit, the button's centre
  // lands at x = 270, y = 480 - 250 = 230, the pixel the tests read.
  rt->SetAnchoredPosition({0, 500});
  auto* img = button->AddComponent<Image>();
  img->color = Color(1, 0, 0);
  button->AddComponent<Flip>()->image = img;
}

class RunOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("RenderOptionsScene", BuildScene);
    dir = fs::temp_directory_path() / ("aero_run_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    ShutdownModules();
    App::ClearHooks();
    fs::remove_all(dir);
    Screen::SetSize(540, 960);
  }
  int Run(Options o) {
    o.headless = true;
    o.dt = 0.1;
    App::SetOptions(o);
    std::string error;
    EXPECT_TRUE(InstallModules(o, error)) << error;
    SceneManager::LoadScene("RenderOptionsScene");
    return FrameLoop::Run();
  }
  static SDL_Color PixelAt(const std::string& png, int x, int y) {
    SDL_Surface* s = IMG_Load(png.c_str());
    EXPECT_TRUE(s) << png;
    if (!s) return {};
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    EXPECT_EQ(c->w, 540);
    auto* p = static_cast<Uint8*>(c->pixels) + y * c->pitch + x * 4;
    SDL_Color out{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(c);
    return out;
  }
  TestHarness harness;
  fs::path dir;
};

TEST_F(RunOptionsTest, ScreenshotAtAGameTimeAndAtTheLastFrame) {
  Options o;
  o.seconds = 2;
  o.screenshot = (dir / "early.png").string();
  // The run goes on to 2 seconds, when the button is green, so a red pixel shows that the picture
  // was taken at the asked time and not at the end.
  o.screenshotAt = 0.5;
  EXPECT_EQ(Run(o), 0);
  // The button: 400 × 200 units at (0, 500) → pixels 170..370 × 180..280.
  SDL_Color early = PixelAt(o.screenshot, 270, 230);
  EXPECT_EQ(early.r, 255);
  EXPECT_EQ(early.g, 0);
}

// Headless, the game draws only what it captures: the frame of --screenshot --at, a script's
// screenshot, and the last frame again for a screenshot without --at. The shots still show their frame.
TEST_F(RunOptionsTest, HeadlessDrawsOnlyTheCapturedFrames) {
  std::string script = (dir / "shots.jsonl").string();
  std::ofstream(script) << "{\"t\":1.5,\"screenshot\":\"" << (dir / "late.png").string() << "\"}\n";
  Options o;
  o.seconds = 2;  // 20 frames
  o.screenshot = (dir / "early.png").string();
  o.screenshotAt = 0.5;
  o.script = script;
  o.headless = true;
  o.dt = 0.1;
  App::SetOptions(o);
  std::string error;
  ASSERT_TRUE(InstallModules(o, error)) << error;
  Renderer::Get()->SetDrawOnlyCapturedFrames(true);
  SceneManager::LoadScene("RenderOptionsScene");
  EXPECT_EQ(FrameLoop::Run(), 0);
  EXPECT_EQ(Renderer::Get()->framesDrawn(), 2);
  EXPECT_EQ(PixelAt(o.screenshot, 270, 230).g, 0);  // red before the first second
  EXPECT_EQ(PixelAt((dir / "late.png").string(), 270, 230).g, 255);
  ShutdownModules();
  App::ClearHooks();
  // Without --at the last frame is drawn once more at the end, as before.
  o.screenshotAt.reset();
  o.script.clear();
  o.screenshot = (dir / "last.png").string();
  App::SetOptions(o);
  ASSERT_TRUE(InstallModules(o, error)) << error;
  Renderer::Get()->SetDrawOnlyCapturedFrames(true);
  SceneManager::LoadScene("RenderOptionsScene");
  EXPECT_EQ(FrameLoop::Run(), 0);
  EXPECT_EQ(Renderer::Get()->framesDrawn(), 1);
  EXPECT_EQ(PixelAt(o.screenshot, 270, 230).g, 255);
}

TEST_F(RunOptionsTest, LastFrameScreenshotSizeAndTreeDump) {
  Options o;
  o.frames = 15;
  o.screenshot = (dir / "last.png").string();
  o.dumpTree = (dir / "tree.json").string();
  EXPECT_EQ(Run(o), 0);
  SDL_Color last = PixelAt(o.screenshot, 270, 230);
  EXPECT_EQ(last.g, 255) << "after one second the button is green";
  std::ifstream in(o.dumpTree);
  std::stringstream ss;
  ss << in.rdbuf();
  platform::Json doc;
  ASSERT_NO_THROW(doc = platform::Json::Parse(ss.str(), {.wholeText = true})) << ss.str();
  // Find BuyButton: design rect 340..740 × 360..560 (1080 × 1920, top left).
  const platform::Json* found = nullptr;
  std::function<void(const platform::Json&)> walk = [&](const platform::Json& v) {
    if (v.Get("name").AsString() == "BuyButton") found = &v;
    for (const char* list : {"children", "roots", "scenes"})
      for (const auto& k : v.Get(list).items()) walk(k);
  };
  walk(doc);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Get("path").AsString(), "Canvas/BuyButton");
  const auto& rect = found->Get("rect").items();
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_NEAR(rect[0].AsDouble(), 340, 0.5);
  EXPECT_NEAR(rect[1].AsDouble(), 360, 0.5);
  EXPECT_NEAR(rect[2].AsDouble(), 400, 0.5);
  EXPECT_NEAR(rect[3].AsDouble(), 200, 0.5);
  std::string comps;
  for (const auto& c : found->Get("components").items()) comps += c.AsString() + ",";
  EXPECT_NE(comps.find("Image"), std::string::npos) << comps;
  // The world sprite (64 pixels at 100 per unit = 0.64 units, 100 design units per unit) at y = -5.
  EXPECT_NE(ss.str().find("\"Plane\""), std::string::npos);
}

TEST_F(RunOptionsTest, SizeOptionSetsTheScreen) {
  Options o;
  o.frames = 2;
  // Neither side equals the default 540 × 960, so a picture of this size can only come from the
  // options.
  o.width = 300;
  o.height = 400;
  o.screenshot = (dir / "small.png").string();
  EXPECT_EQ(Run(o), 0);
  SDL_Surface* s = IMG_Load(o.screenshot.c_str());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 300);
  EXPECT_EQ(s->h, 400);
  SDL_FreeSurface(s);
}

// A window asked larger than the display opens smaller at the same aspect; one that fits keeps its size.
TEST(WindowFit, ShrinksToTheDisplayAtTheRequestedAspect) {
  struct Case {
    WindowSize want, room, got;
  } cases[] = {
      {{1080, 1920}, {1280, 990}, {556, 990}},    // a 1280 × 1024 display less a task bar
      {{540, 960}, {1280, 990}, {540, 960}},      // fits: unchanged
      {{1920, 1080}, {1280, 990}, {1280, 720}},   // landscape: the width binds
      {{1080, 2400}, {1920, 1040}, {468, 1040}},
      {{1080, 1920}, {1080, 1920}, {1080, 1920}}, // exactly the room
      {{540, 960}, {0, 0}, {540, 960}},           // no display reading: as asked
  };
  for (const Case& c : cases) {
    WindowSize got = FitWindow(c.want, c.room);
    EXPECT_EQ(got.w, c.got.w) << c.want.w << "x" << c.want.h << " in " << c.room.w << "x" << c.room.h;
    EXPECT_EQ(got.h, c.got.h) << c.want.w << "x" << c.want.h << " in " << c.room.w << "x" << c.room.h;
  }
}

}  // namespace
}  // namespace engine::testing
