/*
 * Builds small UI pieces from boxes, sprites and headlines, and fills them in afterwards. The Make
 * functions create objects under a parent and return raw pointers to them; ShowLevel and ShowPlane
 * later set pictures and numbers through those pointers. SpinRays instead finds its target by the
 * child name that MakeStage gave it. No state is kept here between calls, so the caller holds what
 * it needs.
 */
#include "game/screens/feature_layout.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/plane_sprite.h"
#include "game/widgets/dialog_skin.h"

namespace game::feature_layout {

engine::Image* Icon(const std::string& name, engine::Transform* parent, const std::string& sprite, engine::Vec2 size,
                    engine::Vec2 pos) {
  auto* img = skin::Box(name, parent, size, pos)->gameObject()->AddComponent<engine::Image>();
  img->sprite = skin::UISprite(sprite);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

PayButton MakePayButton(const std::string& name, engine::Transform* parent, const std::string& back,
                        const std::string& icon, const std::string& label, engine::Vec2 size, engine::Vec2 pos) {
  PayButton b;
  engine::RectTransform* rt = skin::Box(name, parent, size, pos);
  skin::Sliced(rt, back, engine::Color::FromRGB(0x4caf50));
  b.button = rt->gameObject()->AddComponent<engine::Button>();
  // The icon is a square 56 units lower than the button: a height of 120 gives 64. With a width of
  // 400 the label box below is then 400 - 64 - 90 = 246 wide.
  const float iconSize = size.y - 56;
  if (icon.empty()) {
    b.label = skin::Headline("Label", rt, label, {size.x - 48, size.y - 40}, {0, 4}, 52);
    return b;
  }
  // The icon and the label side by side, centred together whatever the label's width.
  engine::RectTransform* row = skin::Box("Content", rt, {size.x - 40, size.y - 30}, {0, 4});
  auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  layout->spacing = 16;
  layout->childControlWidth = true;
  layout->childControlHeight = false;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  b.icon = Icon("Icon", row, icon, {iconSize, iconSize}, {0, 0});
  // The group controls its children's widths, so the icon states its own; it equals the height set
  // above and keeps the icon's box square.
  b.icon->gameObject()->AddComponent<engine::LayoutElement>()->preferredWidth = iconSize;
  b.label = skin::Headline("Label", row, label, {size.x - iconSize - 90, size.y - 40}, {0, 0}, 52);
  // The label keeps its size of 52 and may run past its box, rather than shrinking or wrapping, so
  // the row is centred around the text's real width.
  b.label->bestFit = false;
  b.label->horizontalOverflow = engine::HorizontalWrap::Overflow;
  return b;
}

engine::Image* MakeLevelBadge(engine::Transform* parent, engine::Vec2 size, engine::Vec2 pos, engine::Text** number) {
  engine::Image* badge = Icon("LevelBadge", parent, "Level1", size, pos);
  // Without the badge art the number is written on a plain disc.
  engine::Text* text = skin::Headline("Level", badge->transform(), "", {size.x, size.y * 0.8f}, {0, 0}, size.y * 0.5f);
  text->gameObject()->SetActive(!badge->sprite);
  if (number) *number = text;
  return badge;
}

void ShowLevel(engine::Image* badge, engine::Text* number, int32_t level) {
  if (!badge) return;
  engine::SpritePtr art = skin::UISprite("Level" + std::to_string(level));
  // Levels without art of their own fall back to the plain disc, and only then is the number
  // switched on, so it never doubles a figure in the art. A caller that passes no number gets the
  // disc alone.
  badge->sprite = art ? art : skin::UISprite("RoundButtonBlue");
  if (number) {
    number->SetText(std::to_string(level));
    number->gameObject()->SetActive(!art);
  }
}

PlanePicture MakePlanePicture(const std::string& name, engine::Transform* parent, engine::Vec2 pos, float scale) {
  PlanePicture p;
  engine::RectTransform* area = skin::Box(name, parent, {256 * scale, 160 * scale}, pos);
  p.plane = skin::Box("Plane", area, {256, 160})->gameObject()->AddComponent<engine::Image>();
  p.plane->raycastTarget = false;
  // The size of the plane's own box stays unscaled and the transform carries the scale, because
  // ShowPlane calls SetNativeSize, which would overwrite a scaled box size.
  p.plane->transform()->SetLocalScale({scale, scale, 1});
  // The badge shrinks more slowly than the plane. At scale 1 it is 72 wide and centred at (-102.8,
  // 62); at scale 0.5 it is still 65 wide, not 36.
  const float badge = 58 + 14 * scale;
  p.badge = MakeLevelBadge(area, {badge, badge}, {-128 * scale + badge * 0.35f, 80 * scale - badge * 0.25f}, &p.level);
  return p;
}

void ShowPlane(const PlanePicture& picture, int32_t index) {
  if (picture.plane) {
    picture.plane->sprite = PlaneSprite::Ins ? PlaneSprite::Ins->GetSpriteByIndex(index, PlaneType::Side) : nullptr;
    if (picture.plane->sprite) picture.plane->SetNativeSize();
  }
  ShowLevel(picture.badge, picture.level, index + 1);
}

engine::RectTransform* MakeStage(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 pos) {
  engine::RectTransform* stage = skin::Box(name, parent, size, pos);
  // Both layers are squares on the longer side: a 300 by 200 stage gets rays of 330 and a glow of
  // 270, which is added later and so lies over the rays.
  float side = std::max(size.x, size.y);
  auto* rays = Icon("Rays", stage, "RayBurst", {side * 1.1f, side * 1.1f}, {0, 0});
  rays->color = engine::Color::FromRGB(0xffd76a, 0.55f);
  auto* glow = Icon("Glow", stage, "GlowSoft", {side * 0.9f, side * 0.9f}, {0, 0});
  glow->color = engine::Color::FromRGB(0xfff3c4, 0.9f);
  return stage;
}

void SpinRays(engine::Transform* stage) {
  engine::Transform* rays = stage ? stage->Find("Rays") : nullptr;
  if (!rays) return;
  // Showing the dialog again must not leave two tweens turning the same rays. The turn restarts
  // from 0 and ends at -360, the same picture, so the loop has no visible jump; 12 s a turn is 30
  // degrees a second.
  engine::Tweens::Kill(rays);
  rays->SetLocalRotation(0);
  engine::Tweens::To<float>(rays, [rays] { return rays->localRotation(); }, [rays](float a) { rays->SetLocalRotation(a); },
                            -360.f, 12.f)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart)
      .SetUpdate(true);
}

}  // namespace game::feature_layout
