// A crowded arcade board for the shooter benchmark and the steady-frame test: the real scene with
// enemies on a grid over the upper part of the play area, straight projectiles spread over the lower
// part flying up, and the widest laser on.
#pragma once

#include <cstddef>
#include <cstdio>

#include <string>

#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/prefs_store.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/runtime/input_module.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_element.h"
#include "engine/world.h"
#include "game/game_startup.h"
#include "game/shooter/bullets.h"
#include "game/shooter/enemy.h"
#include "game/shooter/shooter_data.h"
#include "game/shooter/weapons.h"
#include "tests/support/test_harness.h"

namespace bench {

constexpr float kShooterDt = 1.f / 60.f;
constexpr size_t kCrowdEnemies = 60;
constexpr size_t kCrowdShots = 300;

inline size_t LiveShots(engine::Transform* layer) {
  size_t n = 0;
  for (engine::Transform* t : layer->children())
    if (!t->gameObject()->IsDestroying()) ++n;
  return n;
}

// Tops the board up to `enemies` enemies (standing still, with life enough for the whole run unless
// `life` says otherwise, and dropping nothing when they die) and the projectiles to `shots`, as the
// player's guns and the spawner keep it in play.
inline void Crowd(engine::Transform* layer, size_t enemies = kCrowdEnemies, float life = 1e9f,
                  size_t shots = kCrowdShots) {
  game::EnemySpawn* spawn = game::EnemySpawn::Ins;
  size_t have = 0;
  for (auto& e : spawn->allBoardEnemy) {
    if (!e || e->IsDestroying()) continue;
    if (have == enemies) engine::Destroy(e->gameObject());  // fewer wanted than on the board
    else ++have;
  }
  for (size_t i = have; i < enemies; ++i) {
    engine::GameObject* g = engine::Resources::Instantiate(i % 4 == 3 ? "Shooter/EnemyBomber" : "Shooter/EnemyFighter");
    auto* e = g->GetComponent<game::Enemy>();
    float x = -2.4f + 0.8f * static_cast<float>(i % 7);
    float y = 0.5f + 0.6f * static_cast<float>((i / 7) % 7);
    g->transform()->SetPosition({x, y, 0});
    g->transform()->SetRotation(180);
    spawn->allBoardEnemy.emplace_back(e);
    e->Init({life, 10, "Shooter/EnemyFighter", 0});
    e->Speed = 0;
    e->dropChance = 0;
  }
  for (size_t i = LiveShots(layer); i < shots; ++i) {
    engine::GameObject* g = engine::Resources::Instantiate("Shooter/Bullet", layer);
    g->transform()->SetPosition({-2.4f + 0.16f * static_cast<float>(i % 31), -4.8f + 0.05f * static_cast<float>(i % 97), 0});
    g->GetComponent<game::Bullet>()->Power = 1;
  }
}

// Opens the arcade scene without its own enemies and turns the widest laser on; returns the
// projectiles' layer, or null when the scene did not build.
inline engine::Transform* OpenShooter(engine::TestHarness& h) {
  engine::SceneManager::LoadScene(game::ModGame::kSceneName);
  h.Step(kShooterDt);
  game::PlayClient::Ins->Enemy.EnemyDatas.clear();  // the board is filled by Crowd
  h.Step(kShooterDt);
  auto* wc = game::WeaponController::Ins;
  engine::GameObject* layer = engine::GameObject::Find("Projectiles");
  if (!wc || !layer) {
    std::fprintf(stderr, "the arcade scene did not build\n");
    return nullptr;
  }
  wc->SwitchWeapon(game::WeaponType::Laser);
  wc->PromoteWeapon(5);
  return layer->transform();
}

// The engine as the benchmark and the frame tests run the arcade (the game's registrations made
// before): headless at 540 x 960, a fresh store in memory, the game's services started. Its options
// are for the renderer; the test harness comes after it.
inline engine::Options StartArcadeEngine() {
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
  return o;
}

// The renderer and the arcade board: the projectiles' layer, or null with `error` set.
inline engine::Transform* OpenArcade(engine::TestHarness& h, const engine::Options& o, std::string& error) {
  if (!engine::Renderer::Install(o, error)) return nullptr;
  engine::Transform* layer = OpenShooter(h);
  if (!layer) error = "the arcade scene did not build";
  return layer;
}

}  // namespace bench
