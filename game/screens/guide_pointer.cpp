#include "game/screens/guide_pointer.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/home_layout.h"
#include "platform/screen_shape.h"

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

void GuidePointer::FitShape() {
  const int shape = HomeLayout::Wide() ? 2 : 1;
  if (shape == 1 && shape_ != 2) {  // a phone keeps the pointer as built
    shape_ = 1;
    return;
  }
  if (!fitted_ && bubble) {
    fitted_ = true;
    auto* found = dynamic_cast<engine::RectTransform*>(bubble->Find("Text"));
    box_ = engine::Ref(found);
    text_ = engine::Ref(found ? found->gameObject()->GetComponent<engine::Text>() : nullptr);
    phoneBubble_ = bubble->sizeDelta();
    if (found) phoneText_ = found->sizeDelta();
    if (text_) phoneFit_ = {text_->bestFit, text_->minSize, text_->maxSize};
  }
  engine::RectTransform* box = box_.get();
  engine::Text* text = text_.get();
  const bool wide = shape == 2;
  const engine::Vec2 size = wide ? engine::Vec2{wideBubbleWidth, wideBubbleHeight > 0 ? wideBubbleHeight : phoneBubble_.y}
                                 : phoneBubble_;
  // Nothing to do while the shape and the bubble asked for stay the same.
  if (shape == shape_ && (!bubble || bubble->sizeDelta() == size)) return;
  shape_ = shape;
  const float s = wide ? kWideScale : 1.f;
  transform()->SetLocalScale({s, s, 1});
  if (!bubble) return;
  bubble->SetSizeDelta(size);
  if (box) box->SetSizeDelta(phoneText_ + (size - phoneBubble_));
  // A hint longer than the bubble shrinks a little rather than breaking onto a second line.
  if (text) {
    text->bestFit = wide || phoneFit_.bestFit;
    text->minSize = wide ? text->fontSize * 0.7f : phoneFit_.minSize;
    text->maxSize = wide ? text->fontSize : phoneFit_.maxSize;
  }
}

void GuidePointer::LateUpdate() {
  FitShape();
  if (target) {
    engine::Vec3 p = GuideCanvasPoint(target.get(), transform());
    transform()->SetPosition({p.x + offset.x, p.y + offset.y, 0});
  }
  KeepBubbleInside();
}

void GuidePointer::KeepBubbleInside() {
  if (!bubble) return;
  const engine::Vec2 at = shape_ == 2 && wideBubbleAt ? *wideBubbleAt : bubbleAt;
  // Measured again only when the pointer, the bubble or the screen changed since the last time.
  const Placed now{transform()->position(), transform()->localScale().x, at, bubble->sizeDelta(),
                   engine::Screen::width(), engine::Screen::height()};
  if (placed_ && *placed_ == now) return;
  placed_ = now;
  engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
  auto* area = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
  bubble->SetAnchoredPosition(at);
  if (!area) return;
  engine::Rect inside = area->WorldRect(), r = bubble->WorldRect();
  // A TV keeps its overscan margin clear as well.
  const float kMargin = shape_ == 2 ? std::max(12.f, platform::kOverscan * inside.width) : 12.f;
  float shift = 0;
  if (r.width + 2 * kMargin >= inside.width)
    shift = inside.center().x - r.center().x;
  else if (r.x < inside.x + kMargin)
    shift = inside.x + kMargin - r.x;
  else if (r.xMax() > inside.xMax() - kMargin)
    shift = inside.xMax() - kMargin - r.xMax();
  // The shift is measured on the canvas; the bubble moves in the pointer's (scaled) space.
  const float scale = transform()->localScale().x;
  if (shift != 0 && scale > 0) bubble->SetAnchoredPosition({at.x + shift / scale, at.y});
}

}  // namespace game
