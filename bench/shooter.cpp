// A crowded frame of the arcade mode: the real scene with 60 enemies on the board, 300 straight
// projectiles in flight and the widest laser on. Measures one frame's update (every component,
// routine, tween and trigger step) plus its software render at 540 × 960, on a manual clock, and
// prints the median. The board is topped up to the same crowd before each measured frame (outside
// the timing), as the player's guns and the spawner keep it in play. Then the same frame with 100 and
// with 1000 enemies, for how the frame grows with the board, and a window where the laser kills.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/alloc_counter.h"
#include "engine/animation/animator.h"
#include "engine/runtime/input_module.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/prefs_store.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "tests/support/test_harness.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_element.h"
#include "engine/registry.h"
#include "game/game_startup.h"
#include "game/shooter/bullets.h"
#include "game/shooter/enemy.h"
#include "game/shooter/score.h"
#include "game/shooter/shooter_data.h"
#include "game/shooter/weapons.h"
#include "tests/support/shooter_crowd.h"

namespace {

constexpr float kDt = bench::kShooterDt;
constexpr size_t kEnemies = bench::kCrowdEnemies;
constexpr size_t kShots = bench::kCrowdShots;
using bench::Crowd;
using bench::LiveShots;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

using game::EnemySpawn;

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(20, std::atoi(argv[1])) : 400;
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Registry registry;
  game::RegisterGame(registry);
  const engine::Options o = bench::StartArcadeEngine();
  engine::TestHarness h;
  std::string error;
  engine::Transform* layer = bench::OpenArcade(h, o, error);
  if (!layer) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  for (int i = 0; i < 240; ++i) {  // warm-up: everything started, text and scaled copies cached, lists grown
    Crowd(layer);
    h.Step(kDt);
    engine::Renderer::Get()->Draw();
  }

  std::vector<double> us, drawUs, allocs;
  us.reserve(static_cast<size_t>(frames));
  size_t minShots = kShots, minEnemies = kEnemies;
  bool laserOn = true;
  for (int i = 0; i < frames; ++i) {
    Crowd(layer);
    minShots = std::min(minShots, LiveShots(layer));
    minEnemies = std::min(minEnemies, EnemySpawn::Ins->allBoardEnemy.size());
    // One frame: the update phases and then the render phase, which draws the frame in software.
    long long before = bench::allocations.load();
    auto t0 = std::chrono::steady_clock::now();
    h.Step(kDt);
    auto t1 = std::chrono::steady_clock::now();
    allocs.push_back(static_cast<double>(bench::allocations.load() - before));
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    // The draw alone, for the breakdown.
    auto t2 = std::chrono::steady_clock::now();
    engine::Renderer::Get()->Draw();
    auto t3 = std::chrono::steady_clock::now();
    drawUs.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());
    engine::GameObject* laser = engine::GameObject::Find("Player/Laser");
    laserOn = laserOn && laser && laser->activeInHierarchy();
  }
  double frame = Median(us);

  // A frame (update and draw) with 100 and with 1000 enemies on the board, taking turns so that load
  // on the machine falls on both alike.
  auto updateWith = [&](size_t enemies, int n) {
    for (int i = 0; i < 5; ++i) {
      Crowd(layer, enemies);
      h.Step(kDt);
    }
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
      Crowd(layer, enemies);
      auto t0 = std::chrono::steady_clock::now();
      h.Step(kDt);
      auto t1 = std::chrono::steady_clock::now();
      t.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    return Median(t);
  };
  std::vector<double> e100, e1000;
  for (int round = 0; round < 3; ++round) {
    e100.push_back(updateWith(100, frames / 4));
    e1000.push_back(updateWith(1000, frames / 8));
  }
  // A window with kills: enemies that the laser kills at each of its ticks, their explosions and
  // the score changing, the board refilled between frames. The allocation figure is the most any
  // frame of either window made in its update.
  Crowd(layer, 0);
  h.Step(kDt);
  for (int i = 0; i < 240; ++i) {
    Crowd(layer, kEnemies, 12, 0);
    h.Step(kDt);
    engine::Renderer::Get()->Draw();
  }
  const size_t crowdedFrames = allocs.size();
  const int32_t scoreBefore = game::GameManager::Ins ? game::GameManager::Ins->Score : 0;
  for (int i = 0; i < 120; ++i) {
    Crowd(layer, kEnemies, 12, 0);
    long long before = bench::allocations.load();
    h.Step(kDt);
    allocs.push_back(static_cast<double>(bench::allocations.load() - before));
    engine::Renderer::Get()->Draw();
  }
  const int32_t kills = game::GameManager::Ins ? (game::GameManager::Ins->Score - scoreBefore) / 10 : 0;
  std::printf("crowd: at least %zu enemies and %zu projectiles per frame, laser %s; of a frame, the draw takes %.0f us\n",
              minEnemies, minShots, laserOn ? "on" : "OFF", Median(drawUs));
  std::printf("FIGURE shooter_frame_540_us %.0f us\n", frame);
  std::printf("kills in the window with kills: %d; most allocations in a frame: %.0f crowded, %.0f with kills\n", kills,
              *std::max_element(allocs.begin(), allocs.begin() + static_cast<std::ptrdiff_t>(crowdedFrames)),
              *std::max_element(allocs.begin() + static_cast<std::ptrdiff_t>(crowdedFrames), allocs.end()));
  std::printf("FIGURE shooter_allocs_per_frame %.0f allocations\n", *std::max_element(allocs.begin(), allocs.end()));
  std::printf("FIGURE shooter_frame_100_enemies_us %.0f us\n", Median(e100));
  std::printf("FIGURE shooter_frame_1000_enemies_us %.0f us\n", Median(e1000));
  engine::World::Get().Reset();
  engine::Renderer::Shutdown();
  engine::PlayerPrefs::Close();
  return laserOn && minEnemies == kEnemies && minShots == kShots ? 0 : 1;
}
