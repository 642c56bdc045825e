/*
 * Spawns enemies in timed groups, moves them, and settles how each one ends. SpawnLoop waits, then
 * SpawnGroup picks random records and SpawnOne builds each enemy, lists it in allBoardEnemy and
 * passes it its record. An enemy leaves by losing its life in Hit, by Crash, or by touching the
 * wall, and OnDestroy then raises EnemyDestroyed. The spawner answers that event by dropping the
 * enemy from the list that GetRandomEnemy picks from.
 */
#include "game/shooter/enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "game/shooter/bullets.h"
#include "game/shooter/effect_pool.h"
#include "game/shooter/pickup.h"
#include "game/shooter/score.h"
#include "game/shooter/shooter_events.h"
#include "game/shooter/shooter_screen.h"
#include "game/shooter/shooter_sound.h"

namespace game {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}  // namespace

void LifeBar::SetFillAmount(float amount) {
  // Clamping matters because a killing hit can pass a negative share; the fill then shrinks to
  // zero width instead of mirroring.
  fillAmount = engine::Clamp01(amount);
  if (!fill) return;
  engine::Vec3 s = fill->localScale();
  fill->SetLocalScale({fillAmount, s.y, s.z});
}

// ---------------------------------------------------------------- enemy

void Enemy::Awake() {
  plane = engine::Ref(GetComponent<engine::SpriteRenderer>());
}

void Enemy::Init(const EnemyData& data) {
  Life = curLife = data.Life;
  Score = data.Score;
  // The direction is in the enemy's own axes: up with a slight sideways drift. SpawnOne turns the
  // enemy by 180 degrees, which makes it fly down.
  moveDir = {ShooterRandom::Range(-0.2f, 0.2f), 1, 0};
  if (hpSlider) hpSlider->SetFillAmount(1);
}

void Enemy::Update() {
  engine::Transform* t = transform();
  float a = t->rotation() * kDegToRad;
  float c = std::cos(a), s = std::sin(a);
  float step = static_cast<float>(Speed) * engine::Time::deltaTime();
  // Rotates moveDir by the enemy's angle. At 180 degrees the cosine is -1 and the sine about 0, so
  // (0.1, 1) with a step of 0.1 moves it by about (-0.01, -0.1).
  engine::Vec3 d{(moveDir.x * c - moveDir.y * s) * step, (moveDir.x * s + moveDir.y * c) * step, 0};
  t->SetPosition(t->position() + d);
}

void Enemy::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other && other->gameObject()->CompareTag("EnemyWall")) engine::Destroy(gameObject());
}

void Enemy::Hit(BaseBullet* bullet) {
  // An enemy already on its way out ignores further hits, so two bullets landing together cannot
  // explode it or roll for a drop twice.
  if (IsDestroying() || gameObject()->IsDestroying()) return;
  curLife -= bullet ? bullet->Power : 0;
  if (curLife <= 0) {
    Explode();
    if (dropChance > 0 && ShooterRandom::Chance(dropChance)) Pickup::Drop(transform()->position());
  } else {
    ShooterSound::Play("Hit", 0.35f);
  }
  // Code from here on also runs after a killing hit, so it relies on Destroy leaving this object
  // usable until the call returns. With Life 40 and curLife 30 the bar shows 0.75; a Life of 0
  // skips the division.
  if (hpSlider) hpSlider->SetFillAmount(Life > 0 ? curLife / Life : 0);
  // The previous flash is stopped first, so that two colour tweens do not compete for the same
  // sprite.
  if (tw) tw.Kill();
  if (engine::SpriteRenderer* sprite = plane.get()) {
    // The flash is the sprite's own tween: it never calls back once the sprite is gone, so the
    // callback holds a plain pointer, small enough to need no memory of its own.
    tw = engine::DOColor(sprite, {1, 0, 0, 1}, 0.05f).OnComplete([sprite] { sprite->color = engine::Color::White(); });
  }
}

void Enemy::Crash() {
  if (gameObject()->IsDestroying()) return;
  Explode();
}

void Enemy::Explode() {
  engine::Destroy(gameObject());
  if (explosionTemplate) {
    engine::GameObject* fx = effect_pool::Take(explosionTemplate);
    if (fx) {
      engine::Vec3 p = transform()->position();
      fx->transform()->SetPosition({p.x, p.y, p.z - 0.5f});
      fx->transform()->SetRotation(0);
    }
  }
}

void Enemy::OnDestroy() {
  if (tw) tw.Kill();
  for (const auto& c : gameObject()->components())
    if (auto* box = dynamic_cast<engine::BoxCollider2D*>(c.get())) box->SetEnabled(false);
  EventManager::EnemyDestroyed.Emit(this);
  // Remaining life tells a kill from the other endings: Crash and the wall do not touch curLife,
  // so an enemy they remove with life left adds no score.
  if (curLife <= 0 && GameManager::Ins) GameManager::Ins->AddScore(Score);
}

// ---------------------------------------------------------------- spawner

const std::vector<EnemyData>& EnemySpawn::datas() const {
  // The shared empty list gives the returned reference something lasting to point to when there is
  // no PlayClient.
  static const std::vector<EnemyData> none;
  return PlayClient::Ins ? PlayClient::Ins->Enemy.EnemyDatas : none;
}

Enemy* EnemySpawn::GetRandomEnemy() const {
  // Homing shots ask for a target many times a second: the pick counts the live enemies in place
  // rather than listing them.
  auto live = [](const engine::Ref<Enemy>& e) { return e && !e->IsDestroying(); };
  const auto n = std::count_if(allBoardEnemy.begin(), allBoardEnemy.end(), live);
  if (n == 0) return nullptr;
  // Here k is the number of live enemies to skip. With three live and k = 1, the first lowers k to
  // 0 and the second is returned; dead entries leave k alone because live(e) is tested first.
  auto k = ShooterRandom::Int(0, static_cast<int32_t>(n) - 1);
  for (const auto& e : allBoardEnemy)
    if (live(e) && k-- == 0) return e.get();
  return nullptr;
}

void EnemySpawn::Start() {
  Keep(EventManager::EnemyDestroyed.Connect([this](Enemy* gone) {
    // Empty references are swept out in the same pass as the enemy that has just gone.
    allBoardEnemy.erase(std::remove_if(allBoardEnemy.begin(), allBoardEnemy.end(),
                                       [&](const engine::Ref<Enemy>& r) { return !r || r.get() == gone; }),
                        allBoardEnemy.end());
  }));
  StartRoutine(SpawnLoop());
}

engine::Routine EnemySpawn::SpawnLoop() {
  if (datas().empty()) {
    engine::Log::Error("EnemySpawn: the enemy list is empty; the game runs without enemies");
    co_return;
  }
  for (;;) {
    // A wide play area gets its groups as much more often as it is wider, for the same crowd.
    const float spread = ShooterCamera::PlayHalfWidth() / ShooterCamera::kPhoneHalfWidth;
    // With Interval 3 the wait is 1 to 3 s, and a spread of 2 halves it to 0.5 to 1.5 s. The inner
    // max keeps the upper bound from falling below 1.
    co_await engine::WaitForSeconds(ShooterRandom::Range(1, std::max(1.f, Interval)) / spread);
    SpawnGroup();
    if (broken_.size() >= datas().size()) {
      bool anyGood = false;
      for (const EnemyData& d : datas()) anyGood = anyGood || !broken_.count(d.Template);
      if (!anyGood) co_return;  // every record was broken (each was logged once)
    }
  }
}

void EnemySpawn::SpawnGroup() {
  const auto& records = datas();
  if (records.empty()) return;
  // With Count 3 a group has one or two enemies; the max still gives one when Count is 2 or less.
  int32_t size = ShooterRandom::Int(1, std::max(1, Count - 1));
  // The phone's places, spread over a wide play area.
  const float spread = ShooterCamera::PlayHalfWidth() / ShooterCamera::kPhoneHalfWidth;
  engine::Vec3 at = transform()->position();
  float x = at.x;
  for (int32_t i = 0; i < size; ++i) {
    // x accumulates, so each enemy lands at or to the right of the one before. From -2, draws of 1
    // and 2 give -1 and 1, which a spread of 2 turns into -2 and 2.
    x += ShooterRandom::Range(0, RandomRange);
    const EnemyData& data = records[static_cast<size_t>(ShooterRandom::Int(0, static_cast<int32_t>(records.size()) - 1))];
    SpawnOne(data, {x * spread, at.y, at.z});
  }
}

bool EnemySpawn::SpawnOne(const EnemyData& data, engine::Vec3 at) {
  if (broken_.count(data.Template)) return false;
  engine::GameObject* g = engine::Resources::HasTemplate(data.Template) ? engine::Resources::Instantiate(data.Template)
                                                                        : nullptr;
  Enemy* enemy = g ? g->GetComponent<Enemy>() : nullptr;
  if (!enemy) {
    // A template that was built but carries no Enemy is removed again, otherwise it would stay in
    // the scene unmanaged.
    if (g) engine::Destroy(g);
    broken_.insert(data.Template);
    engine::Log::Error("EnemySpawn: the enemy template \"" + data.Template +
                       "\" is missing or has no Enemy; that record is left out");
    return false;
  }
  g->transform()->SetPosition(at);
  g->transform()->SetRotation(180);
  allBoardEnemy.emplace_back(enemy);
  enemy->Init(data);
  return true;
}

}  // namespace game
