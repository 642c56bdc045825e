// A full home screen in mid-game: 12 parking and runway slots, 12 planes flying laps, the merge hint
// looping, the coin bursts of finished laps. Measures the update of a frame (every component, routine,
// tween, animator and trigger step; no drawing) and the software render of a frame at 540 × 960 and
// 1080 × 1920, and the heap allocations of a steady frame. Prints medians.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/alloc_counter.h"
#include "tests/support/full_field.h"
#include "engine/app.h"
#include "engine/runtime/input_module.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/prefs_store.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/screen.h"
#include "tests/support/test_harness.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_element.h"
#include "engine/animation/animator.h"
#include "game/economy/currency_controller.h"
#include "game/economy/game_data.h"
#include "game/screens/fly_plane.h"
#include "game/screens/home_controller.h"
#include "game/screens/plane.h"
#include "game/screens/run_slot_manager.h"
#include "game/core/utils.h"
#include "engine/registry.h"
#include "game/game_startup.h"
#include "game/client/mod_menu.h"

namespace {

using bench::CloseField;
using bench::kDt;
using bench::OpenField;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double TimeEach(int n, const std::function<void()>& f) {
  std::vector<double> us;
  us.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  return Median(us);
}

// More planes in the air than a field holds, for the scaling figures: copies of the flying planes'
// laps, launched a few frames apart so that they spread along the route.
bool AddFlyingPlanes(engine::TestHarness& h, int total) {
  engine::Transform* layer = game::HomeController::Ins->flyLayer;
  std::vector<game::FlyPlane*> flying;
  for (engine::Transform* t : layer->children())
    if (auto* f = t->gameObject()->GetComponent<game::FlyPlane>(); f && f->plane) flying.push_back(f);
  if (flying.empty()) return false;
  for (int i = static_cast<int>(flying.size()); i < total; ++i) {
    game::FlyPlane* model = flying[static_cast<size_t>(i) % flying.size()];
    engine::GameObject* g = model->plane->flyPlaneTemplate.Instantiate(layer);
    auto* fly = g ? g->GetComponent<game::FlyPlane>() : nullptr;
    if (!fly) return false;
    fly->spriteRenderer->SetSprite(model->spriteRenderer->sprite);
    fly->plane = model->plane;
    g->transform()->SetPosition(model->transform()->position());
    fly->FlyARound();
    h.Step(kDt);
    h.Step(kDt);
  }
  return true;
}

// Heap allocations of a steady frame's update with the 12 planes of a full field, median over the frames.
double fieldAllocsPerFrame = -1;

// Update only: no renderer is installed, so a frame is the game's own work.
double UpdateFrame(int frames, int planes = 12) {
  engine::TestHarness h;
  engine::Screen::SetSize(1080, 1920);
  if (!OpenField(h) || !AddFlyingPlanes(h, planes)) return -1;
  double us = TimeEach(frames, [&] { h.Step(kDt); });
  if (planes == 12) {
    std::vector<double> allocs;
    allocs.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      long long before = bench::allocations.load();
      h.Step(kDt);
      allocs.push_back(static_cast<double>(bench::allocations.load() - before));
    }
    fieldAllocsPerFrame = Median(allocs);
  }
  CloseField();
  return us;
}

// Heap allocations of a steady frame (update and draw), median over the frames.
double allocsPerFrame = -1;

double RenderFrame(int w, int h, int frames) {
  engine::TestHarness harness;
  engine::Options o;
  o.headless = true;
  o.width = w;
  o.height = h;
  engine::Screen::SetSize(w, h);
  std::string error;
  if (!engine::Renderer::Install(o, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return -1;
  }
  double us = -1;
  if (OpenField(harness)) {
    for (int i = 0; i < 10; ++i) engine::Renderer::Get()->Draw();  // warm the text and scaled copies
    // Each sample moves the world a frame on, so the planes and the hint are drawn where they fly.
    std::vector<double> samples, allocs;
    samples.reserve(static_cast<size_t>(frames));  // the bench's own lists allocate nothing in the loop
    allocs.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      long long before = bench::allocations.load();
      harness.Step(kDt);
      auto t0 = std::chrono::steady_clock::now();
      engine::Renderer::Get()->Draw();
      samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
      allocs.push_back(static_cast<double>(bench::allocations.load() - before));
    }
    us = Median(samples);
    if (w == 540) allocsPerFrame = Median(allocs);
  }
  CloseField();
  engine::Renderer::Shutdown();
  return us;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(20, std::atoi(argv[1])) : 600;
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Log::SetEcho(false);
  engine::Options o;
  o.headless = true;
  engine::InstallInput(o);
  engine::InstallAnimation();
  engine::InstallLayout();
  engine::Tweens::Install();
  engine::Registry registry;
  game::RegisterGame(registry);
  game::StartGameServices();

  double update = UpdateFrame(frames);
  // 50 and 200 planes in the air, taking turns so that load on the machine falls on both alike.
  std::vector<double> u50, u200;
  for (int round = 0; round < 3; ++round) {
    u50.push_back(UpdateFrame(frames / 3, 50));
    u200.push_back(UpdateFrame(frames / 3, 200));
  }
  double r540 = RenderFrame(540, 960, frames / 2);
  double r1080 = RenderFrame(1080, 1920, frames / 4);
  std::printf("FIGURE field_update_us %.1f us\n", update);
  std::printf("FIGURE field_update_50_us %.1f us\n", Median(u50));
  std::printf("FIGURE field_update_200_us %.1f us\n", Median(u200));
  std::printf("FIGURE field_render_540_us %.0f us\n", r540);
  std::printf("FIGURE field_render_1080_us %.0f us\n", r1080);
  std::printf("FIGURE home_allocs_per_frame %.0f allocations\n", allocsPerFrame);
  std::printf("FIGURE field_allocs_per_frame %.0f allocations\n", fieldAllocsPerFrame);
  return update > 0 && Median(u50) > 0 && Median(u200) > 0 && r540 > 0 && r1080 > 0 ? 0 : 1;
}
