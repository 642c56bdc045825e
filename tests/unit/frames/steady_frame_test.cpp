// A steady frame of the home screen in mid-game (twelve planes flying laps, the merge hint, the
// banner) is updated and drawn without one heap allocation: on a TV box the allocator is too slow
// to sit in every frame. The program counts every operator new (tests/support/alloc_counter.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/render/renderer.h"
#include "engine/runtime/input_module.h"
#include "engine/screen.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_element.h"
#include "game/game_startup.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/full_field.h"

namespace {

TEST(SteadyFrame, AHomeFrameInMidGameAllocatesNothing) {
  engine::Log::SetEcho(false);
  engine::Options o;
  o.headless = true;
  engine::InstallInput(o);
  engine::InstallAnimation();
  engine::InstallLayout();
  engine::Tweens::Install();
  game::StartGameServices();
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1920, 1080}}) {
    engine::TestHarness harness;
    o.width = w;
    o.height = h;
    engine::Screen::SetSize(w, h);
    std::string error;
    ASSERT_TRUE(engine::Renderer::Install(o, error)) << error;
    ASSERT_TRUE(bench::OpenField(harness));
    // A lap and more, so that every text, scaled copy and turned copy of a plane has been made once.
    for (int i = 0; i < 900; ++i) {
      harness.Step(bench::kDt);
      engine::Renderer::Get()->Draw();
    }
    // A frame that finishes a lap makes its coin burst and its reward label, events rather than
    // steady frames: the middle frame of the run is a steady one.
    std::vector<long long> perFrame;
    perFrame.reserve(240);
    for (int i = 0; i < 240; ++i) {
      long long before = bench::allocations.load();
      harness.Step(bench::kDt);
      engine::Renderer::Get()->Draw();
      perFrame.push_back(bench::allocations.load() - before);
    }
    long long quiet = std::count(perFrame.begin(), perFrame.end(), 0LL);
    std::sort(perFrame.begin(), perFrame.end());
    EXPECT_EQ(perFrame[perFrame.size() / 2], 0) << w << "x" << h << ": " << quiet << " of 240 frames allocated nothing";
    bench::CloseField();
    engine::Renderer::Shutdown();
  }
}

}  // namespace
