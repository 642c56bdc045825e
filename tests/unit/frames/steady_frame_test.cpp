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
#include "engine/render/text_cache.h"
#include "engine/runtime/input_module.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "game/client/desktop_services.h"
#include "game/client/mod_menu.h"
#include "game/economy/currency_controller.h"
#include "game/game_startup.h"
#include "game/shooter/score.h"
#include "platform/native/desktop_plugin.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/full_field.h"
#include "tests/support/shooter_crowd.h"
#include "tests/support/test_harness.h"

namespace {

constexpr std::pair<int, int> kSizes[] = {{540, 960}, {1920, 1080}};

class SteadyFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Log::SetEcho(false);
    options_.headless = true;
    engine::InstallInput(options_);
    engine::InstallAnimation();
    engine::InstallLayout();
    engine::Tweens::Install();
    game::StartGameServices();
  }

  // The mid-game field at that size, run until every text, scaled copy and turned copy of a plane
  // has been made once (a lap and more).
  static bool Open(engine::TestHarness& harness, int w, int h, int warmFrames) {
    options_.width = w;
    options_.height = h;
    engine::Screen::SetSize(w, h);
    std::string error;
    if (!engine::Renderer::Install(options_, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    if (!bench::OpenField(harness)) return false;
    Frames(harness, warmFrames);
    return true;
  }
  static void Close() {
    engine::Time::SetTimeScale(1);
    bench::CloseField();
    engine::Renderer::Shutdown();
  }
  static void Frames(engine::TestHarness& harness, int n) {
    for (int i = 0; i < n; ++i) Frame(harness);
  }
  // One frame, updated and drawn; what it allocated.
  static long long Frame(engine::TestHarness& harness) {
    long long before = bench::allocations.load();
    harness.Step(bench::kDt);
    engine::Renderer::Get()->Draw();
    return bench::allocations.load() - before;
  }
  // The id the next object made gets: ids only grow, so two probes tell how many objects were made
  // between them (each probe is an object and its transform).
  static uint64_t NextObjectId() {
    engine::GameObject* probe = engine::GameObject::Create("Probe");
    uint64_t id = probe->InstanceId();
    engine::Destroy(probe);
    return id;
  }

  // The arcade board as the shooter benchmark runs it: its projectiles' layer, or null (with a
  // failure) when it does not build.
  static engine::Transform* OpenArcade(engine::TestHarness& harness, const engine::Options& o) {
    std::string error;
    engine::Transform* layer = bench::OpenArcade(harness, o, error);
    if (!layer) ADD_FAILURE() << error;
    return layer;
  }
  static void CloseArcade() {
    engine::World::Get().Reset();
    engine::Renderer::Shutdown();
    engine::PlayerPrefs::Close();
  }

  static inline engine::Options options_;
};

TEST_F(SteadyFrame, AHomeFrameInMidGameAllocatesNothing) {
  for (auto [w, h] : kSizes) {
    engine::TestHarness harness;
    ASSERT_TRUE(Open(harness, w, h, 900));  // 15 s: the laps' coins and bursts have met their busiest moment
    const platform::Decimal coins = game::CurrencyController::GetTotalCoin();
    const uint64_t firstId = NextObjectId();
    std::vector<long long> perFrame;
    for (int i = 0; i < 240; ++i) perFrame.push_back(Frame(harness));
    // Laps finished in the window, and none of them made an object: the reward label, its coins and
    // the coin burst are played again, not made anew.
    EXPECT_GT(game::CurrencyController::GetTotalCoin(), coins) << w << "x" << h;
    EXPECT_EQ(NextObjectId() - firstId, 2u) << w << "x" << h << ": objects were made in a steady run";
    long long quiet = std::count(perFrame.begin(), perFrame.end(), 0LL);
    std::sort(perFrame.begin(), perFrame.end());
    EXPECT_EQ(perFrame[perFrame.size() / 2], 0) << w << "x" << h << ": " << quiet << " of 240 frames allocated nothing";
    Close();
  }
}

// A rewarded video's card and two placed cards over the home screen. The field stands still (time
// scale 0) so that what is counted is the cards, which run on unscaled time; the window lies inside
// one second of the countdown, so no new line of text is rendered in it.
TEST_F(SteadyFrame, AdCardsOverTheHomeScreenAllocateNothing) {
  for (auto [w, h] : kSizes) {
    engine::TestHarness harness;
    ASSERT_TRUE(Open(harness, w, h, 60));
    platform::DesktopAds& ads = game::DesktopServices::Plugin()->ads();
    ads.ShowNative("home_native_placement", "0.1|0.55|0.8|0.2");
    ads.ShowFloat("home_floating_placement", "0.6|0.3|0.3|0.12");
    ads.ShowVideo("rewarded_video_placement", 0, 0, engine::Time::unscaledTime());
    engine::Time::SetTimeScale(0);
    Frames(harness, 10);
    const size_t rendered = engine::TextCache::RenderCount();
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Frame(harness), 0) << w << "x" << h << ", frame " << i << " of the card";
    EXPECT_EQ(engine::TextCache::RenderCount(), rendered) << "the countdown moved on inside the window";
    ads.HideNative();
    ads.HideFloat();
    ads.Tick(engine::Time::unscaledTime() + 3600, true);  // the video ends
    Close();
  }
}

// The shop open over the home screen: on a TV its fitting looks at its texts when they may have
// changed, not in every frame. The field stands still as above.
TEST_F(SteadyFrame, AnOpenDialogAllocatesNothing) {
  for (auto [w, h] : kSizes) {
    engine::TestHarness harness;
    ASSERT_TRUE(Open(harness, w, h, 60));
    game::ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/ShopDialog"});
    Frames(harness, 72);  // it opens
    engine::Time::SetTimeScale(0);
    Frames(harness, 10);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Frame(harness), 0) << w << "x" << h << ", frame " << i << " of the open shop";
    Close();
  }
}

// Every frame of the window counts, not a typical one: most frames have hits, and a hit is what
// used to allocate (a flash tween for the enemy, the first contact of a new projectile).
TEST_F(SteadyFrame, ACrowdedShooterFrameAllocatesNothing) {
  const engine::Options o = bench::StartArcadeEngine();
  engine::TestHarness harness;
  engine::Transform* layer = OpenArcade(harness, o);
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
  CloseArcade();
}

// Enemies that die: the laser kills those in its beam at each of its ticks, with their explosions,
// sounds and the score changing, and the explosions of earlier kills play on in the frames between.
// The board is refilled between the counted frames (new enemies are new objects). The score line is
// kept up to date but not drawn: a number never shown before is a new picture for the text cache.
TEST_F(SteadyFrame, AShooterFrameWithKillsAllocatesNothing) {
  const engine::Options o = bench::StartArcadeEngine();
  engine::TestHarness harness;
  engine::Transform* layer = OpenArcade(harness, o);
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
  std::string shown = " ";  // built in two steps: " " + a temporary draws a false -Wrestrict in Release
  shown += std::to_string(game::GameManager::Ins->Score);
  EXPECT_TRUE(line->text.ends_with(shown)) << line->text;
  EXPECT_TRUE(allocating.empty()) << allocating.size() << " of 120 frames allocated, the first "
                                  << (allocating.empty() ? 0 : allocating.front()) << " times";
  CloseArcade();
}

// Showing and hiding a warm tree (a dialog, a pooled effect) allocates nothing, also when a call it
// delivers changes another object's activation on the way (a nested change, with lists of its own).
class Toggles : public engine::Component {
 public:
  engine::GameObject* other = nullptr;
  int enables = 0, disables = 0;

 protected:
  void OnEnable() override {
    ++enables;
    if (other) other->SetActive(true);
  }
  void OnDisable() override {
    ++disables;
    if (other) other->SetActive(false);
  }
};

TEST(Activation, AWarmTreeTogglesWithoutAllocatingAndANestedChangeSettles) {
  engine::TestHarness harness;
  engine::GameObject* root = engine::GameObject::Create("Root");
  std::vector<Toggles*> children;
  for (int i = 0; i < 8; ++i) {
    engine::GameObject* c = engine::GameObject::Create("Child");
    c->transform()->SetParent(root->transform(), false);
    children.push_back(c->AddComponent<Toggles>());
  }
  engine::GameObject* side = engine::GameObject::Create("Side");
  Toggles* sideToggles = side->AddComponent<Toggles>();
  root->AddComponent<Toggles>()->other = side;  // the root's calls switch the side object too
  for (int i = 0; i < 3; ++i) {  // warm: the lists grow once
    root->SetActive(false);
    harness.Step(1.f / 60.f);
    root->SetActive(true);
    harness.Step(1.f / 60.f);
  }
  long long allocations = 0;
  for (int i = 0; i < 10; ++i) {
    const long long before = bench::allocations.load();
    root->SetActive(false);
    const bool sideOff = !side->activeSelf();
    harness.Step(1.f / 60.f);
    root->SetActive(true);
    harness.Step(1.f / 60.f);
    allocations += bench::allocations.load() - before;
    EXPECT_TRUE(sideOff);
    EXPECT_TRUE(side->activeInHierarchy());
  }
  EXPECT_EQ(allocations, 0);
  // Created active: one enable each, then thirteen times off and on.
  EXPECT_EQ(sideToggles->enables, 14);
  EXPECT_EQ(sideToggles->disables, 13);
  for (Toggles* t : children) {
    EXPECT_EQ(t->enables, 14);
    EXPECT_EQ(t->disables, 13);
  }
  engine::Destroy(root);
  engine::Destroy(side);
  harness.Step(1.f / 60.f);
}

}  // namespace
