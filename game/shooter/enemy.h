// Enemies and their spawner. Enemies come in small random groups from the spawner at the top, drift
// down the screen, flash red when hit, explode when their life runs out (adding their score) and
// vanish without score at the wall below the play area.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics/contact_handler_2d.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "game/core/singleton.h"
#include "game/shooter/shooter_data.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BaseBullet;

// A world-space life bar: a back and a fill scaled from its left end.
class LifeBar : public engine::Component {
 public:
  engine::Ref<engine::Transform> fill;
  float fillAmount = 1;
  void SetFillAmount(float amount);
  std::string TypeName() const override { return "LifeBar"; }
};

class Enemy : public engine::Component, public engine::IContactHandler2D {
 public:
  float Life = 0;
  int32_t Score = 0;
  int32_t Speed = 5;
  engine::Prefab explosionTemplate;
  engine::Ref<LifeBar> hpSlider;
  engine::Vec3 moveDir{0, 1, 0};
  float curLife = 0;
  engine::Ref<engine::SpriteRenderer> plane;
  engine::Tween tw;
  // Content: the chance that a kill drops a pick-up.
  float dropChance = 0;

  void Init(const EnemyData& data);
  void Hit(BaseBullet* bullet);
  // Rammed by the player's plane: it blows up without score.
  void Crash();
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  std::string TypeName() const override { return "Enemy"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Explode();
};

class EnemySpawn : public Singleton<EnemySpawn> {
 public:
  float RandomRange = 10;
  float Interval = 3;
  int32_t Count = 3;
  std::vector<engine::Ref<Enemy>> allBoardEnemy;

  // The records spawning draws from: PlayClient::Ins->Enemy.EnemyDatas (none without a PlayClient).
  const std::vector<EnemyData>& datas() const;
  // A random live enemy, or null.
  Enemy* GetRandomEnemy() const;
  std::string TypeName() const override { return "EnemySpawn"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine SpawnLoop();
  void SpawnGroup();
  // Makes one enemy of `data` at `at`; false (logged once per template) when the template is missing
  // or carries no Enemy.
  bool SpawnOne(const EnemyData& data, engine::Vec3 at);
  int32_t handler_ = 0;
  std::set<std::string> broken_;
};

}  // namespace game
