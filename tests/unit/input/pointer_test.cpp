/*
 * Drives pointer and key input through the engine and checks who receives it. Presses are injected
 * as screen pixels, a step of the harness lets the world process them, and then click counts,
 * recorded calls or key states are compared. UI and world colliders compete for the same press, so
 * the tests stack canvases over buttons and over a collider to see which side wins.
 */
#include <string>
#include <vector>

#include "engine/input/mouse_handler.h"
#include "engine/runtime/pointer_router.h"
#include "engine/physics/collider_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "fixture.h"

using namespace engine;

namespace {

// Follows the pointer while dragged, as a plane on a slot does.
class Draggable : public Component, public IMouseHandler {
 public:
  std::vector<std::string> calls;
  void OnMouseDown() override { calls.push_back("down"); }
  void OnMouseDrag() override {
    Vec2 w = PointerRouter::PixelToWorld(Input::pointerPixel());
    transform()->SetPosition({w.x, w.y, 0});
  }
  void OnMouseUp() override { calls.push_back("up"); }
  void OnMouseUpAsButton() override { calls.push_back("tap"); }
};

}  // namespace

TEST_F(InputWorld, ButtonClicksOnlyWhenNothingCoversIt) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* image = MakeImage("BuyButton", canvas->transform(), {0, 0}, {300, 120});
  auto* button = image->gameObject()->AddComponent<Button>();
  int clicks = 0;
  // The local connection keeps the counter subscribed until the test ends.
  Connection counting = button->onClick.Connect([&] { ++clicks; });
  h.Step();

  Tap(canvas, {10, 10});
  EXPECT_EQ(clicks, 1);
  // Whether the UI is under the pointer, as the game asks before acting on a press in the world.
  EXPECT_TRUE(Input::IsPointerOverUI());
  // The button is 120 high around the centre, so a point 800 away is off it and no UI is hit.
  Input::InjectPointerMove(canvas->CanvasToPixel({0, 800}));
  h.Step();
  EXPECT_FALSE(Input::IsPointerOverUI());

  // A full-screen overlay on a later canvas takes the press.
  Canvas* overlay = MakeCanvas("Overlay", 5);
  MakeImage("AlphaBG", overlay->transform(), {0, 0}, {2000, 3000});
  h.Step();
  Tap(canvas, {10, 10});
  EXPECT_EQ(clicks, 1);

  // An overlay that blocks no raycasts lets it through; a non-interactable group stops the click.
  overlay->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Tap(canvas, {10, 10});
  EXPECT_EQ(clicks, 2);
  // The group sits on the button's parent canvas, so the button is switched off by an ancestor and
  // the count stays at 2.
  canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Tap(canvas, {10, 10});
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputWorld, PressDraggedAwayIsNoClick) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* button = MakeImage("B", canvas->transform(), {0, 0}, {400, 400})->gameObject()->AddComponent<Button>();
  int clicks = 0;
  Connection counting = button->onClick.Connect([&] { ++clicks; });
  h.Step();
  Input::InjectPointerDown(canvas->CanvasToPixel({0, 0}));
  // The button spans -200 to 200, so the pointer never leaves it, and the release is only 10 from
  // the press. The 150 travelled in between is what rules out the click.
  Input::InjectPointerMove(canvas->CanvasToPixel({150, 0}));
  Input::InjectPointerUp(canvas->CanvasToPixel({10, 0}));
  h.Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputWorld, DragReachesSpriteColliderAndMovesIt) {
  GameObject* plane = GameObject::Create("Plane");
  plane->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  auto* drag = plane->AddComponent<Draggable>();
  h.Step();

  Vec2 start{270, 480};  // the screen centre: world (0, 0) without a camera
  Input::InjectPointerDown(start);
  h.Step();
  Input::InjectPointerMove({370, 380});
  h.Step();
  // The same conversion that Draggable uses gives the expected place, so this checks that the
  // object follows the pointer, not the conversion itself.
  Vec2 expected = PointerRouter::PixelToWorld({370, 380});
  EXPECT_NEAR(plane->transform()->position().x, expected.x, 1e-4);
  EXPECT_NEAR(plane->transform()->position().y, expected.y, 1e-4);
  Input::InjectPointerUp({370, 380});
  h.Step();
  // The collider moved along with the pointer, so the release still lands on it and counts as a
  // tap despite the 100 pixel drag. The order matters: up comes before tap.
  EXPECT_EQ(drag->calls, (std::vector<std::string>{"down", "up", "tap"}));

  // UI over the collider takes the press instead.
  Canvas* canvas = MakeCanvas("Canvas");
  MakeImage("Panel", canvas->transform(), {0, 0}, {2000, 3000});
  h.Step();
  drag->calls.clear();
  Input::InjectPointerDown({370, 380});
  Input::InjectPointerUp({370, 380});
  h.Step();
  EXPECT_TRUE(drag->calls.empty());
}

TEST_F(InputWorld, EscapeReachesListenersAndKeyState) {
  std::vector<std::string> seen;
  Input::AddKeyListener([&](const KeyEvent& e) {
    if (e.key == KeyCode::Escape) seen.push_back(e.down ? "down" : "up");
  });
  // One injected press spreads over steps: down and held in the first, up in the second, and no
  // edge left in the third.
  Input::InjectKeyPress(KeyCode::Escape);
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  h.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  h.Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}
