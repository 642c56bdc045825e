/*
 * Moves the player's shots and passes their contacts to Enemy::Hit. Straight and homing bullets
 * hit one enemy and destroy themselves, or expire after their lifetime. The laser stays: its
 * trigger callbacks keep a list of the enemies it touches, and Update hits those still alive at a
 * fixed interval. All three find the enemy behind a collider through EnemyOf.
 */
#include "game/shooter/bullets.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "game/shooter/enemy.h"

namespace game {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;
}  // namespace

// The tag and the component are looked up on the rigid body's object, so a collider on a child of
// the enemy counts too. Anything else gives null, which callers take as "not an enemy".
Enemy* EnemyOf(engine::Collider2D* other) {
  if (!other) return nullptr;
  engine::Rigidbody2D* body = other->attachedRigidbody();
  if (!body || !body->gameObject()->CompareTag("Enemy")) return nullptr;
  return body->GetComponent<Enemy>();
}

// ---------------------------------------------------------------- straight

void Bullet::Awake() { engine::Destroy(gameObject(), kLifeSeconds); }

void Bullet::Update() {
  engine::Transform* t = transform();
  float a = t->rotation() * kDegToRad;
  float d = speed * engine::Time::deltaTime();
  engine::Vec3 p = t->localPosition();
  // Rotation 0 flies up the y axis and positive angles turn left: at 90 degrees the sine is 1 and
  // the bullet moves towards negative x.
  t->SetLocalPosition({p.x - std::sin(a) * d, p.y + std::cos(a) * d, p.z});
}

void Bullet::MoveBullet(float targetPosX) {
  // A new target column replaces the old one; two routines at once would pull the bullet both
  // ways.
  if (move_) StopRoutine(move_);
  move_ = StartRoutine(BulletMove(targetPosX));
}

engine::Routine Bullet::BulletMove(float targetPosX) {
  for (;;) {
    co_await engine::WaitForSeconds(0.02f);
    engine::Vec3 p = transform()->localPosition();
    if (std::fabs(p.x - targetPosX) <= 0.01f) co_return;
    // Each step covers a tenth of the remaining distance, so the slide slows as it nears the
    // column: from 0 to 1 it passes 0.1, 0.19 and 0.271. It never lands exactly, hence the 0.01
    // tolerance above. Only x is steered here; y is left to Update.
    transform()->SetLocalPosition({p.x + (targetPosX - p.x) * 0.1f, p.y, 0.01f});
  }
}

void Bullet::OnTriggerEnter2D(engine::Collider2D* other) {
  if (spent_) return;
  Enemy* enemy = EnemyOf(other);
  if (!enemy || enemy->IsDestroying()) return;
  // Marked before the hit, so a bullet that touches two enemies at once damages just the first.
  spent_ = true;
  enemy->Hit(this);
  engine::Destroy(gameObject());
}

// ---------------------------------------------------------------- homing

void TraceBullet::Awake() { engine::Destroy(gameObject(), kLifeSeconds); }

void TraceBullet::Start() { StartRoutine(Trace()); }

engine::Routine TraceBullet::Trace() {
  for (;;) {
    co_await engine::WaitForSeconds(kStep);
    engine::Transform* t = transform();
    if (Enemy* e = target.get(); e && !e->IsDestroying()) {
      engine::Vec3 from = t->position(), to = e->transform()->position();
      float dx = to.x - from.x, dy = to.y - from.y;
      float dist = std::sqrt(dx * dx + dy * dy);
      float step = speed * engine::Time::deltaTime();
      // A target within one step is reached exactly instead of being overshot; the second test
      // also keeps the division below away from a zero distance.
      if (dist <= step || dist <= 1e-6f) {
        t->SetPosition({to.x, to.y, from.z});
      } else {
        t->SetPosition({from.x + dx / dist * step, from.y + dy / dist * step, from.z});
      }
      // atan2 measures from the x axis while rotation 0 points up, hence the 90 degrees: a target
      // straight above gives 0, one to the right gives -90. At almost no distance the direction
      // means nothing and the old rotation stays.
      if (dist > 1e-6f) t->SetRotation(std::atan2(dy, dx) * kRadToDeg - 90);
    } else {
      ++searches;
      // A target found here is chased from the next step on. If none is found, the bullet flies on
      // along its present heading, provided searchSpeed is above 0.
      target = engine::Ref(EnemySpawn::Ins ? EnemySpawn::Ins->GetRandomEnemy() : nullptr);
      if (!target && searchSpeed > 0) {
        float a = t->rotation() * kDegToRad;
        float d = searchSpeed * engine::Time::deltaTime();
        engine::Vec3 p = t->position();
        t->SetPosition({p.x - std::sin(a) * d, p.y + std::cos(a) * d, p.z});
      }
    }
  }
}

void TraceBullet::OnTriggerEnter2D(engine::Collider2D* other) {
  if (spent_) return;
  Enemy* enemy = EnemyOf(other);
  if (!enemy || enemy->IsDestroying()) return;
  spent_ = true;
  enemy->Hit(this);
  engine::Destroy(gameObject());
}

// ---------------------------------------------------------------- laser

void Laser::SetWidth(float width) {
  // The lower limit keeps the beam and its collider from shrinking to nothing or turning negative.
  width_ = std::max(0.05f, width);
  if (area) {
    // The collider is narrower than the picture: a beam 1 wide hits over 0.8. Its offset of half
    // the length makes it start at the laser's own position and reach forward.
    area->size = {width_ * 0.8f, length};
    area->offset = {0, length / 2};
  }
  if (beam && beam->sprite) {
    engine::Vec2 b = beam->sprite->bounds();
    // Dividing by the sprite's own size gives the scale at which the beam measures width_ by
    // length, whatever picture is used.
    beam->transform()->SetLocalScale({width_ / b.x, length / b.y, 1});
  }
}

void Laser::OnTriggerEnter2D(engine::Collider2D* other) {
  Enemy* enemy = EnemyOf(other);
  if (!enemy) return;
  // An enemy is listed once, however many of its colliders enter; a second entry would make it
  // take two hits per round.
  bool known = std::any_of(attackEnemys.begin(), attackEnemys.end(),
                           [&](const engine::Ref<Enemy>& e) { return e.get() == enemy; });
  if (!known) {
    attackEnemys.emplace_back(enemy);
    Note(enemy->gameObject()->name(), "Enter");
  }
  needAttack = !attackEnemys.empty();
}

void Laser::OnTriggerExit2D(engine::Collider2D* other) {
  Enemy* enemy = EnemyOf(other);
  if (!enemy) return;
  // References whose enemy no longer exists are swept out along with the one that left.
  auto it = std::remove_if(attackEnemys.begin(), attackEnemys.end(),
                           [enemy](const engine::Ref<Enemy>& e) { return !e || e.get() == enemy; });
  if (it != attackEnemys.end()) {
    attackEnemys.erase(it, attackEnemys.end());
    Note(enemy->gameObject()->name(), "Exit");
  }
  needAttack = !attackEnemys.empty();
}

void Laser::Note(const std::string& enemyName, const char* what) {
  note_.assign(enemyName).append(what);  // enemies come and go all the time
  engine::Log::Info(note_);
}

void Laser::Update() {
  // A gentle shimmer of the beam.
  if (beam) {
    float pulse = 0.85f + 0.15f * std::sin(static_cast<float>(engine::Time::time()) * 40.f);
    beam->color.a = pulse;
  }
  if (!needAttack) {
    // Losing the last contact drops the time gathered so far, so a new contact waits a full
    // damageRate before its first hit.
    timer = 0;
    return;
  }
  timer += engine::Time::deltaTime();
  if (timer < damageRate) return;
  timer = 0;
  // A hit may end contacts and so change the list: the round goes over a copy, kept for its room.
  hitting_.assign(attackEnemys.begin(), attackEnemys.end());
  for (auto& e : hitting_)
    if (Enemy* enemy = e.get(); enemy && !enemy->IsDestroying()) enemy->Hit(this);
  hitting_.clear();
}

void Laser::OnDisable() {
  // Contacts are forgotten when the laser is switched off, so it does not go on hitting old
  // targets when it comes back.
  attackEnemys.clear();
  needAttack = false;
  timer = 0;
}

}  // namespace game
