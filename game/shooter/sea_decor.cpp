/*
 * Drifts islands and clouds down behind the action in an endless loop. Start measures the camera's
 * view and creates a fixed set of pieces, and Update moves them. A piece that passes the bottom
 * edge returns at the top, where Dress gives it a new look and column, so no objects are made
 * after Start.
 */
#include "game/shooter/sea_decor.h"

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "game/shooter/shooter_art.h"

namespace game {
namespace {

// Above the water, below everything that flies.
constexpr int kOrderIsland = shooter_art::kOrderSky + 1;
constexpr int kOrderCloud = shooter_art::kOrderSky + 2;
// How far beyond the screen's top and bottom edges a piece turns round (world units).
constexpr float kTurn = 2.f;

}  // namespace

void SeaDecor::Start() {
  if (engine::Camera* cam = engine::Camera::main()) {
    halfHeight_ = cam->orthographicSize;
    const float aspect = engine::Screen::height() > 0
                             ? static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height())
                             : 1.f;
    halfWidth_ = halfHeight_ * aspect;
  }
  for (int i = 0; i < islands + clouds; ++i) {
    engine::GameObject* g = engine::GameObject::Create(i < islands ? "Island" : "Cloud", transform());
    Piece p;
    p.renderer = g->AddComponent<engine::SpriteRenderer>();
    p.cloud = i >= islands;
    Dress(p);
    // Spread over the whole height at the start, each kind in its own band of rows.
    const int n = p.cloud ? clouds : islands, k = p.cloud ? i - islands : i;
    // With a half height of 5 the range is 14 units, so two islands get bands of 7. The first then
    // starts between -5.95 and -1.05, which keeps pieces of a kind from bunching up.
    const float band = (2 * (halfHeight_ + kTurn)) / static_cast<float>(n);
    const float y = -halfHeight_ - kTurn + band * (static_cast<float>(k) + Random(0.15f, 0.85f));
    engine::Vec3 at = g->transform()->localPosition();
    g->transform()->SetLocalPosition({at.x, y, at.z});
    pieces_.push_back(p);
  }
}

void SeaDecor::Dress(Piece& p) {
  const char* islands3[] = {"Island1", "Island2", "Island3"};
  const char* clouds2[] = {"Cloud1", "Cloud2"};
  // The remainder keeps the index inside the array even if Random returns its upper bound.
  const std::string name = p.cloud ? clouds2[static_cast<int>(Random(0, 2)) % 2] : islands3[static_cast<int>(Random(0, 3)) % 3];
  p.renderer->sprite = shooter_art::Sprite(name, pixelsPerUnit);
  p.renderer->sortingOrder = p.cloud ? kOrderCloud : kOrderIsland;
  p.renderer->flipX = Random(0, 1) < 0.5f;
  p.renderer->color = engine::Color(1, 1, 1, p.cloud ? Random(0.7f, 0.95f) : 1.f);
  const float s = p.cloud ? Random(0.8f, 1.4f) : Random(0.55f, 1.25f);
  engine::Transform* t = p.renderer->transform();
  t->SetLocalScale({s, s, 1});
  // y is kept, because both callers manage the height themselves.
  t->SetLocalPosition({Random(-halfWidth_, halfWidth_), t->localPosition().y, 0});
}

void SeaDecor::Update() {
  const float dt = engine::Time::deltaTime();
  for (Piece& p : pieces_) {
    engine::Transform* t = p.renderer->transform();
    engine::Vec3 at = t->localPosition();
    at.y -= speed * (p.cloud ? cloudSpeedFactor : 1.f) * dt;
    if (at.y < -halfHeight_ - kTurn) {
      // Adding the full range instead of setting the top keeps the overshoot: with a range of 14,
      // -7.1 becomes 6.9.
      at.y += 2 * (halfHeight_ + kTurn);
      // Must be stored before Dress, which reads y back from the transform and picks a new x that
      // a later write of `at` would undo.
      t->SetLocalPosition(at);
      Dress(p);
      continue;
    }
    t->SetLocalPosition(at);
  }
}

}  // namespace game
