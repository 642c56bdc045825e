/*
 * Runs three independent components that update themselves every frame. CoinEffect collects its
 * coins once in Start, moves them in Update and can be rewound with Replay; WorldAnchor converts a
 * UI position into a world position; ExperienceLabel rewrites its text only on a change.
 */
#include "game/screens/field_effects.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/core/utils.h"

namespace game {

void CoinEffect::Start() {
  engine::Transform* particles = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
  if (!particles) return;
  int n = particles->childCount();
  for (int i = 0; i < n; ++i) {
    auto* r = particles->GetChild(i)->gameObject()->GetComponent<engine::SpriteRenderer>();
    if (!r) continue;
    // Seven coins leave at about 13, 39, 64, 90 and so on up to 167 degrees; the half step keeps
    // them off the horizontal. Speeds cycle through 2.2, 2.8 and 3.4.
    float a = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) * 3.14159265f;  // upper half circle
    float s = 2.2f + 0.6f * static_cast<float>(i % 3);
    engine::Vec2 launch{std::cos(a) * s, std::sin(a) * s + 1.5f};
    coins_.push_back({r, launch, launch});
  }
}

void CoinEffect::Replay(int sortingOrder) {
  age_ = 0;
  for (Coin& c : coins_) {
    // Gravity changes velocity during the flight, so each replay starts again from the stored
    // launch value.
    c.velocity = c.launch;
    engine::Transform* t = c.renderer->transform();
    t->SetLocalPosition({0, 0, t->localPosition().z});
    c.renderer->SetAlpha(1);
    c.renderer->sortingOrder = sortingOrder;
    c.renderer->SetEnabled(true);
  }
  done_ = false;
}

void CoinEffect::Update() {
  if (done_) return;
  float dt = engine::Time::deltaTime();
  age_ += dt;
  if (age_ >= kLife) {
    // Hidden by switching its coins off: deactivating the object would cost more each time.
    for (Coin& c : coins_) c.renderer->SetEnabled(false);
    done_ = true;
    return;
  }
  // Fully opaque for the first 0.4 s, then a straight fade: at 0.6 s the alpha is 0.5.
  float fade = age_ < kLife * 0.5f ? 1.f : std::max(0.f, 1.f - (age_ - kLife * 0.5f) / (kLife * 0.5f));
  for (Coin& c : coins_) {
    c.velocity.y -= 9.f * dt;
    engine::Transform* t = c.renderer->transform();
    engine::Vec3 p = t->localPosition();
    t->SetLocalPosition({p.x + c.velocity.x * dt, p.y + c.velocity.y * dt, p.z});
    c.renderer->SetAlpha(fade);
  }
}

void WorldAnchor::Follow() {
  engine::Camera* cam = engine::Camera::main();
  if (!anchor || !cam) return;
  engine::Canvas* canvas = anchor->GetComponentInParent<engine::Canvas>();
  if (!canvas) return;
  engine::Rect r = anchor->WorldRect();
  engine::Vec2 pixel = canvas->CanvasToPixel(r.center());  // origin top left, y down
  engine::Vec3 world =
      cam->ScreenToWorldPoint({pixel.x, static_cast<float>(engine::Screen::height()) - pixel.y, 0});
  // Only x and y follow the element; the object keeps its own depth.
  engine::Vec3 now = transform()->position();
  transform()->SetPosition({world.x, world.y, now.z});
}

void ExperienceLabel::Refresh() {
  int32_t xp = Utils::GetXPPoint(), pass = Utils::GetPassLevelPoint();
  // Without a label nothing is recorded as shown, so a label set later still gets its first text.
  if (!label || (xp == shownXp_ && pass == shownPass_)) return;
  shownXp_ = xp;
  shownPass_ = pass;
  // The same precision as every coin figure.
  label->SetText(CoinFormat::FormatCoin(platform::Decimal(xp), 2) + "/" + CoinFormat::FormatCoin(platform::Decimal(pass), 2));
}

}  // namespace game
