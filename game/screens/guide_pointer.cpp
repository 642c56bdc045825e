#include "game/screens/guide_pointer.h"

#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

engine::Vec3 GuideCanvasPoint(engine::Transform* target, engine::Transform* space) {
  if (!target) return {};
  engine::Vec3 world = target->position();
  if (dynamic_cast<engine::RectTransform*>(target)) return world;
  engine::Camera* camera = engine::Camera::main();
  engine::Canvas* canvas = space ? space->gameObject()->GetComponentInParent<engine::Canvas>() : nullptr;
  if (!camera || !canvas) return world;
  engine::Vec3 screen = camera->WorldToScreenPoint(world);  // pixels, origin bottom left
  engine::Vec2 pixel{screen.x, static_cast<float>(engine::Screen::height()) - screen.y};
  engine::Vec2 point = canvas->PixelToCanvas(pixel);
  return {point.x, point.y, 0};
}

void GuidePointer::Follow(engine::Transform* t, engine::Vec2 off) {
  target = engine::Ref(t);
  offset = off;
  LateUpdate();
}

void GuidePointer::LateUpdate() {
  if (target) {
    engine::Vec3 p = GuideCanvasPoint(target.get(), transform());
    transform()->SetPosition({p.x + offset.x, p.y + offset.y, 0});
  }
  KeepBubbleInside();
}

void GuidePointer::KeepBubbleInside() {
  if (!bubble) return;
  engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
  auto* area = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
  bubble->SetAnchoredPosition(bubbleAt);
  if (!area) return;
  engine::Rect inside = area->WorldRect(), r = bubble->WorldRect();
  constexpr float kMargin = 12;
  float shift = 0;
  if (r.width + 2 * kMargin >= inside.width)
    shift = inside.center().x - r.center().x;
  else if (r.x < inside.x + kMargin)
    shift = inside.x + kMargin - r.x;
  else if (r.xMax() > inside.xMax() - kMargin)
    shift = inside.xMax() - kMargin - r.xMax();
  if (shift != 0) bubble->SetAnchoredPosition({bubbleAt.x + shift, bubbleAt.y});
}

}  // namespace game
