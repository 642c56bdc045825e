// The arcade scene "Game" and the templates it makes copies of: the projectiles ("Shooter/Bullet",
// "Shooter/TraceBullet"), the enemy kinds ("Shooter/EnemyDart", "Shooter/EnemyFighter",
// "Shooter/EnemyDelta", "Shooter/EnemyBomber"), the explosion ("Shooter/Explosion") and the pick-up
// ("Shooter/Pickup").
//
// World layout: the play area is x in [-2.5, 2.5], y in [-5, 4.5]; enemies come in above the top of
// the screen and the wall below its bottom removes those that get through.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/app.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/utils.h"
#include "game/localization/language_startup.h"
#include "game/localization/localized_dict.h"
#include "game/localization/localized_util.h"
#include "game/shooter/bullets.h"
#include "game/shooter/effect_pool.h"
#include "game/shooter/enemy.h"
#include "game/shooter/pickup.h"
#include "game/shooter/player.h"
#include "game/shooter/score.h"
#include "game/shooter/sea_decor.h"
#include "game/shooter/shooter_art.h"
#include "game/shooter/shooter_data.h"
#include "game/shooter/shooter_scene.h"
#include "game/shooter/shooter_screen.h"
#include "game/shooter/shooter_sound.h"
#include "game/shooter/weapons.h"
#include "game/widgets/dialog_skin.h"
#include "game/client/mod_menu.h"
#include "game/widgets/my_button.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace art = shooter_art;

constexpr float kSpawnY = 7.2f;
constexpr float kWallY = -7.6f;
constexpr float kTileHeight = 10.2f;
constexpr float kTileWidth = 6.8f;
constexpr float kTilePpu = 900.f / kTileHeight;  // the sky tile is 600 × 900 pixels

// Makes a child object that shows a picture, whereas art::Sprite only fetches the picture. A null
// sprite is stored as it is, so missing art still yields an object the caller can wire up.
engine::SpriteRenderer* Sprite(const std::string& name, engine::Transform* parent, engine::SpritePtr sprite, int order,
                               Vec3 at = {}, Color color = Color::White()) {
  engine::GameObject* g = engine::GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(at);
  auto* r = g->AddComponent<engine::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingOrder = order;
  r->color = color;
  return r;
}

// ---------------------------------------------------------------- the explosion

// A fireball that swells and fades, a shock ring and sparks flying out; done after 0.8 s. Kills
// come all the time, so a finished explosion waits for the next kill (effect_pool) rather than
// going: each play starts from the look the template built.
class Explosion : public engine::Component, public IReplayable {
 public:
  static constexpr float kSeconds = 0.8f;
  std::string TypeName() const override { return "Explosion"; }
  // Taken again: it plays from its next update on, as a new one starts in its first frame.
  void Replay() override { pending_ = true; }

 protected:
  void Start() override {
    for (engine::Transform* child : transform()->children()) {
      auto* r = child->gameObject()->GetComponent<engine::SpriteRenderer>();
      if (r) parts_.push_back({child, r, child->localPosition(), r->color, PartOf(child->gameObject()->name())});
    }
    Play();
  }

  void Update() override {
    if (pending_) {
      Play();
      return;
    }
    elapsed_ += engine::Time::deltaTime();
    if (elapsed_ >= kSeconds && !parked_) {
      parked_ = true;
      if (poolPath().empty()) engine::Destroy(gameObject());
      else effect_pool::Park(gameObject(), poolPath());
    }
  }

 private:
  enum class Part { Fireball, Ring, Spark };
  struct Piece {
    engine::Transform* t;
    engine::SpriteRenderer* r;
    Vec3 at;
    Color color;
    Part part;
  };

  static Part PartOf(const std::string& n) { return n == "Fireball" ? Part::Fireball : n == "Ring" ? Part::Ring : Part::Spark; }

  void Play() {
    elapsed_ = 0;
    parked_ = pending_ = false;
    ShooterSound::Play("Explode", 0.55f);
    for (const Piece& p : parts_) {
      p.t->SetLocalPosition(p.at);
      p.r->color = p.color;
      switch (p.part) {
        case Part::Fireball:
          Swell(p.t, 0.35f, 1.25f, 0.45f).SetEase(engine::Ease::OutQuad);
          engine::DOFade(p.r, 0, 0.35f).SetDelay(0.3f);
          break;
        case Part::Ring:
          Swell(p.t, 0.2f, 1.9f, 0.5f).SetEase(engine::Ease::OutCubic);
          engine::DOFade(p.r, 0, 0.5f).SetEase(engine::Ease::InQuad);
          break;
        case Part::Spark:
          p.t->SetLocalScale({1, 1, 1});
          engine::DOLocalMove(p.t, p.at * 9.f, 0.6f).SetEase(engine::Ease::OutCubic);
          engine::DOFade(p.r, 0, 0.6f).SetEase(engine::Ease::InQuad);
          break;
      }
    }
  }

  // Grows `t` from `from` to `to` in steps of kScaleStep: every explosion shows the same few sizes,
  // so the drawing's scaled copies of its sprites are made once and then reused.
  static constexpr float kScaleStep = 0.05f;
  static engine::Tween Swell(engine::Transform* t, float from, float to, float duration) {
    auto snap = [t](float s) {
      s = std::round(s / kScaleStep) * kScaleStep;
      t->SetLocalScale({s, s, 1});
    };
    snap(from);
    return engine::Tweens::To<float>(t, [t] { return t->localScale().x; }, snap, to, duration);
  }

  std::vector<Piece> parts_;  // the children as the template made them
  float elapsed_ = 0;
  bool parked_ = false;
  bool pending_ = false;
};

// The ring, the fireball and the sparks take drawing orders 12, 13 and 14, all above the player's
// 10. Their motion starts in Explosion::Start, which relies on these child names.
engine::GameObject* BuildExplosion(engine::Transform* parent) {
  engine::GameObject* g = engine::GameObject::Create("Explosion", parent);
  Sprite("Ring", g->transform(), art::Sprite("ShockRing", 110), art::kOrderEffect);
  Sprite("Fireball", g->transform(), art::Sprite("Fireball", 120), art::kOrderEffect + 1);
  for (int i = 0; i < 8; ++i) {
    // 0.785398 is an eighth of a full turn in radians, so eight sparks close the circle. The extra
    // 0.3 turns the whole ring of sparks by about 17° off the axes; the first one starts near
    // (0.17, 0.05).
    float a = static_cast<float>(i) * 0.785398f + 0.3f;
    Sprite("Spark", g->transform(), art::Sprite("Spark", 110), art::kOrderEffect + 2,
           {std::cos(a) * 0.18f, std::sin(a) * 0.18f, 0});
  }
  g->AddComponent<Explosion>();
  return g;
}

// ---------------------------------------------------------------- projectiles and pick-ups

// Projectiles hurt enemies and nothing else: two of them, or one and the player, a pick-up or a
// wall, never make a pair (enemies are on kEnemyLayer below).
constexpr int kShotLayer = 10;

void PutOnShotLayer(engine::Collider2D* c) {
  c->layer = kShotLayer;
  engine::Physics2D::IgnoreLayerCollision(kShotLayer, kShotLayer);
  engine::Physics2D::IgnoreLayerCollision(kShotLayer, 0);
}

engine::GameObject* BuildBullet(engine::Transform* parent) {
  engine::GameObject* g = engine::GameObject::Create("Bullet", parent);
  auto* r = g->AddComponent<engine::SpriteRenderer>();
  r->sprite = art::Sprite("Bullet", 150);
  r->sortingOrder = art::kOrderShot;
  auto* c = g->AddComponent<engine::CircleCollider2D>();
  c->radius = 0.12f;
  c->isTrigger = true;
  PutOnShotLayer(c);
  g->AddComponent<Bullet>();
  return g;
}

engine::GameObject* BuildTraceBullet(engine::Transform* parent) {
  engine::GameObject* g = engine::GameObject::Create("TraceBullet", parent);
  auto* r = g->AddComponent<engine::SpriteRenderer>();
  r->sprite = art::Sprite("TraceBullet", 140);
  r->sortingOrder = art::kOrderShot;
  auto* c = g->AddComponent<engine::CircleCollider2D>();
  c->radius = 0.15f;
  c->isTrigger = true;
  PutOnShotLayer(c);
  g->AddComponent<TraceBullet>();
  return g;
}

engine::GameObject* BuildPickup(engine::Transform* parent) {
  engine::GameObject* g = engine::GameObject::Create("Pickup", parent);
  auto* c = g->AddComponent<engine::CircleCollider2D>();
  c->radius = 0.45f;
  c->isTrigger = true;
  auto* p = g->AddComponent<Pickup>();
  // The picture is a child of its own, while the collider and the Pickup component sit on the
  // root; the component reaches the picture through this reference.
  p->icon = engine::Ref(Sprite("Icon", g->transform(), art::Sprite("PickupPower", 150), art::kOrderPickup));
  return g;
}

// ---------------------------------------------------------------- enemies

struct EnemyKind {
  const char* name;
  // 0-based, as PlaneTop takes it: 22 shows planetop22.
  int planeIndex;
  // Pixels per unit, so a larger number draws a smaller plane: 190 for the dart against 100 for
  // the bomber.
  float ppu;
  // Collider size in world units; the width of the life bar is derived from it as well.
  Vec2 box;
  int32_t speed;
  // Copied to Enemy::dropChance, from 0.12 for the dart up to 1.0 for the bomber.
  float drop;
  // Distance of the life bar from the enemy's centre as seen on screen, given as a positive
  // number; BuildEnemy turns the sign.
  float barY;
};

// Enemies listen only for the wall behind the player and the player's shots, so two of them never
// make a pair (the field's flying planes use layer 8).
constexpr int kEnemyLayer = 9;

engine::GameObject* BuildEnemy(engine::Transform* parent, const EnemyKind& k) {
  engine::GameObject* g = engine::GameObject::Create(k.name, parent);
  g->SetTag("Enemy");
  auto* body = g->AddComponent<engine::Rigidbody2D>();
  body->bodyType = engine::RigidbodyType2D::Kinematic;
  auto* box = g->AddComponent<engine::BoxCollider2D>();
  box->size = k.box;
  box->isTrigger = true;
  box->layer = kEnemyLayer;
  engine::Physics2D::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);
  auto* r = g->AddComponent<engine::SpriteRenderer>();
  r->sprite = art::PlaneTop(k.planeIndex, k.ppu);
  r->sortingOrder = art::kOrderEnemy;
  auto* enemy = g->AddComponent<Enemy>();
  enemy->Speed = k.speed;
  enemy->dropChance = k.drop;
  enemy->explosionTemplate = {"Shooter/Explosion"};
  enemy->plane = engine::Ref(r);

  // The life bar sits above the enemy on screen (the enemy flies turned by 180°).
  engine::GameObject* bar = engine::GameObject::Create("LifeBar", g->transform());
  bar->transform()->SetLocalPosition({0, -k.barY, -0.01f});
  bar->transform()->SetLocalRotation(180);
  float width = std::max(0.7f, k.box.x * 0.8f);
  auto* back = bar->AddComponent<engine::SpriteRenderer>();
  back->sprite = art::Sprite("LifeBack", 96.f / width);
  back->sortingOrder = art::kOrderBar;
  engine::SpriteRenderer* fill = Sprite("Fill", bar->transform(), art::Sprite("LifeFill", 96.f / width),
                                        art::kOrderBar + 1, {-width * 88.f / 96.f / 2, 0, 0},
                                        Color::FromRGB(0xff5a5a));
  auto* life = bar->AddComponent<LifeBar>();
  life->fill = engine::Ref(fill->transform());
  enemy->hpSlider = engine::Ref(life);
  return g;
}

// The values follow the field order of EnemyKind. From dart to bomber the speed goes 3, 2, 2, 1
// while the drop chance rises, so the slower kinds are the more rewarding ones. A new kind also
// needs a registration below and a record in ModEnemy::DefaultDatas.
const EnemyKind kDart{"EnemyDart", 22, 190, {0.85f, 0.9f}, 3, 0.12f, 0.62f};
const EnemyKind kFighter{"EnemyFighter", 24, 165, {1.0f, 1.05f}, 2, 0.2f, 0.7f};
const EnemyKind kDelta{"EnemyDelta", 30, 150, {1.05f, 1.15f}, 2, 0.3f, 0.78f};
const EnemyKind kBomber{"EnemyBomber", 32, 100, {1.8f, 1.6f}, 1, 1.0f, 1.1f};

// ---------------------------------------------------------------- the player

engine::Ref<Weapon> Mount(Weapon* w, const char* bullet, WeaponType type, int32_t level, int32_t power) {
  // The lasers pass null, because they work with a shared Laser object instead of a projectile
  // template; the path is then empty.
  w->baseBullet = {bullet ? bullet : ""};
  w->weaponType = type;
  w->Level = level;
  w->Power = power;
  return engine::Ref(w);
}

template <class T>
T* AddMount(engine::Transform* plane, const std::string& name) {
  // Every weapon gets its own child object at the same point, 0.72 above the plane's centre, so
  // switching weapons does not shift where the fire comes from.
  engine::GameObject* g = engine::GameObject::Create(name, plane);
  g->transform()->SetLocalPosition({0, 0.72f, 0});
  return g->AddComponent<T>();
}

// Builds the plane with all its weapons at once: each level of each type is a separate component,
// and the controller gets them sorted into one list per type. `projectiles` must exist already,
// since the controller keeps a reference to it.
engine::GameObject* BuildPlayer(engine::Transform* projectiles) {
  engine::GameObject* g = engine::GameObject::Create("Player");
  g->transform()->SetPosition({0, -3.4f, 0});
  // Levels count from 1 and sprites from 0, so the clamped range 1 to 40 maps to planetop00 to
  // planetop39. A level of 0 still shows the first plane.
  int level = std::clamp(Utils::GetUnlockedPlaneLevel(), 1, 40);
  // 256 pixels span 1.5 units at this scale. The shadow is drawn above the sky but below pick-ups
  // and enemies, and its offset to the lower right makes the plane seem to fly above the ground.
  Sprite("Shadow", g->transform(), art::UI("GlowSoft", 256.f / 1.5f), art::kOrderShadow, {0.35f, -0.45f, 0.01f},
         Color(0.02f, 0.08f, 0.2f, 0.45f));
  auto* r = g->AddComponent<engine::SpriteRenderer>();
  r->sprite = art::PlaneTop(level - 1, 140);
  r->sortingOrder = art::kOrderPlayer;
  auto* c = g->AddComponent<engine::CircleCollider2D>();
  // The circle is 0.72 units across.
  c->radius = 0.36f;
  c->isTrigger = true;
  auto* player = g->AddComponent<Player>();
  player->plane = engine::Ref(r);

  // The laser: a beam from the nose to beyond the top of the screen, off until the laser fires.
  engine::GameObject* laserObj = engine::GameObject::Create("Laser", g->transform());
  laserObj->transform()->SetLocalPosition({0, 0.6f, 0});
  auto* laser = laserObj->AddComponent<Laser>();
  laser->area = engine::Ref(laserObj->AddComponent<engine::BoxCollider2D>());
  laser->area->isTrigger = true;
  laser->beam = engine::Ref(Sprite("Beam", laserObj->transform(), art::Sprite("LaserBeam", 100), art::kOrderLaser));
  laser->flare =
      engine::Ref(Sprite("Flare", laserObj->transform(), art::Sprite("LaserFlare", 130), art::kOrderLaser + 1));
  // Called after area, beam and flare are assigned, so that all three are in place when the width
  // is set.
  laser->SetWidth(0.4f);
  laserObj->SetActive(false);

  engine::Transform* t = g->transform();
  // One list per weapon type; within each, the weapons are added by rising Level, starting at 1
  // without gaps.
  WeaponList line{WeaponType::Line, {}}, beam{WeaponType::Laser, {}}, trace{WeaponType::Trace, {}};
  line.thisTypeWeapons = {
      Mount(AddMount<FireSingleLine>(t, "Single"), "Shooter/Bullet", WeaponType::Line, 1, 10),
      Mount(AddMount<FireTwoLine>(t, "Twin"), "Shooter/Bullet", WeaponType::Line, 2, 10),
      Mount(AddMount<FireThreeLine>(t, "Triple"), "Shooter/Bullet", WeaponType::Line, 3, 11),
      Mount(AddMount<FireSixLine>(t, "SixWay"), "Shooter/Bullet", WeaponType::Line, 4, 10)};
  // Both tables are indexed by level - 1: the second laser has level 2, power 20 and a beam 0.55
  // wide.
  const float widths[] = {0.35f, 0.55f, 0.8f};
  const int32_t laserPower[] = {12, 20, 30};
  for (int i = 0; i < 3; ++i) {
    auto* w = AddMount<FireSingleLaser>(t, "Laser" + std::to_string(i + 1));
    Mount(w, nullptr, WeaponType::Laser, i + 1, laserPower[i]);
    // All three laser levels drive the same Laser object, so there is one beam and one collider;
    // the levels differ in power and width.
    w->laser = engine::Ref(laser);
    w->beamWidth = widths[i];
    beam.thisTypeWeapons.emplace_back(w);
  }
  // Indexed by level - 1 as well: 16, 26 and 40 for levels 1 to 3.
  const int32_t tracePower[] = {16, 26, 40};
  for (int i = 0; i < 3; ++i)
    trace.thisTypeWeapons.emplace_back(Mount(AddMount<FireSingleTraceBullet>(t, "Homing" + std::to_string(i + 1)),
                                             "Shooter/TraceBullet", WeaponType::Trace, i + 1, tracePower[i]));
  auto* wc = g->AddComponent<WeaponController>();
  // The braces copy the lists, so a weapon added to `line`, `beam` or `trace` after this line
  // would not reach the controller.
  wc->allWeaponList = {line, beam, trace};
  wc->projectileLayer = engine::Ref(projectiles);
  return g;
}

// ---------------------------------------------------------------- the screen's HUD

engine::RectTransform* TopAnchored(const std::string& name, engine::Transform* parent, Vec2 size, Vec2 pos) {
  // The position is given again at the end because it counts from the anchor and pivot, which have
  // just moved to the top edge. With (0, 0) the box touches the parent's top; a negative y moves
  // it down.
  engine::RectTransform* rt = skin::Box(name, parent, size, pos);
  rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  rt->SetPivot({0.5f, 1});
  rt->SetAnchoredPosition(pos);
  return rt;
}

engine::Image* Picture(const std::string& name, engine::Transform* parent, engine::SpritePtr sprite, Vec2 size, Vec2 pos) {
  auto* img = skin::Box(name, parent, size, pos)->gameObject()->AddComponent<engine::Image>();
  img->sprite = std::move(sprite);
  img->preserveAspect = true;
  // Pictures take no touches, so the arrow icon does not keep them from the round button beneath
  // it.
  img->raycastTarget = false;
  return img;
}

void BuildHud(Player* player, EnemySpawn* spawner) {
  engine::GameObject* root = engine::CreateUIObject("ShooterHUD");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 5;
  auto* screen = root->AddComponent<ShooterScreen>();
  screen->player = engine::Ref(player);
  screen->spawner = engine::Ref(spawner);

  // The slow-motion cue: a cool tint over the sky and a panel near the bottom.
  engine::RectTransform* slow = skin::Fill("SlowMotion", root->transform());
  auto* tint = slow->gameObject()->AddComponent<engine::Image>();
  tint->color = Color(0.25f, 0.45f, 1.0f, 0.22f);
  tint->raycastTarget = false;
  engine::RectTransform* slowPanel = skin::Box("SlowPanel", slow, {700, 200}, {0, -560});
  skin::Sliced(slowPanel, "PanelDark", Color(0.1f, 0.1f, 0.2f, 0.8f))->raycastTarget = false;
  Picture("Hourglass", slowPanel, art::Sprite("Hourglass", 100), {120, 120}, {-250, 0});
  skin::Headline("Title", slowPanel, LocalizedUtil::t("Arcade_SlowMotion"), {480, 80}, {60, 36}, 56);
  screen->slowPrompt = engine::Ref(skin::Label("Prompt", slowPanel, LocalizedUtil::t("Arcade_TouchToFly"), {480, 60},
                                               {60, -44}, 38, Color::FromRGB(0xdff4ff)));
  screen->slowCue = engine::Ref(slow->gameObject());

  // Before the first touch: how to fly.
  engine::RectTransform* hint = skin::Box("StartHint", root->transform(), {820, 420}, {0, -260});
  screen->startFinger = engine::Ref(Picture("Finger", hint, art::UI("Finger", 100), {150, 190}, {0, 80})->gameObject());
  screen->startHintText =
      engine::Ref(skin::Headline("Text", hint, LocalizedUtil::t("Arcade_HoldToFly"), {820, 140}, {0, -120}, 58));
  screen->startHint = engine::Ref(hint->gameObject());

  // The top bar: back, score and best, hearts and the weapon in use.
  engine::RectTransform* bar = TopAnchored("TopBar", root->transform(), {1080, 190}, {0, 0});
  bar->SetAnchors({0, 1}, {1, 1});
  bar->SetSizeDelta({0, 190});
  skin::Sliced(bar, "PanelDark", Color(0.08f, 0.07f, 0.18f, 0.72f))->raycastTarget = false;
  engine::RectTransform* back = skin::Box("CloseButton", bar, {130, 130}, {0, -95});
  back->SetAnchors({0, 1}, {0, 1});
  back->SetAnchoredPosition({90, -95});
  auto* backImage = back->gameObject()->AddComponent<engine::Image>();
  backImage->sprite = skin::UISprite("RoundButtonBlue");
  Picture("Icon", back, skin::UISprite("IconBack"), {80, 80}, {0, 0});
  auto* backButton = back->gameObject()->AddComponent<engine::Button>();
  backButton->isBackControl = true;
  screen->Keep(backButton->onClick.Connect([screen] {
    PlayButtonClick();
    screen->Leave();
  }));

  engine::Text* score = skin::Headline("Score", bar, LocalizedUtil::t("Arcade_Score", 0), {520, 90}, {0, -62}, 66);
  auto* top = bar->gameObject()->AddComponent<UITopScore>();
  top->scoreText = engine::Ref(score);
  static_cast<engine::RectTransform*>(score->transform())->SetAnchors({0.5f, 1}, {0.5f, 1});
  static_cast<engine::RectTransform*>(score->transform())->SetAnchoredPosition({-20, -62});
  engine::Text* best = skin::Label("Best", bar, "", {520, 56}, {-20, -140}, 38, Color::FromRGB(0xffe08a));
  static_cast<engine::RectTransform*>(best->transform())->SetAnchors({0.5f, 1}, {0.5f, 1});
  static_cast<engine::RectTransform*>(best->transform())->SetAnchoredPosition({-20, -140});
  screen->bestText = engine::Ref(best);

  engine::RectTransform* heartRow = skin::Box("Hearts", bar, {240, 80}, {0, 0});
  heartRow->SetAnchors({1, 1}, {1, 1});
  heartRow->SetAnchoredPosition({-150, -60});
  for (int i = 0; i < Player::kHearts; ++i)
    screen->hearts.emplace_back(Picture("Heart" + std::to_string(i), heartRow, art::Sprite("Heart", 100), {72, 72},
                                        {-76.f + 76.f * static_cast<float>(i), 0}));
  engine::Text* weapon = skin::Label("Weapon", bar, "", {400, 50}, {0, 0}, 34, Color::FromRGB(0xbfe6ff));
  weapon->horizontalOverflow = engine::HorizontalWrap::Overflow;
  static_cast<engine::RectTransform*>(weapon->transform())->SetAnchors({1, 1}, {1, 1});
  static_cast<engine::RectTransform*>(weapon->transform())->SetAnchoredPosition({-210, -140});
  screen->weaponText = engine::Ref(weapon);

  // The end of a round.
  engine::RectTransform* over = skin::Fill("GameOver", root->transform());
  auto* dim = over->gameObject()->AddComponent<engine::Image>();
  dim->color = skin::kBackdrop;
  engine::RectTransform* panel = skin::Box("Panel", over, {860, 800}, {0, 10});
  skin::Sliced(panel, "PanelLight", Color::FromRGB(0xfff4e0));
  // The title on a ribbon across the panel's top edge, as every dialog of the game has it.
  engine::RectTransform* ribbon = skin::Box("Title", panel, {640, 150}, {0, 410});
  skin::Sliced(ribbon, "HeaderRibbon", Color::FromRGB(0xe8505b));
  skin::Headline("Label", ribbon, LocalizedUtil::t("Arcade_GameOver"), {460, 90}, {0, 12}, 68);
  screen->finalScoreText = engine::Ref(skin::Headline("FinalScore", panel, "", {760, 110}, {0, 220}, 70));
  screen->finalScoreText->color = Color::FromRGB(0xffc629);
  screen->finalBestText = engine::Ref(skin::Label("FinalBest", panel, "", {760, 70}, {0, 120}, 44));
  engine::Button* again =
      skin::TextButton("PlayAgainButton", panel, LocalizedUtil::t("Arcade_PlayAgain"), "ButtonGreen", {620, 150}, {0, -50});
  screen->Keep(again->onClick.Connect([screen] {
    PlayButtonClick();
    screen->PlayAgain();
  }));
  engine::Button* home = skin::TextButton("BackToFieldButton", panel, LocalizedUtil::t("Arcade_BackToField"),
                                          "ButtonOrange", {620, 150}, {0, -230});
  screen->Keep(home->onClick.Connect([screen] {
    PlayButtonClick();
    screen->Leave();
  }));
  screen->gameOver = engine::Ref(over->gameObject());

  // A TV: the top bar, the slow-motion panel and the end of a round larger, for reading from a sofa,
  // and the bar's controls inside the overscan-safe area (5 % at each edge).
  const int w = engine::Screen::width(), h = engine::Screen::height();
  if (w > h) {
    constexpr float kBarScale = 1.4f, kPanelScale = 1.3f, kOverscan = 0.05f;
    const float width = 1920.f * static_cast<float>(w) / static_cast<float>(h);  // the canvas, in design units
    bar->SetLocalScale({kBarScale, kBarScale, 1});
    bar->SetSizeDelta({(width * (1 - 2 * kOverscan)) / kBarScale - width, 190});
    bar->SetAnchoredPosition({0, -kOverscan * 1920});
    slowPanel->SetLocalScale({kBarScale, kBarScale, 1});
    panel->SetLocalScale({kPanelScale, kPanelScale, 1});
  }
}

// ---------------------------------------------------------------- the scene

}  // namespace

void BuildArcadeScene() {
  // Started on its own (--scene Game), the mode loads the texts the first scene would have loaded.
  if (!ModMenu::Ins) {
    LocalizedDict::Ins().UnLoad();
    InitLanguageAtStartup();
  }
  // A run on a fixed frame time is meant to repeat exactly: the mode's dice follow suit.
  if (engine::App::options().dt) ShooterRandom::Seed(1);
  engine::GameObject* client = engine::GameObject::Create("PlayClient");
  client->AddComponent<PlayClient>()->Enemy.EnemyDatas = ModEnemy::DefaultDatas();
  client->AddComponent<GameManager>();
  client->AddComponent<engine::AudioSource>();
  client->AddComponent<ShooterSound>();

  engine::GameObject* camObj = engine::GameObject::Create("MainCamera");
  camObj->SetTag("MainCamera");
  camObj->transform()->SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->backgroundColor = Color::FromRGB(0x2c6fa8);
  camObj->AddComponent<ShooterCamera>();

  engine::GameObject* bg = engine::GameObject::Create("Background");
  bg->transform()->SetPosition({0, 0, 5});
  auto* move = bg->AddComponent<BGMoveMent>();
  move->tileSizeZ = kTileHeight;
  if (engine::Screen::width() > engine::Screen::height()) {
    // A wide screen shows several tiles side by side: plain water, every other tile mirrored (the tile
    // is seamless, so its mirror joins it too), with the islands and clouds laid over it one by one.
    move->tileSizeZ = 2 * kTileHeight;
    engine::SpritePtr sea = art::Sprite("SeaTile", kTilePpu);
    for (int row = -1; row <= 2; ++row)
      for (int col = -2; col <= 2; ++col) {
        engine::SpriteRenderer* r =
            Sprite("Sea", bg->transform(), sea, art::kOrderSky,
                   {static_cast<float>(col) * kTileWidth, static_cast<float>(row) * kTileHeight, 0});
        r->flipX = (col & 1) != 0;
        r->flipY = (row & 1) != 0;
      }
    engine::GameObject* decor = engine::GameObject::Create("SeaDecor");
    decor->transform()->SetPosition({0, 0, 4});
    auto* dressing = decor->AddComponent<SeaDecor>();
    dressing->speed = move->speed;
    dressing->pixelsPerUnit = kTilePpu;
  } else {
    for (int row = -1; row <= 1; ++row)
      for (int col = -1; col <= 1; ++col)
        Sprite("Sky", bg->transform(), art::Sprite("SkyTile", kTilePpu), art::kOrderSky,
               {static_cast<float>(col) * kTileWidth, static_cast<float>(row) * kTileHeight, 0});
  }

  engine::GameObject* wall = engine::GameObject::Create("EnemyWall");
  wall->SetTag("EnemyWall");
  wall->transform()->SetPosition({0, kWallY, 0});
  wall->AddComponent<engine::BoxCollider2D>()->size = {30, 1};

  engine::GameObject* spawnObj = engine::GameObject::Create("EnemySpawn");
  spawnObj->transform()->SetPosition({-2.4f, kSpawnY, 0});
  auto* spawn = spawnObj->AddComponent<EnemySpawn>();
  spawn->RandomRange = 2.3f;
  spawn->Interval = 2.6f;
  spawn->Count = 3;

  // All projectiles share one body, so they are never tested against each other.
  engine::GameObject* projectiles = engine::GameObject::Create("Projectiles");
  projectiles->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;

  engine::GameObject* player = BuildPlayer(projectiles->transform());
  BuildHud(player->GetComponent<Player>(), spawn);
}

namespace {


}  // namespace
// What this file adds to the engine: see game/shooter/registration.h.
void RegisterShooterScene(engine::Registry& r) {
  r.Template("Shooter/Bullet", BuildBullet);
  r.Template("Shooter/TraceBullet", BuildTraceBullet);
  r.Template("Shooter/Pickup", BuildPickup);
  r.Template("Shooter/Explosion", BuildExplosion);
  r.Template("Shooter/EnemyDart", [](engine::Transform* p) { return BuildEnemy(p, kDart); });
  r.Template("Shooter/EnemyFighter", [](engine::Transform* p) { return BuildEnemy(p, kFighter); });
  r.Template("Shooter/EnemyDelta", [](engine::Transform* p) { return BuildEnemy(p, kDelta); });
  r.Template("Shooter/EnemyBomber", [](engine::Transform* p) { return BuildEnemy(p, kBomber); });
  r.Scene(ModGame::kSceneName, [] { BuildArcadeScene(); });
}

}  // namespace game
