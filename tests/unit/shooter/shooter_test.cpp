// The arcade mode's rules: steering and slow motion in the real scene, the weapon registry's
// promotion, reduction and switching, the line patterns, damage and death of enemies, the wall,
// homing without targets, the laser over two enemies, and spawning (group sizes, bad records).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/runtime/input_module.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "tests/support/test_harness.h"
#include "engine/time.h"
#include "engine/ui/focus.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "game/localization/l_string.h"
#include "game/localization/localization.h"
#include "game/localization/localized_dict.h"
#include "game/shooter/bullets.h"
#include "game/shooter/effect_pool.h"
#include "game/shooter/enemy.h"
#include "game/shooter/pickup.h"
#include "game/shooter/player.h"
#include "game/shooter/score.h"
#include "game/shooter/shooter_data.h"
#include "game/shooter/shooter_events.h"
#include "game/shooter/shooter_screen.h"
#include "game/shooter/weapons.h"

namespace {

using namespace game;
using engine::Vec2;
using engine::Vec3;

// Each test starts from in-memory preferences, a fixed screen size and a fixed random seed, then
// builds either the real scene with OpenScene or a bare board with OpenBoard. Time moves only
// through the harness, so the distances and delays expected below can be worked out from the frame
// count.
class Shooter : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::OpenInMemory();
    engine::Screen::SetSize(1080, 1920);
    engine::Options o;
    o.headless = true;
    engine::InstallInput(o);
    engine::InstallAnimation();
    engine::InstallLayout();
    engine::Tweens::Install();
    engine::Input::Reset();
    // The seed is set again for each test, so spawning draws the same numbers whichever tests ran
    // before.
    ShooterRandom::Seed(7);
  }
  // These are process-wide and would leak into the next test. A test that ends with the finger
  // lifted leaves the time scale at 0.01, and everything after it would run a hundred times
  // slower.
  void TearDown() override {
    engine::World::Get().Reset();
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
    engine::PlayerPrefs::Close();
  }
  // One frame is a sixtieth of a second; per-frame figures such as 14 / 60 units rely on it.
  void Step(int frames = 1) { h.Step(1.f / 60.f, frames); }
  void Seconds(double s) { h.StepSeconds(s); }

  // The real scene "Game", built and started, with no enemies unless `withEnemies`.
  void OpenScene(bool withEnemies) {
    engine::SceneManager::LoadScene(ModGame::kSceneName);
    Step();
    ASSERT_TRUE(PlayClient::Ins && ThePlayer());
    // PlayClient::Ins is used only after the first step has brought the scene up. Emptying its
    // records here, before the second step, leaves the spawner nothing to create.
    if (!withEnemies) PlayClient::Ins->Enemy.EnemyDatas.clear();
    Step();
  }

  // A board of our own: the spawner (without records, it spawns nothing) and the score keeper.
  void OpenBoard() {
    engine::BuildScope scope;
    engine::GameObject* g = engine::GameObject::Create("Board");
    g->AddComponent<PlayClient>();
    g->AddComponent<GameManager>();
    g->AddComponent<EnemySpawn>();
  }
  // Needs EnemySpawn::Ins, so OpenBoard or OpenScene must come first. The half turn points the
  // enemy down the screen, the way it travels when it has a speed.
  static Enemy* MakeEnemy(Vec3 at, float life, int32_t score) {
    engine::GameObject* g = engine::Resources::Instantiate("Shooter/EnemyDart");
    g->transform()->SetPosition(at);
    g->transform()->SetRotation(180);
    auto* e = g->GetComponent<Enemy>();
    e->Init({life, score, "Shooter/EnemyDart", 0});
    // The spawner did not make this enemy, so it is listed by hand; the tests later check that
    // death or the wall takes it off this list again.
    EnemySpawn::Ins->allBoardEnemy.emplace_back(e);
    return e;
  }
  // A bare shot that carries only its power. It is handed straight to Enemy::Hit, so no flight or
  // collision is needed to land a hit.
  static BaseBullet* MakeShot(float power) {
    engine::GameObject* g = engine::GameObject::Create("Shot");
    auto* b = g->AddComponent<Bullet>();
    b->Power = power;
    return b;
  }
  // Counts root objects only, by exact name and over all scenes. Objects already on their way out
  // are skipped, so the result does not depend on when in the frame they are removed.
  static int Count(const std::string& name) {
    int n = 0;
    for (engine::Scene* s : engine::World::Get().Scenes())
      for (engine::GameObject* r : s->roots())
        if (r->name() == name && !r->IsDestroying()) ++n;
    return n;
  }
  // World points come out with y measured from the bottom, while injected pointers measure it from
  // the top, so y is flipped: on a screen 1920 high, a point 480 above the bottom becomes pixel
  // row 1440.
  static Vec2 PixelOfWorld(Vec3 w) {
    Vec3 s = engine::Camera::main()->WorldToScreenPoint(w);
    return {s.x, static_cast<float>(engine::Screen::height()) - s.y};
  }

  // Looked up afresh on each call and null once the plane is gone, which the long spawning test
  // uses to stop early.
  static Player* ThePlayer() {
    engine::GameObject* g = engine::GameObject::Find("Player");
    return g ? g->GetComponent<Player>() : nullptr;
  }

  engine::TestHarness h;
};


TEST_F(Shooter, SteeringStopsAtTheEdgesOfThePlayArea) {
  OpenScene(false);
  struct Case { Vec2 pixel; Vec3 edge; };
  const int w = engine::Screen::width(), hgt = engine::Screen::height();
  // Opposite corners of the screen: the top left pixel lies beyond the left and upper limits, the
  // bottom right one beyond the right and lower limits. The play area is not symmetric in y,
  // reaching from -5 to 4.5.
  for (const Case& c : std::vector<Case>{{{0, 0}, {-2.5f, 4.5f, 0}},
                                         {{static_cast<float>(w - 1), static_cast<float>(hgt - 1)}, {2.5f, -5, 0}}}) {
    engine::Input::InjectPointerDown(c.pixel);
    Seconds(1.5);
    Vec3 p = ThePlayer()->transform()->position();
    EXPECT_NEAR(p.x, c.edge.x, 1e-4f);
    EXPECT_NEAR(p.y, c.edge.y, 1e-4f);
    EXPECT_EQ(p.z, 0);
    // Lifting the finger slows time to a hundredth; the next case's press brings it back to full
    // speed, so its 1.5 seconds are enough for the plane to cross the area.
    engine::Input::InjectPointerUp(c.pixel);
    Step();
  }
  // The clamp also flattens z to 0, and a target already inside the area comes back unchanged.
  EXPECT_EQ(Player::ClampTarget({-40, 30, 5}), Vec3(-2.5f, 4.5f, 0));
  EXPECT_EQ(Player::ClampTarget({1, -2, 0}), Vec3(1, -2, 0));
}

TEST_F(Shooter, ReleasingTheFingerSlowsEverythingAtOnce) {
  OpenScene(false);
  EXPECT_EQ(engine::Time::timeScale(), 1);  // before the first touch
  Vec2 at = PixelOfWorld({0, -3, 0});
  engine::Input::InjectPointerDown(at);
  Seconds(0.5);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(ShooterScreen::Ins->IsSlowCueShown());
  // Half a second with the finger down has let the plane fire, so there is a shot in flight to use
  // as a speedometer.
  engine::GameObject* shot = engine::GameObject::Find("Bullet");
  ASSERT_NE(shot, nullptr);
  float y0 = shot->transform()->position().y;
  Step();
  float fast = shot->transform()->position().y - y0;
  // Shots fly 14 units a second, about 0.233 units in one frame at normal speed.
  EXPECT_NEAR(fast, 14.f / 60.f, 1e-3f);

  engine::Input::InjectPointerUp(at);
  Step();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
  EXPECT_TRUE(ShooterScreen::Ins->IsSlowCueShown());
  // The position is read again only after the frame that took in the release, so the next
  // difference covers one wholly slow frame: about 0.0023 units instead of 0.233.
  y0 = shot->transform()->position().y;
  Step();
  EXPECT_NEAR(shot->transform()->position().y - y0, fast * 0.01f, 1e-4f);

  engine::Input::InjectPointerDown(at);
  Step();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(ShooterScreen::Ins->IsSlowCueShown());
}

TEST_F(Shooter, KeysSteerAndAHeldButtonIsTheFinger) {
  OpenScene(false);
  EXPECT_FALSE(engine::FocusNavigator::enabled()) << "the arrows belong to the plane";
  Vec3 start = ThePlayer()->transform()->position();
  // Space stands in for the finger on the glass, so time keeps running at full speed while the
  // arrow key steers.
  engine::Input::InjectKey(engine::KeyCode::Space, true);
  engine::Input::InjectKey(engine::KeyCode::Right, true);
  Seconds(0.1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  Vec3 moved = ThePlayer()->transform()->position();
  // A tenth of a second at that speed is about one unit; asking for more than half leaves room for
  // the frame in which the key is first seen.
  EXPECT_GT(moved.x, start.x + 0.5f) << "ten units a second to the right";
  EXPECT_NEAR(moved.y, start.y, 1e-4f);
  // Another second would carry the plane some ten units, far past the limit, so only the clamp can
  // leave it at 2.5.
  Seconds(1.0);
  EXPECT_NEAR(ThePlayer()->transform()->position().x, 2.5f, 1e-4f) << "held at the edge";
  engine::Input::InjectKey(engine::KeyCode::Space, false);
  Step();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f) << "letting go of the button is lifting the finger";
  EXPECT_TRUE(ShooterScreen::Ins->IsSlowCueShown());
  engine::Input::InjectKey(engine::KeyCode::Right, false);
  engine::Input::InjectKey(engine::KeyCode::Space, true);
  Step();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  engine::Input::InjectKey(engine::KeyCode::Space, false);
  // Losing the plane ends the game, and the arrow keys then go back to moving the focus.
  engine::Destroy(ThePlayer()->gameObject());
  Step();
  EXPECT_TRUE(engine::FocusNavigator::enabled()) << "the game-over buttons take the focus again";
}

TEST_F(Shooter, PickUpsPromoteReduceAndSwitchTheWeapon) {
  OpenScene(false);
  WeaponController* wc = WeaponController::Ins;
  struct Case { Pickup::Kind kind; WeaponType type; int32_t level; };
  // From single shot (line 1): up three times to the six-way guns, one down, then the other kinds at
  // the level reached, and back to the line guns.
  for (const Case& c : std::vector<Case>{{Pickup::Kind::Power, WeaponType::Line, 2},
                                         {Pickup::Kind::Power, WeaponType::Line, 3},
                                         {Pickup::Kind::Power, WeaponType::Line, 4},
                                         {Pickup::Kind::Power, WeaponType::Line, 4},
                                         {Pickup::Kind::Jam, WeaponType::Line, 3},
                                         {Pickup::Kind::Laser, WeaponType::Laser, 3},
                                         {Pickup::Kind::Trace, WeaponType::Trace, 3},
                                         {Pickup::Kind::Jam, WeaponType::Trace, 2},
                                         {Pickup::Kind::Spread, WeaponType::Line, 2}}) {
    // The pickup is dropped on the plane itself, so it is collected within a few frames. The Ref
    // turns empty when the pickup is destroyed, which is how the check below sees that it was used
    // up.
    engine::Ref<Pickup> p(Pickup::Drop(ThePlayer()->transform()->position(), c.kind));
    Step(3);
    EXPECT_FALSE(p);
    EXPECT_EQ(wc->usingWeapon->weaponType, c.type);
    EXPECT_EQ(wc->usingWeapon->Level, c.level);
  }
  // Level 2 of the line guns is reached from the trace weapon, so this shows that the switch
  // picked the matching gun and not just a matching number.
  EXPECT_STREQ(wc->usingWeapon->TypeName().c_str(), "FireTwoLine");
}

// A registry of our own: line weapons of levels 1 to 3 and laser weapons of the given levels.
class Registry : public Shooter {
 protected:
  // Builds the plane and returns with the registry already filled: the tests read allWeaponDir
  // without stepping a frame. The list is assigned after the controller is added, so the
  // controller must not read it before the build scope closes.
  WeaponController* Make(std::vector<int32_t> laserLevels) {
    engine::BuildScope scope;
    engine::GameObject* g = engine::GameObject::Create("Plane");
    engine::GameObject* beam = engine::GameObject::Create("Laser", g->transform());
    laser = engine::Ref(beam->AddComponent<Laser>());
    WeaponList line{WeaponType::Line, {}}, lasers{WeaponType::Laser, {}}, spare{WeaponType::Line, {}};
    for (int32_t level : {1, 2, 3}) {
      // The same class serves all three levels, because promotion and reduction go by the Level
      // field and not by the kind of gun.
      auto* w = g->AddComponent<FireSingleLine>();
      w->Level = level;
      line.thisTypeWeapons.emplace_back(w);
    }
    for (int32_t level : laserLevels) {
      auto* w = g->AddComponent<FireSingleLaser>();
      w->weaponType = WeaponType::Laser;
      w->Level = level;
      // All laser weapons share one beam, so a weapon being replaced and the one taking over act
      // on the same object.
      w->laser = laser;
      lasers.thisTypeWeapons.emplace_back(w);
    }
    spare.thisTypeWeapons.emplace_back(g->AddComponent<FireSixLine>());  // a second Line list: ignored
    auto* wc = g->AddComponent<WeaponController>();
    wc->allWeaponList = {line, lasers, spare};
    return wc;
  }
  // Filled anew by each Make call, since resetting the world between cases destroys the earlier
  // beam.
  engine::Ref<Laser> laser;
};

TEST_F(Registry, PromotionAndReductionFallBackToTheEndsOfTheList) {
  WeaponController* wc = Make({1, 2});
  ASSERT_EQ(wc->allWeaponDir[WeaponType::Line].size(), 3u);  // the first list of a type wins
  EXPECT_EQ(wc->usingWeapon->Level, 1);
  struct Case { bool promote; int32_t n; int32_t level; };
  // Each case goes on from the level the one before it left. From 1, up one gives 2; up five asks
  // for 7, which does not exist, and gives the top level 3; down five gives the lowest, 1; up two
  // gives 3; down one gives 2.
  for (const Case& c : std::vector<Case>{{true, 1, 2}, {true, 5, 3}, {false, 5, 1}, {true, 2, 3}, {false, 1, 2}}) {
    if (c.promote) wc->PromoteWeapon(c.n);
    else wc->ReduceWeapon(c.n);
    EXPECT_EQ(wc->usingWeapon->Level, c.level) << (c.promote ? "promote " : "reduce ") << c.n;
    EXPECT_EQ(wc->usingWeapon->weaponType, WeaponType::Line);
    EXPECT_EQ(wc->lastWeapon.get(), wc->usingWeapon.get());
  }
}

TEST_F(Registry, SwitchingToTheLaserKeepsTheLevelWhenItCan) {
  // The switch is made from line level 2. With lasers 1 and 2 that level exists and is kept; with
  // 3 and 1 it does not, and the result is 3, the entry listed first and also the highest.
  for (auto [levels, expected] : std::vector<std::pair<std::vector<int32_t>, int32_t>>{{{1, 2}, 2}, {{3, 1}, 3}}) {
    // Clears the previous case's plane, so that only one controller exists at a time.
    engine::World::Get().Reset();
    WeaponController* wc = Make(levels);
    wc->PromoteWeapon(1);  // line level 2
    wc->SwitchWeapon(WeaponType::Laser);
    EXPECT_EQ(wc->usingWeapon->weaponType, WeaponType::Laser);
    EXPECT_EQ(wc->usingWeapon->Level, expected);
    // Shooting is what turns the beam on, so each check that a switch turned it off needs a shot
    // before it.
    wc->usingWeapon->Shoot();
    EXPECT_TRUE(laser->gameObject()->activeSelf());
    wc->SwitchWeapon(WeaponType::Laser);  // replaced by itself: off until the next shot
    EXPECT_FALSE(laser->gameObject()->activeSelf());
    wc->usingWeapon->Shoot();
    wc->SwitchWeapon(WeaponType::Line);
    EXPECT_FALSE(laser->gameObject()->activeSelf());
    EXPECT_EQ(wc->usingWeapon->weaponType, WeaponType::Line);
  }
}

TEST_F(Shooter, TheThreeLinePatternsMiddleShotFliesStraight) {
  engine::GameObject* mount;
  {
    engine::BuildScope scope;
    mount = engine::GameObject::Create("Mount");
    mount->transform()->SetPosition({0.6f, -2, 0});
    auto* w = mount->AddComponent<FireThreeLine>();
    w->baseBullet = {"Shooter/Bullet"};
    w->Power = 7;
  }
  // Fired by hand exactly once, after the scope has closed and the weapon is complete, so three
  // bullets are expected.
  mount->GetComponent<FireThreeLine>()->Shoot();
  // Even 50 such steps leave only about half a percent of the 0.9 units, some 0.005, well within
  // the 0.02 allowed for the outer shots.
  Seconds(1.5);  // the sideways glide closes 10 % of the gap per step
  std::vector<float> xs;
  for (engine::GameObject* g : engine::World::Get().activeScene()->roots())
    if (auto* b = g->GetComponent<Bullet>()) {
      xs.push_back(b->transform()->position().x);
      EXPECT_EQ(b->Power, 7);
    }
  // The order of the root objects says nothing about their place on screen, so the positions are
  // sorted to make index 1 the middle shot. That one is held to a tighter comparison because it
  // should not drift at all.
  std::sort(xs.begin(), xs.end());
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0], 0.6f - 0.9f, 0.02f);
  EXPECT_FLOAT_EQ(xs[1], 0.6f);
  EXPECT_NEAR(xs[2], 0.6f + 0.9f, 0.02f);
}

TEST_F(Shooter, TwoHitsKillOnceWithOneExplosionAndTheScoreOnce) {
  // The score label takes its wording from the localized texts, so they are loaded before the
  // label is built and unloaded at the end to keep them from other tests.
  game::Localization::Init(LanguageEnum::en);
  game::LString::Load_UIPrefabText();
  OpenBoard();
  engine::Text* shown = nullptr;
  {
    engine::BuildScope scope;
    engine::GameObject* g = engine::CreateUIObject("TopScore");
    shown = g->AddComponent<engine::Text>();
    g->AddComponent<UITopScore>()->scoreText = engine::Ref(shown);
  }
  Step();
  Enemy* e = MakeEnemy({0, 2, 0}, 15, 30);
  std::vector<int32_t> scores;
  engine::Connection heard = EventManager::playScoreChanged.Connect([&](int32_t s) { scores.push_back(s); });
  // The Ref shows whether the enemy still exists; the plain pointer may be read only while it
  // does, hence the ASSERT before its life is looked at.
  engine::Ref<Enemy> ref(e);
  e->Hit(MakeShot(10));
  Step();
  ASSERT_TRUE(ref);
  EXPECT_FLOAT_EQ(e->curLife, 5);
  // The bar shows the share of life left: 15 less one hit of 10 is 5, a third of the full bar.
  EXPECT_FLOAT_EQ(e->hpSlider->fillAmount, 5.f / 15.f);
  EXPECT_EQ(Count("Explosion"), 0);
  e->Hit(MakeShot(10));
  e->Hit(MakeShot(10));  // a third shot in the same frame finds it already going
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Count("Explosion"), 1);
  EXPECT_EQ(GameManager::Ins->Score, 30);
  // The listener hears one change carrying 30, so neither the killing shot nor the one after it
  // scores twice.
  EXPECT_EQ(scores, std::vector<int32_t>{30});
  EXPECT_EQ(shown->text, "Score: 30");  // spaced as "Best: 0" is
  game::LocalizedDict::Ins().UnLoad();
  game::Localization::ResetForTests();
  EXPECT_TRUE(EnemySpawn::Ins->allBoardEnemy.empty());
}

// A played explosion waits for the next kill and plays from the start again, frame by frame as the
// new one did: the same object, back under its own name.
TEST_F(Shooter, AnExplosionThatHasPlayedIsTakenAgainByTheNextKill) {
  OpenBoard();
  Step();
  // Finds an explosion by where it went off. The two kills are at different x, so a reused object
  // is recognised at its new place, and one still waiting at the old place is not mistaken for it.
  auto explosionAt = [](float x) -> engine::GameObject* {
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Untagged"))
      if (g->name() == "Explosion" && std::fabs(g->transform()->position().x - x) < 1e-4f) return g;
    return nullptr;
  };
  // What is compared frame by frame: the fireball's size and opacity and the spark's sideways
  // travel, enough to show an animation that did not restart or kept old values.
  struct Look {
    float fireballScale, fireballAlpha, sparkX;
  };
  auto lookOf = [](engine::GameObject* g) {
    engine::Transform* fireball = g->transform()->Find("Fireball");
    return Look{fireball->localScale().x, fireball->gameObject()->GetComponent<engine::SpriteRenderer>()->color.a,
                g->transform()->Find("Spark")->localPosition().x};
  };
  // A life of 5 against a power of 10, so one hit kills and sets off the explosion.
  MakeEnemy({-1, 1, 0}, 5, 10)->Hit(MakeShot(10));
  std::vector<Look> fresh;
  for (int i = 0; i < 30; ++i) {
    Step();
    fresh.push_back(lookOf(explosionAt(-1)));
  }
  engine::GameObject* first = explosionAt(-1);
  // With the 30 frames sampled above this makes one second, by which time the explosion has
  // finished and is back in the pool.
  Seconds(0.5);
  EXPECT_EQ(effect_pool::Waiting("Shooter/Explosion"), 1u);
  EXPECT_EQ(Count("Explosion"), 0) << "a played one is out of sight and out of the count";
  // A waiting explosion is hidden by switching its renderer off, so taking it again has to switch
  // it back on; that is checked after the second run.
  EXPECT_FALSE(first->transform()->Find("Fireball")->gameObject()->GetComponent<engine::SpriteRenderer>()->enabled());

  MakeEnemy({1.5f, 2, 0}, 5, 10)->Hit(MakeShot(10));
  // Checked before any frame has passed: the hit itself takes the waiting explosion out of the
  // pool.
  EXPECT_EQ(effect_pool::Waiting("Shooter/Explosion"), 0u);
  for (int i = 0; i < 30; ++i) {
    Step();
    // The same pointer means the object was reused and not built again. Sampling starts one step
    // after the kill, as in the first run, so equal indices compare equal moments.
    ASSERT_EQ(explosionAt(1.5f), first);
    Look again = lookOf(first);
    EXPECT_FLOAT_EQ(again.fireballScale, fresh[static_cast<size_t>(i)].fireballScale) << "frame " << i;
    EXPECT_FLOAT_EQ(again.fireballAlpha, fresh[static_cast<size_t>(i)].fireballAlpha) << "frame " << i;
    EXPECT_FLOAT_EQ(again.sparkX, fresh[static_cast<size_t>(i)].sparkX) << "frame " << i;
  }
  EXPECT_TRUE(first->transform()->Find("Fireball")->gameObject()->GetComponent<engine::SpriteRenderer>()->enabled());
  // It swells from a third of its size through a fixed set of sizes, a twentieth apart.
  EXPECT_LT(fresh[0].fireballScale, 0.45f);
  EXPECT_FLOAT_EQ(fresh[0].fireballAlpha, 1);
  EXPECT_GT(fresh[29].fireballScale, 1.1f);
  // Sizes a twentieth apart become whole numbers when multiplied by 20: 0.35 gives 7, while 0.37
  // would give 7.4 and fail.
  for (const Look& l : fresh) EXPECT_NEAR(l.fireballScale * 20, std::round(l.fireballScale * 20), 1e-3f);
  Seconds(0.5);
  EXPECT_EQ(Count("Explosion"), 0);
  EXPECT_EQ(GameManager::Ins->Score, 20);
}

TEST_F(Shooter, AnEnemyAtTheWallLeavesWithoutScore) {
  OpenBoard();
  {
    engine::BuildScope scope;
    engine::GameObject* wall = engine::GameObject::Create("EnemyWall");
    wall->SetTag("EnemyWall");
    wall->transform()->SetPosition({0, -6, 0});
    // One unit high and centred at y = -6, so its top edge is at -5.5. An enemy starting at -4
    // with a speed of 5 gets its centre there in 0.3 seconds, well inside the second allowed.
    wall->AddComponent<engine::BoxCollider2D>()->size = {20, 1};
  }
  Step();
  engine::Ref<Enemy> e(MakeEnemy({0.5f, -4, 0}, 20, 10));
  e->Speed = 5;
  Seconds(1.0);
  EXPECT_FALSE(e);
  EXPECT_EQ(GameManager::Ins->Score, 0);
  EXPECT_EQ(Count("Explosion"), 0);
  EXPECT_TRUE(EnemySpawn::Ins->allBoardEnemy.empty());
}

TEST_F(Shooter, AHomingShotWithoutEnemiesKeepsLookingThenHomesIn) {
  OpenBoard();
  Step();
  // Returns a Ref because the shot destroys itself, and the tests need to ask afterwards whether
  // it is still there.
  auto shoot = [] {
    engine::GameObject* g = engine::Resources::Instantiate("Shooter/TraceBullet");
    g->transform()->SetPosition({0, -3, 0});
    return engine::Ref<TraceBullet>(g->GetComponent<TraceBullet>());
  };
  engine::Ref<TraceBullet> lonely = shoot();
  Seconds(1.0);
  ASSERT_TRUE(lonely);
  EXPECT_FALSE(lonely->target);
  EXPECT_GE(lonely->searches, 29);  // every 0.02 s, at most once a frame
  Seconds(1.05);
  EXPECT_FALSE(lonely);  // gone after 2 s

  engine::Ref<TraceBullet> hunter = shoot();
  hunter->Power = 10;
  // The shot flies a few frames with nothing to aim at, so the enemy that appears next has to be
  // found by a later search and not at launch.
  Step(3);
  Enemy* e = MakeEnemy({2, 1, 0}, 1000, 5);
  // A still enemy keeps the expected angle simple, and its life of 1000 lets it outlast the hit so
  // the damage can be read.
  e->Speed = 0;
  Step(4);
  ASSERT_TRUE(hunter);
  EXPECT_EQ(hunter->target.get(), e);
  Vec3 p = hunter->transform()->position();
  // atan2 measures from the positive x axis, while an unturned shot points up, hence the 90
  // degrees taken off. From (0, -3) to (2, 1) that is 63.4 - 90 = -26.6 degrees. DeltaAngle then
  // compares across the full-turn wrap.
  float toward = std::atan2(1 - p.y, 2 - p.x) * 180.f / 3.14159265f - 90;
  EXPECT_NEAR(engine::DeltaAngle(hunter->transform()->rotation(), toward), 0, 1.0f);
  Seconds(0.6);
  EXPECT_FALSE(hunter);  // it reached the enemy and hit it
  EXPECT_LT(e->curLife, 1000);
}

TEST_F(Shooter, TheLaserHurtsEveryEnemyInsideEachFifthOfASecond) {
  OpenBoard();
  Laser* laser;
  {
    engine::BuildScope scope;
    engine::GameObject* g = engine::GameObject::Create("Laser");
    g->transform()->SetPosition({0, -2, 0});
    laser = g->AddComponent<Laser>();
    laser->area = engine::Ref(g->AddComponent<engine::BoxCollider2D>());
    laser->area->isTrigger = true;
    laser->SetWidth(1);
    laser->Power = 4;
  }
  Step();
  Enemy* a = MakeEnemy({0, 1, 0}, 100, 1);
  Enemy* b = MakeEnemy({0.2f, 3, 0}, 100, 1);
  // Standing still, both enemies stay within the one-unit-wide beam until they are moved out by
  // hand.
  a->Speed = b->Speed = 0;
  engine::LogCapture log;
  // Fixed steps of 0.02 s exactly, so the damage ticks fall where expected.
  h.Step(0.02f, 1);
  EXPECT_EQ(laser->attackEnemys.size(), 2u);
  EXPECT_TRUE(log.Contains("EnemyDartEnter"));
  h.Step(0.02f, 12);  // 0.26 s inside: one tick
  EXPECT_FLOAT_EQ(a->curLife, 96);
  EXPECT_FLOAT_EQ(b->curLife, 96);
  h.Step(0.02f, 10);  // 0.46 s: two
  EXPECT_FLOAT_EQ(a->curLife, 92);
  EXPECT_FLOAT_EQ(b->curLife, 92);
  // This makes 0.56 seconds inside; the third tick would fall at 0.6, so the enemies are moved out
  // before it and the life expected at the end is still 100 - 2 × 4 = 92.
  h.Step(0.02f, 5);
  a->transform()->SetPosition({3, 1, 0});
  b->transform()->SetPosition({-3, 3, 0});
  h.Step(0.02f, 1);
  EXPECT_TRUE(laser->attackEnemys.empty());
  // With the last enemy gone the attack state and its timer are cleared, so no part of a tick is
  // carried over.
  EXPECT_FALSE(laser->needAttack);
  EXPECT_EQ(laser->timer, 0);
  EXPECT_TRUE(log.Contains("EnemyDartExit"));
  // Another 0.6 seconds would hold three ticks if either enemy were still being hurt.
  h.Step(0.02f, 30);
  EXPECT_FLOAT_EQ(a->curLife, 92);
  EXPECT_FLOAT_EQ(b->curLife, 92);
}

TEST_F(Shooter, WithCountThreeAGroupHasOneOrTwoEnemies) {
  OpenScene(true);
  EnemySpawn* spawn = EnemySpawn::Ins;
  spawn->Count = 3;
  ShooterScreen::Ins->SetEnabled(false);  // keep the pace fixed
  std::set<size_t> sizes;
  // Group sizes are read from how much the board's list grows within a single frame, so the
  // enemies already present are counted first.
  size_t before = spawn->allBoardEnemy.size();
  for (int frame = 0; frame < 60 * 90; ++frame) {
    Step();
    size_t now = spawn->allBoardEnemy.size();
    if (now > before) sizes.insert(now - before);
    before = now;
    if (!ThePlayer()) break;
  }
  // Both sizes must have turned up and no other, so Count acts as an upper bound that is never
  // reached.
  EXPECT_EQ(sizes, (std::set<size_t>{1, 2}));
}

TEST_F(Shooter, AnEmptyOrBrokenEnemyListLeavesTheSkyEmpty) {
  struct Case { std::vector<EnemyData> datas; size_t errors; };
  // An empty list is reported once. In the second case one prefab does not exist and the other
  // exists but is a bullet, not an enemy; each is reported once over the whole 20 seconds, not at
  // every attempt to spawn.
  for (const Case& c : std::vector<Case>{{{}, 1},
                                         {{{10, 5, "Shooter/NoSuchEnemy", 0}, {10, 5, "Shooter/Bullet", 0}}, 2}}) {
    engine::World::Get().Reset();
    engine::LogCapture log;
    engine::SceneManager::LoadScene(ModGame::kSceneName);
    Step();
    PlayClient::Ins->Enemy.EnemyDatas = c.datas;
    Seconds(20);
    size_t errors = 0;
    for (const auto& line : log.Lines())
      if (line.level == engine::LogLevel::Error && line.text.find("EnemySpawn") != std::string::npos) ++errors;
    EXPECT_EQ(errors, c.errors);
    EXPECT_TRUE(EnemySpawn::Ins->allBoardEnemy.empty());
    EXPECT_EQ(engine::GameObject::FindWithTag("Enemy"), nullptr);
    EXPECT_NE(ThePlayer(), nullptr);
  }
}

}  // namespace
