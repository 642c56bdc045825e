// The real home screen built headless on a data directory of its own, with pointer gestures injected at
// the screen positions of real objects (shared by the home-screen tests).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/runtime/input_module.h"
#include "engine/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "tests/support/test_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/currency_controller.h"
#include "game/economy/game_data.h"
#include "game/screens/parking_manager.h"
#include "game/screens/parking_place.h"
#include "game/screens/plane.h"
#include "game/core/utils.h"
#include "game/client/mod_menu.h"
#include "tests/support/client_support.h"

namespace home_test {

using namespace game;
using engine::Vec2;
using engine::Vec3;

// Builds the home screen without a window and lets a test play it frame by frame. SetUp opens a
// store and clears the static state; the test then writes its save and calls Open, which builds
// the screen from it. For a gesture, a helper turns an object into a pixel position, Tap or Drag
// injects pointer events there, and the harness steps the frames that handle them.
class HomeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // One directory per test and process: ctest runs the tests of this program side by side.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = std::filesystem::temp_directory_path() / ("aero_home_" + std::to_string(::getpid()) + "_" + test);
    std::filesystem::remove_all(dir);
    // A parameterized test's name contains a slash, as in Name/1920x1080, so a parent directory
    // may have to be made too.
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "prefs.db").string()));
    engine::Screen::SetSize(1080, 1920);
    engine::Options o;
    o.headless = true;
    engine::InstallInput(o);
    engine::InstallAnimation();
    engine::InstallLayout();
    engine::Tweens::Install();
    ResetGame();
  }
  void TearDown() override {
    // The objects go while the store is still open, and the store is closed before its directory
    // is deleted.
    engine::World::Get().Reset();
    ResetGame();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
  }
  static void ResetGame() {
    Utils::ResetForTests();
    CurrencyController::ResetForTests();
    GameData::ResetForTests();
    engine::Input::Reset();
    // A draw below p makes a p % chance true, so 99 fails them; a test that scripts its draws must
    // do so after this reset.
    Utils::SetRandomDraw([] { return 99; });  // no 5 % chances
  }
  void Open() {
    // The client host first, as the first scene makes it.
    if (!Client::Ins()) client.Start();
    ModMenu::Create();
    ModMenu::Ins->Overlay({"UI/BaseUI"});
    Step(2);
  }
  void Step(int frames = 1) { harness.Step(1.f / 60.f, frames); }
  void Seconds(double s) { harness.StepSeconds(s); }

  static Vec2 PixelOfWorld(Vec3 w) {
    Vec3 s = engine::Camera::main()->WorldToScreenPoint(w);
    // Screen points count y up from the bottom, pointer pixels down from the top: 1500 on a 1920
    // px screen becomes 420.
    return {s.x, static_cast<float>(engine::Screen::height()) - s.y};
  }
  static Vec2 PixelOfUI(const std::string& name) {
    // The name must belong to an existing UI object under a Canvas.
    auto* rt = dynamic_cast<engine::RectTransform*>(engine::GameObject::Find(name)->transform());
    return rt->GetComponentInParent<engine::Canvas>()->CanvasToPixel(rt->WorldRect().center());
  }
  void Tap(Vec2 p) {
    engine::Input::InjectPointerDown(p);
    // Press and release fall in separate frames, so a tap costs two frames of game time.
    Step();
    engine::Input::InjectPointerUp(p);
    Step();
  }
  void Drag(Vec2 from, Vec2 to) {
    engine::Input::InjectPointerDown(from);
    Step();
    for (int i = 1; i <= 8; ++i) {
      // From x 100 to 900 the moves go to 200, 300 and so on, the eighth exactly onto `to`.
      // Without the cast, i / 8 would be 0 until the last step.
      engine::Input::InjectPointerMove(from + (to - from) * (static_cast<float>(i) / 8));
      Step();
    }
    engine::Input::InjectPointerUp(to);
    Step();
  }
  void Press(engine::KeyCode k) {
    engine::Input::InjectKeyPress(k);
    Step(3);
  }
  static Vec2 PixelOf(engine::GameObject* g) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(g->transform()))
      return rt->GetComponentInParent<engine::Canvas>()->CanvasToPixel(rt->WorldRect().center());
    return PixelOfWorld(g->transform()->position());
  }
  // Moves the focus to the named control by arrow keys, each toward it; the presses it took (-1: not
  // reached in `limit`).
  int FocusTo(const std::string& name, int limit = 12) {
    for (int n = 0; n <= limit; ++n) {
      engine::GameObject* at = engine::FocusNavigator::current();
      if (!at) return -1;
      if (at->name() == name) return n;
      Vec2 d = PixelOfUI(name) - PixelOf(at);
      using engine::KeyCode;
      // The longer distance picks the axis, and y grows downward: (300, -120) presses Right, (-50,
      // -200) presses Up.
      Press(std::abs(d.x) > std::abs(d.y) ? (d.x > 0 ? KeyCode::Right : KeyCode::Left)
                                          : (d.y > 0 ? KeyCode::Down : KeyCode::Up));
    }
    return -1;
  }
  static Vec3 SlotAt(int i) { return ParkingManager::Ins->GetPlace(i)->transform()->position(); }
  static Plane* PlaneAt(int i) { return ParkingManager::Ins->GetPlace(i)->GetPlane(); }
  void CloseDialogs() {
    // The last group is the home screen itself and stays open. The cap of 20 rounds ends the loop
    // even if a page does not close.
    for (int i = 0; i < 20 && ModMenu::Ins->TopPageGroupCount() > 1; ++i) {
      ModMenu::Ins->Back(true);
      Seconds(0.6);
    }
  }

  std::filesystem::path dir;
  engine::TestHarness harness;
  client_test::ClientHarness client;
};

}  // namespace home_test

using home_test::HomeFixture;
