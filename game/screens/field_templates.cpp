// The templates of the field's objects: the plane ("UI/Plane") with its merge animations, the flying
// plane ("UI/FlyPlane"), the parking slot ("UI/ParkingSlot"), the runway slot ("UI/RunSlot"), the gift
// box ("UI/GiftBox") and the coin burst ("Effects/CoinEffect").
#include <memory>

#include "engine/registry.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "game/screens/field_art.h"
#include "game/screens/field_effects.h"
#include "game/screens/fly_plane.h"
#include "game/screens/gift_box.h"
#include "game/screens/parking_place.h"
#include "game/screens/plane.h"
#include "game/screens/run_slot_manager.h"

namespace game {
namespace {

using engine::Vec3;
using engine::Vec3Key;
using engine::FloatKey;
using engine::Ease;

// The sprite is fetched at the given pixels per unit, so a larger ppu draws the same art smaller:
// 200 pixels span 2 units at 100 and 1 unit at 200.
engine::SpriteRenderer* Renderer(engine::GameObject* g, const std::string& sprite, float ppu, int order,
                                 engine::Color color = engine::Color::White()) {
  auto* r = g->AddComponent<engine::SpriteRenderer>();
  r->sprite = field_art::UI(sprite, ppu);
  r->sortingOrder = order;
  r->color = color;
  return r;
}

engine::GameObject* Child(const std::string& name, engine::Transform* parent, Vec3 local) {
  engine::GameObject* g = engine::GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(local);
  return g;
}

// Two copies of the plane fly apart and back together in a flash: 0.5 s, the merge's wait.
engine::AnimationClipPtr MergeClip() {
  auto clip = std::make_shared<engine::AnimationClip>("Merge");
  // The track names must match the children that BuildPlane creates. Both halves are back at the
  // centre at 0.42 s, just as the glow reaches full alpha, and they fade out behind it by 0.5 s.
  clip->Position("MergeLeft", {{0, {0, 0, 0}, Ease::OutQuad}, {0.2f, {-0.95f, 0.15f, 0}, Ease::InQuad}, {0.42f, {0, 0, 0}}})
      .Position("MergeRight", {{0, {0, 0, 0}, Ease::OutQuad}, {0.2f, {0.95f, 0.15f, 0}, Ease::InQuad}, {0.42f, {0, 0, 0}}})
      .Alpha("MergeLeft", {{0, 1}, {0.42f, 1}, {0.5f, 0}})
      .Alpha("MergeRight", {{0, 1}, {0.42f, 1}, {0.5f, 0}})
      .Alpha("MergeGlow", {{0, 0}, {0.36f, 0}, {0.42f, 1}, {0.5f, 0.6f}})
      .Scale("MergeGlow", {{0.36f, {0.6f, 0.6f, 1}, Ease::OutQuad}, {0.5f, {2.6f, 2.6f, 1}}})
      .SetLength(0.5f);
  return clip;
}

// The new plane of a merge grows in with a flash.
engine::AnimationClipPtr MergeDoneClip() {
  auto clip = std::make_shared<engine::AnimationClip>("MergeDone");
  // The empty name stands for the animated object itself. Its scale ends at 0.6, the size of a
  // parked plane, and OutBack carries it slightly past that before it settles. The z scale stays
  // at 0.6 throughout.
  clip->Scale("", {{0, {0.15f, 0.15f, 0.6f}, Ease::OutBack}, {0.28f, {0.6f, 0.6f, 0.6f}}})
      .Alpha("MergeGlow", {{0, 0.9f}, {0.35f, 0}})
      .Scale("MergeGlow", {{0, {1.2f, 1.2f, 1}, Ease::OutQuad}, {0.35f, {2.8f, 2.8f, 1}}})
      .SetLength(0.35f);
  return clip;
}

// Assembles the plane with its children and hands the renderers that change with the plane to the
// Plane component. The body and the merge halves get no sprite here; they are listed in
// plane->sprites as body, left, right, an order to keep for code that indexes the list.
engine::GameObject* BuildPlane(engine::Transform* parent) {
  engine::GameObject* g = engine::GameObject::Create("Plane", parent);
  g->SetTag("Plane");
  auto* body = g->AddComponent<engine::SpriteRenderer>();
  body->sortingOrder = field_art::kOrderPlane;
  auto* box = g->AddComponent<engine::BoxCollider2D>();
  // The size is in the plane's local units: at the parked scale of 0.6 it covers 1.14 by 0.75
  // world units.
  box->size = {1.9f, 1.25f};
  auto* plane = g->AddComponent<Plane>();
  plane->flyPlaneTemplate = {"UI/FlyPlane"};

  engine::GameObject* shadow = Child("Shadow", g->transform(), {0, -0.55f, 0.01f});
  // Order 1 puts the shadow between the slot at 0 and the plane at 2.
  Renderer(shadow, "PlaneShadow", 100, field_art::kOrderShadow, {1, 1, 1, 0.8f});
  // The merge pieces stay hidden until a merge (or the grow-in of a merge's result) shows them.
  engine::GameObject* glow = Child("MergeGlow", g->transform(), {0, 0, 0});
  // Starts at alpha 0 as well as inactive: the merge clips drive the alpha, so activating the
  // object alone shows nothing.
  Renderer(glow, "GlowSoft", 100, field_art::kOrderPlane + 1, {1, 0.93f, 0.55f, 0});
  glow->SetActive(false);
  plane->sprites.push_back(body);
  for (const char* side : {"MergeLeft", "MergeRight"}) {
    // The child's name is also the track name in MergeClip; renaming one without the other would
    // leave this half unanimated.
    engine::GameObject* piece = Child(side, g->transform(), {0, 0, 0});
    auto* r = piece->AddComponent<engine::SpriteRenderer>();
    r->sortingOrder = field_art::kOrderPlane + 1;
    r->color = {1, 1, 1, 0};
    plane->sprites.push_back(r);
    piece->SetActive(false);
  }

  // The level badge in the top left corner, readable on the smallest screens.
  engine::GameObject* badge = Child("LevelBadge", g->transform(), {-0.82f, 0.5f, -0.02f});
  // The badge is a child of the plane, so it moves and scales with it: at 0.6 its offset is about
  // (-0.49, 0.3) world units.
  plane->levelBadge = Renderer(badge, "Level1", Plane::kBadgePpu, field_art::kOrderPlane + Plane::kBadgeOrder);

  auto* anim = g->AddComponent<engine::Animator>();
  anim->AddState("Idle");
  anim->AddState("Merge", MergeClip());
  anim->AddState("MergeDone", MergeDoneClip());
  // MergeDone goes back to Idle when it ends. No way out of Merge is set up here, so whoever plays
  // it also decides what follows.
  anim->AddExitTransition("MergeDone", "Idle");
  return g;
}

// Flying planes listen only for the finish line, so two of them never make a pair.
constexpr int kFlyingLayer = 8;

engine::GameObject* BuildFlyPlane(engine::Transform* parent) {
  engine::GameObject* g = engine::GameObject::Create("FlyPlane", parent);
  auto* trigger = g->AddComponent<engine::CircleCollider2D>();
  trigger->radius = 0.22f;
  // A trigger reports overlaps without pushing anything, so planes crossing the line are not
  // knocked off their path.
  trigger->isTrigger = true;
  trigger->layer = kFlyingLayer;
  engine::Physics2D::IgnoreLayerCollision(kFlyingLayer, kFlyingLayer);
  auto* fly = g->AddComponent<FlyPlane>();
  engine::GameObject* shadow = Child("Shadow", g->transform(), {0.18f, -0.28f, 0});
  // The soft glow sprite, tinted dark green at 0.35 alpha, serves as the shadow. It is a sibling
  // of Body, not its child, so turning the body alone would not swing the shadow around it.
  Renderer(shadow, "GlowSoft", 330, field_art::kOrderFlying - 1, {0.05f, 0.12f, 0.05f, 0.35f});
  engine::GameObject* body = Child("Body", g->transform(), {0, 0, 0});
  fly->spriteRenderer = body->AddComponent<engine::SpriteRenderer>();
  fly->spriteRenderer->sortingOrder = field_art::kOrderFlying;
  return g;
}

engine::GameObject* BuildParkingSlot(engine::Transform* parent) {
  engine::GameObject* g = engine::GameObject::Create("ParkingSlot", parent);
  // The renderer and ParkingPlace must sit on the same object: FieldFocus::FitSlotBoxes looks up
  // both on the slot itself to measure its focus box.
  Renderer(g, "ParkingSlot", field_art::kSlotPpu, field_art::kOrderSlot);
  g->AddComponent<ParkingPlace>();
  return g;
}

engine::GameObject* BuildRunSlot(engine::Transform* parent) {
  engine::GameObject* g = engine::GameObject::Create("RunSlot", parent);
  auto* slot = g->AddComponent<RunSlot>();
  slot->empty = field_art::UI("RunSlotEmpty", 190);
  slot->full = field_art::UI("RunSlotFull", 190);
  // Order -7 keeps the slot above the runway at -10 and below the parking pads at 0. It starts
  // with the empty picture; the full one is only stored on the component.
  slot->arrow = Renderer(g, "RunSlotEmpty", 190, field_art::kOrderRunway + 3);
  // Chevrons by airline level: white, sky, mint, gold, rose, flame.
  slot->colors = {engine::Color::FromRGB(0xffffff), engine::Color::FromRGB(0x7fdcff), engine::Color::FromRGB(0x8cf0a8),
                  engine::Color::FromRGB(0xffd54f), engine::Color::FromRGB(0xff8ad8), engine::Color::FromRGB(0xff9a3c)};
  return g;
}

engine::GameObject* BuildGiftBox(engine::Transform* parent) {
  engine::GameObject* g = engine::GameObject::Create("GiftBox", parent);
  g->SetTag("Box");
  auto* box = g->AddComponent<GiftBox>();
  // Drawn at the parked planes' order, above the pad. The other picture, higherBox, uses the same
  // 150 pixels per unit, so swapping the two keeps the scale consistent.
  box->boxRenderer = Renderer(g, "GiftBox", 150, field_art::kOrderPlane);
  box->higherBox = field_art::UI("SeniorBox", 150);
  g->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
  auto open = std::make_shared<engine::AnimationClip>("open");
  // The box squashes to 1.25 by 0.8, stretches to 0.85 by 1.2, and ends at 1.1 rather than at its
  // starting size.
  open->Scale("", {{0, {1, 1, 1}}, {0.15f, {1.25f, 0.8f, 1}}, {0.3f, {0.85f, 1.2f, 1}}, {0.5f, {1.1f, 1.1f, 1}}});
  auto* anim = g->AddComponent<engine::Animator>();
  anim->AddState("Idle");
  anim->AddState("open", open);
  anim->AddTransition("Idle", "open", "open");
  return g;
}

engine::GameObject* BuildCoinEffect(engine::Transform* parent) {
  engine::GameObject* g = engine::GameObject::Create("CoinEffect", parent);
  // CoinEffect::Start takes the first child of the effect as the holder of the coins, so this
  // object has to be created before any other child.
  engine::GameObject* particles = Child("Particles", g->transform(), {0, 0, -0.1f});
  // The number of coins can change freely: Start counts them and spreads them over the half
  // circle. Each needs its renderer on the coin object itself, or it is skipped.
  for (int i = 0; i < 7; ++i) {
    engine::GameObject* c = Child("Coin", particles->transform(), {0, 0, 0});
    Renderer(c, "Coin", 260, field_art::kOrderEffect);
  }
  g->AddComponent<CoinEffect>();
  return g;
}


}  // namespace
// What this file adds to the engine: see game/screens/registration.h.
void RegisterFieldTemplates(engine::Registry& r) {
  // These names are the lookup keys. "UI/FlyPlane" is also written into flyPlaneTemplate by
  // BuildPlane, so the two strings must change together.
  r.Template("UI/Plane", BuildPlane);
  r.Template("UI/FlyPlane", BuildFlyPlane);
  r.Template("UI/ParkingSlot", BuildParkingSlot);
  r.Template("UI/RunSlot", BuildRunSlot);
  r.Template("UI/GiftBox", BuildGiftBox);
  r.Template("Effects/CoinEffect", BuildCoinEffect);
}

}  // namespace game
