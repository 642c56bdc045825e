// Focus navigation by keys: the nearest control in a direction on a grid, a dialog over a screen
// keeping the focus and giving it back, a scope opening past its back controls, a list longer than its
// view scrolled to the focused row, the back key taken by a handler, Backspace as Back, a text field
// edited by keys, and steering by keys and stick.
#include <string>
#include <vector>

#include "engine/input/steering.h"
#include "engine/ui/button.h"
#include "engine/ui/focus.h"
#include "engine/ui/input_field.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "fixture.h"

using namespace engine;

namespace {

class Focus : public InputWorld {
 protected:
  void SetUp() override {
    InputWorld::SetUp();
    FocusNavigator::Reset();
  }
  void TearDown() override {
    FocusNavigator::Reset();
    InputWorld::TearDown();
  }
  Button* MakeButton(const std::string& name, Transform* parent, Vec2 pos, Vec2 size = {200, 120}) {
    Image* img = MakeImage(name, parent, pos, size);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->Keep(b->onClick.Connect([this, name] { clicks.push_back(name); }));
    return b;
  }
  void Press(KeyCode k) {
    Input::InjectKeyPress(k);
    h.Step(1 / 60.f, 2);
  }
  static std::string Focused() {
    GameObject* g = FocusNavigator::current();
    return g ? g->name() : "(none)";
  }
  std::vector<std::string> clicks;
};

// A list entry that is no Button: it only hears clicks.
class Entry : public Component, public IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

TEST(FocusGeometry, NearestInEachDirectionOnAGrid) {
  // A 3 x 3 grid of 100-pixel cells, 20 apart; index = row * 3 + column.
  std::vector<Rect> grid;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid.push_back({c * 120.f, r * 120.f, 100, 100});
  struct Case {
    int from;
    Vec2 dir;
    int expected;
  } cases[] = {
      {4, {1, 0}, 5},  {4, {-1, 0}, 3}, {4, {0, -1}, 1}, {4, {0, 1}, 7},   // the centre's four neighbours
      {0, {-1, 0}, -1}, {0, {0, -1}, -1},                                 // nothing beyond an edge, no wrap
      {2, {1, 0}, -1},  {6, {0, 1}, -1},
      {0, {1, 0}, 1},   {8, {-1, 0}, 7},  {6, {0, -1}, 3},                 // the row or column, not a diagonal
  };
  for (const Case& c : cases) {
    std::vector<Rect> others = grid;
    Rect from = grid[static_cast<size_t>(c.from)];
    others[static_cast<size_t>(c.from)] = Rect{};
    EXPECT_EQ(FocusNavigator::Nearest(from, others, c.dir), c.expected)
        << "from " << c.from << " dir " << c.dir.x << "," << c.dir.y;
  }
  // A control straight ahead but further wins over a nearer one off to the side; with none ahead the
  // one off to the side is reached within 45 degrees, not beyond.
  Rect from{0, 0, 100, 100};
  std::vector<Rect> ahead{{400, 0, 100, 100}, {160, 130, 100, 100}};
  EXPECT_EQ(FocusNavigator::Nearest(from, ahead, {1, 0}), 0);
  std::vector<Rect> aside{{160, 130, 100, 100}};
  EXPECT_EQ(FocusNavigator::Nearest(from, aside, {1, 0}), 0);
  std::vector<Rect> steep{{130, 160, 100, 100}};
  EXPECT_EQ(FocusNavigator::Nearest(from, steep, {1, 0}), -1);
  EXPECT_EQ(FocusNavigator::Nearest(from, steep, {0, 1}), 0);
}

TEST_F(Focus, ArrowsMoveOkPressesAndADialogKeepsAndGivesBackTheFocus) {
  Canvas* canvas = MakeCanvas("Screen");
  // Two rows of three; "Buy" is the main action.
  const char* names[] = {"A", "B", "C", "D", "BuyButton", "F"};
  for (int i = 0; i < 6; ++i) MakeButton(names[i], canvas->transform(), {(i % 3 - 1) * 300.f, i < 3 ? 200.f : -200.f});
  FocusNavigator::SetMainActionNames({"OkButton", "BuyButton"});
  h.Step();
  EXPECT_FALSE(FocusNavigator::remoteMode());

  // The first key only shows the focus, on the main action.
  Press(KeyCode::Right);
  EXPECT_TRUE(FocusNavigator::remoteMode());
  EXPECT_EQ(Focused(), "BuyButton");
  Press(KeyCode::Right);
  EXPECT_EQ(Focused(), "F");
  Press(KeyCode::Right);  // the row ends here
  EXPECT_EQ(Focused(), "F");
  Press(KeyCode::Up);
  EXPECT_EQ(Focused(), "C");
  Press(KeyCode::Left);
  Press(KeyCode::Left);
  EXPECT_EQ(Focused(), "A");
  Press(KeyCode::Return);
  Press(KeyCode::Down);
  Press(KeyCode::Space);
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "D"}));

  // A dialog drawn over the screen: its main action takes the focus, the arrows stay inside it, and
  // a disabled button is passed over.
  GameObject* dialog = CreateUIObject("Dialog", canvas->transform());
  dialog->AddComponent<FocusScope>();
  MakeButton("CloseButton", dialog->transform(), {300, 400}, {100, 100});
  MakeButton("OkButton", dialog->transform(), {0, 0});
  MakeButton("Off", dialog->transform(), {300, 0})->SetInteractable(false);
  h.Step();
  EXPECT_EQ(Focused(), "OkButton");
  Press(KeyCode::Left);
  Press(KeyCode::Down);
  EXPECT_EQ(Focused(), "OkButton");
  Press(KeyCode::Right);
  EXPECT_EQ(Focused(), "OkButton");
  Press(KeyCode::Up);
  EXPECT_EQ(Focused(), "CloseButton");
  Press(KeyCode::Return);
  EXPECT_EQ(clicks.back(), "CloseButton");
  // Closed: the screen has its control back.
  Destroy(dialog);
  h.Step(1 / 60.f, 2);
  EXPECT_EQ(Focused(), "D");

  // A touch hides the ring; the next key brings it back where it was, without moving.
  Tap(canvas, {900, 900});
  EXPECT_FALSE(FocusNavigator::remoteMode());
  Press(KeyCode::Right);
  EXPECT_TRUE(FocusNavigator::remoteMode());
  EXPECT_EQ(Focused(), "D");
  GameObject* ring = GameObject::Find("FocusRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->activeInHierarchy());

  // Resetting input forgets the focus too.
  Input::Reset();
  EXPECT_FALSE(FocusNavigator::remoteMode());
  EXPECT_EQ(Focused(), "(none)");
}

TEST_F(Focus, WithoutAMainActionAScopeOpensOnItsFirstControlThatIsNoBackControl) {
  // Drawn in this order: a close button, a "No", the way on. The mark counts, not the names.
  struct Case {
    bool marked;
    const char* expected;
  } cases[] = {{true, "Next"}, {false, "CloseButton"}};
  for (const Case& c : cases) {
    Canvas* canvas = MakeCanvas("Dialog");
    canvas->gameObject()->AddComponent<FocusScope>();
    MakeButton("CloseButton", canvas->transform(), {300, 400}, {100, 100})->isBackControl = c.marked;
    MakeButton("NoButton", canvas->transform(), {-200, 0})->isBackControl = c.marked;
    MakeButton("Next", canvas->transform(), {200, 0});
    h.Step();
    Press(KeyCode::Down);  // the first key shows where the scope opened
    EXPECT_EQ(Focused(), c.expected) << (c.marked ? "marked" : "unmarked");
    Destroy(canvas->gameObject());
    h.Step();
    FocusNavigator::Reset();
  }
}

TEST_F(Focus, AnElementATapClicksTakesTheFocusAndHearsOk) {
  Canvas* canvas = MakeCanvas("Screen");
  MakeButton("OkButton", canvas->transform(), {0, 300});
  Image* row = MakeImage("Row", canvas->transform(), {0, 0}, {600, 100});
  auto* entry = row->gameObject()->AddComponent<Entry>();
  Image* label = MakeImage("Label", canvas->transform(), {0, -300}, {600, 100});
  label->gameObject()->AddComponent<Entry>();
  label->raycastTarget = false;  // not tappable: not a control
  h.Step();
  Press(KeyCode::Down);
  EXPECT_EQ(Focused(), "OkButton");
  Press(KeyCode::Down);
  EXPECT_EQ(Focused(), "Row");
  Press(KeyCode::Down);
  EXPECT_EQ(Focused(), "Row");
  Press(KeyCode::Return);
  EXPECT_EQ(entry->clicks, 1);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Focus, AListLongerThanItsViewScrollsToTheFocusedRow) {
  Canvas* canvas = MakeCanvas("Screen");
  auto* view = MakeImage("Scroller", canvas->transform(), {0, 0}, {600, 1000});
  view->gameObject()->AddComponent<RectMask2D>();
  auto* list = view->gameObject()->AddComponent<RecyclingList>();
  list->rowHeight = 180;
  list->spacing = 20;
  GameObject* content = CreateUIObject("Content", view->transform());
  list->content = engine::Ref(static_cast<RectTransform*>(content->transform()));
  std::vector<int> rowOf;  // by cell
  list->SetDataSource({[] { return 30; },
                       [&](RectTransform* parent) {
                         GameObject* cell = CreateUIObject("Cell", parent);
                         static_cast<RectTransform*>(cell->transform())->SetSizeDelta({560, 180});
                         cell->AddComponent<Image>();
                         cell->AddComponent<Button>();
                         cell->AddComponent<Text>();
                         return static_cast<RectTransform*>(cell->transform());
                       },
                       [&](RectTransform* cell, int row) { cell->GetComponent<Text>()->text = std::to_string(row); }});
  h.Step(1 / 60.f, 2);
  Press(KeyCode::Down);  // shows the focus on the first row
  auto focusedRow = [] { return std::stoi(FocusNavigator::current()->GetComponent<Text>()->text); };
  EXPECT_EQ(focusedRow(), 0);
  for (int i = 0; i < 12; ++i) Press(KeyCode::Down);
  EXPECT_EQ(focusedRow(), 12);
  // The row lies inside the view, and the list scrolled no further than needed (row 12's bottom at the
  // view's bottom: 13 rows of 200 less the last spacing, less the view).
  Rect row = static_cast<RectTransform*>(FocusNavigator::current()->transform())->WorldRect();
  Rect box = static_cast<RectTransform*>(view->transform())->WorldRect();
  EXPECT_GE(row.y, box.y - 0.5f);
  EXPECT_LE(row.yMax(), box.yMax() + 0.5f);
  EXPECT_NEAR(list->scrollOffset(), 13 * 200.f - 20 - 1000, 1.0f);
  for (int i = 0; i < 40; ++i) Press(KeyCode::Down);
  EXPECT_EQ(focusedRow(), 29);
  for (int i = 0; i < 3; ++i) Press(KeyCode::Up);
  EXPECT_EQ(focusedRow(), 26);
}

TEST_F(Focus, BackGoesToAHandlerFirstAndBackspaceIsBackUnlessTyping) {
  FocusNavigator::SetMainActionNames({"OkButton"});  // the main action, focused first
  Canvas* canvas = MakeCanvas("Screen");
  auto* fieldImg = MakeImage("Name", canvas->transform(), {0, 200}, {500, 120});
  auto* field = fieldImg->gameObject()->AddComponent<InputField>();
  MakeButton("OkButton", canvas->transform(), {0, -200});
  FocusNavigator::SetMainActionNames({"OkButton"});
  h.Step();

  // Backspace with no text entry reads as the back key.
  Input::InjectKeyPress(KeyCode::Backspace);
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  h.Step();

  // A back handler that takes the key: nobody sees Escape go down or up.
  bool take = true;
  int calls = 0;
  int id = FocusNavigator::AddBackHandler([&] {
    ++calls;
    return take;
  });
  Input::InjectKeyPress(KeyCode::Escape);
  h.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  h.Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  take = false;
  Input::InjectKeyPress(KeyCode::Escape);
  h.Step();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  FocusNavigator::RemoveBackHandler(id);
  h.Step();

  // The text field: OK starts the edit, typed text and Backspace edit it, Down ends it and moves on.
  EXPECT_EQ(Focused(), "OkButton");
  Press(KeyCode::Up);
  EXPECT_EQ(Focused(), "Name");
  Press(KeyCode::Return);
  EXPECT_TRUE(field->isFocused());
  Input::InjectText("Ann");
  h.Step();
  Press(KeyCode::Backspace);
  Press(KeyCode::Space);  // typed as text by the system, not a press of OK
  EXPECT_EQ(field->text(), "An");
  EXPECT_TRUE(clicks.empty());
  Press(KeyCode::Down);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(Focused(), "OkButton");
}

}  // namespace

namespace {

// Pointer-free steering for the shooter: held arrows give a direction (diagonals normalised, y up), a
// stick past its dead zone wins over them, a held Space or Return is the finger down.
TEST_F(InputWorld, SteeringFromHeldKeysAndTheStick) {
  using engine::Steering;
  EXPECT_FALSE(Steering::Active());
  Input::InjectKey(KeyCode::Right, true);
  Input::InjectKey(KeyCode::Up, true);
  h.Step();
  h.Step();  // still held a frame later
  EXPECT_NEAR(Steering::Direction().x, 0.7071f, 1e-3f);
  EXPECT_NEAR(Steering::Direction().y, 0.7071f, 1e-3f);
  EXPECT_FALSE(Steering::FingerDown());
  Steering::SetStick({0.1f, -0.1f});  // inside the dead zone: the keys still steer
  EXPECT_NEAR(Steering::Direction().x, 0.7071f, 1e-3f);
  Steering::SetStick({0, -1});
  EXPECT_NEAR(Steering::Direction().x, 0, 1e-6f);
  EXPECT_NEAR(Steering::Direction().y, -1, 1e-6f);
  Steering::SetStick({});
  Input::InjectKey(KeyCode::Right, false);
  Input::InjectKey(KeyCode::Up, false);
  Input::InjectKey(KeyCode::Space, true);
  h.Step();
  EXPECT_EQ(Steering::Direction(), Vec2{});
  EXPECT_TRUE(Steering::FingerDown());
  EXPECT_TRUE(Steering::Active());
  Input::InjectKey(KeyCode::Space, false);
  h.Step();
  EXPECT_FALSE(Steering::FingerDown());
}

}  // namespace
