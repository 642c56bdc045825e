// A steady frame of the home screen in mid-game (twelve planes flying laps, the merge hint, the
// banner) and of a crowded arcade board (projectiles hitting enemies, the laser burning them) is
// updated and drawn without one heap allocation: on a TV box the allocator is too slow to sit in
// every frame. The program counts every operator new (tests/support/alloc_counter.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/world.h"
#include "engine/options.h"
#include "engine/render/renderer.h"
#include "engine/runtime/input_module.h"
#include "engine/screen.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "game/shooter/score.h"
#include "game/game_startup.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/full_field.h"
#include "tests/support/shooter_crowd.h"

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
    for (int i = 0; i < 240; ++i) {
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

// Every frame of the window counts, not a typical one: most frames have hits, and a hit is what
// used to allocate (a flash tween for the enemy, the first contact of a new projectile).
TEST(SteadyFrame, ACrowdedShooterFrameAllocatesNothing) {
  engine::Log::SetEcho(false);
  engine::PlayerPrefs::OpenInMemory();
  engine::Options o;
  o.headless = true;
  o.width = 540;
  o.height = 960;
  engine::InstallInput(o);
  engine::InstallAnimation();
  engine::InstallLayout();
  engine::Tweens::Install();
  game::StartGameServices();
  engine::Screen::SetSize(o.width, o.height);
  engine::TestHarness harness;
  std::string error;
  ASSERT_TRUE(engine::Renderer::Install(o, error)) << error;
  engine::Transform* layer = bench::OpenShooter(harness);
  ASSERT_TRUE(layer);
  // Warm-up: every text, copy and list has reached its size (the sound history among them, which
  // keeps the last 512 plays).
  for (int i = 0; i < 240; ++i) {
    bench::Crowd(layer);
    harness.Step(bench::kShooterDt);
    engine::Renderer::Get()->Draw();
  }
  // Refilling the board makes new objects: that happens between the counted frames, as spawning
  // would at its own pace.
  std::vector<int> allocating;
  int framesWithHits = 0;
  float lifeTaken = 0;
  size_t shotsSpent = 0;
  for (int i = 0; i < 120; ++i) {
    bench::Crowd(layer);
    float life = 0;
    for (auto& e : game::EnemySpawn::Ins->allBoardEnemy) life += e->curLife;
    size_t shots = bench::LiveShots(layer);
    long long before = bench::allocations.load();
    harness.Step(bench::kShooterDt);
    engine::Renderer::Get()->Draw();
    long long made = bench::allocations.load() - before;
    if (made != 0) allocating.push_back(static_cast<int>(made));
    size_t spent = shots - bench::LiveShots(layer);
    if (spent > 0) ++framesWithHits;
    shotsSpent += spent;
    for (auto& e : game::EnemySpawn::Ins->allBoardEnemy) life -= e->curLife;
    lifeTaken += life;
  }
  // The window really was busy: projectiles spent on enemies in most frames, the laser's damage on
  // top of theirs.
  EXPECT_GT(framesWithHits, 90);
  EXPECT_GT(lifeTaken, static_cast<float>(shotsSpent));
  EXPECT_TRUE(allocating.empty()) << allocating.size() << " of 120 frames allocated, the first "
                                  << (allocating.empty() ? 0 : allocating.front()) << " times";
  engine::World::Get().Reset();
  engine::Renderer::Shutdown();
  engine::PlayerPrefs::Close();
}

// Enemies that die: the laser kills those in its beam at each of its ticks, with their explosions,
// sounds and the score changing, and the explosions of earlier kills play on in the frames between.
// The board is refilled between the counted frames (new enemies are new objects). The score line is
// kept up to date but not drawn: a number never shown before is a new picture for the text cache.
TEST(SteadyFrame, AShooterFrameWithKillsAllocatesNothing) {
  engine::Log::SetEcho(false);
  engine::PlayerPrefs::OpenInMemory();
  engine::Options o;
  o.headless = true;
  o.width = 540;
  o.height = 960;
  engine::InstallInput(o);
  engine::InstallAnimation();
  engine::InstallLayout();
  engine::Tweens::Install();
  game::StartGameServices();
  engine::Screen::SetSize(o.width, o.height);
  engine::TestHarness harness;
  std::string error;
  ASSERT_TRUE(engine::Renderer::Install(o, error)) << error;
  engine::Transform* layer = bench::OpenShooter(harness);
  ASSERT_TRUE(layer);
  engine::Text* line = engine::GameObject::Find("ShooterHUD/TopBar/Score")->GetComponent<engine::Text>();
  line->SetEnabled(false);
  constexpr float kLife = 12;  // one tick of the widest laser
  auto frame = [&] {
    harness.Step(bench::kShooterDt);
    engine::Renderer::Get()->Draw();
  };
  for (int i = 0; i < 240; ++i) {
    bench::Crowd(layer, bench::kCrowdEnemies, kLife, 0);
    frame();
  }
  std::vector<int> allocating;
  int framesWithKills = 0;
  const int32_t scoreBefore = game::GameManager::Ins->Score;
  for (int i = 0; i < 120; ++i) {
    bench::Crowd(layer, bench::kCrowdEnemies, kLife, 0);
    const int32_t score = game::GameManager::Ins->Score;
    long long before = bench::allocations.load();
    frame();
    long long made = bench::allocations.load() - before;
    if (made != 0) allocating.push_back(static_cast<int>(made));
    if (game::GameManager::Ins->Score > score) ++framesWithKills;
  }
  int explosions = 0;
  for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Untagged"))
    explosions += g->name() == "Explosion";
  EXPECT_GE(framesWithKills, 9);  // a tick each fifth of a second
  EXPECT_GE(game::GameManager::Ins->Score - scoreBefore, 15 * 10);
  EXPECT_GT(explosions, 5) << "explosions of earlier kills play on";
  EXPECT_TRUE(line->text.ends_with(" " + std::to_string(game::GameManager::Ins->Score))) << line->text;
  EXPECT_TRUE(allocating.empty()) << allocating.size() << " of 120 frames allocated, the first "
                                  << (allocating.empty() ? 0 : allocating.front()) << " times";
  engine::World::Get().Reset();
  engine::Renderer::Shutdown();
  engine::PlayerPrefs::Close();
}

}  // namespace
