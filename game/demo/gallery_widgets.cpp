/*
 * Creates the gallery's boxes, fills and labels, finds sprites by name, and drives the scrolling
 * panel. Fill and Label add their component to a box, and AutoScroll bounces its object between
 * its starting place and the end of its content.
 */
#include "game/demo/gallery_widgets.h"

#include "engine/time.h"
#include "engine/ui/image.h"

namespace game::gallery {

using namespace engine;

RectTransform* Box(const std::string& name, Transform* parent, const Rect& r) {
  GameObject* g = CreateUIObject(name, parent);
  auto* rt = static_cast<RectTransform*>(g->transform());
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  rt->SetSizeDelta({r.width, r.height});
  // Anchored y grows upwards, so the downward y is negated.
  rt->SetAnchoredPosition({r.x, -r.y});
  return rt;
}

Image* Fill(RectTransform* rt, const Color& c) {
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->color = c;
  img->raycastTarget = false;
  return img;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, const Rect& r, float size,
            TextAnchor align, const Color& c) {
  RectTransform* rt = Box(name, parent, r);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = c;
  return t;
}

SpritePtr FindSprite(const SpriteAtlas::Ptr& atlas, std::initializer_list<const char*> fragments, bool sliced) {
  if (!atlas) return nullptr;
  SpritePtr any;
  // Fragments are tried in the given order, ahead of name order. When sliced, a borderless match
  // is kept as a fallback while the search goes on.
  for (const char* f : fragments)
    for (const std::string& n : atlas->SpriteNames())
      if (n.find(f) != std::string::npos) {
        SpritePtr s = atlas->GetSprite(n);
        if (!sliced || !s->border().empty()) return s;
        if (!any) any = s;
      }
  return any;
}

void AutoScroll::Start() {
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) start_ = rt->anchoredPosition();
}

void AutoScroll::Update() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  auto* parent = rt ? dynamic_cast<RectTransform*>(rt->parent()) : nullptr;
  if (!rt || !parent) return;
  // Content no taller than its parent gives 0, and the two clamps below then hold it still.
  float range = std::max(0.f, rt->rect().height - parent->rect().height);
  offset_ += direction_ * speed * Time::deltaTime();
  // Clamping before turning keeps a long frame from overshooting the end.
  if (offset_ >= range) { offset_ = range; direction_ = -1; }
  if (offset_ <= 0) { offset_ = 0; direction_ = 1; }
  rt->SetAnchoredPosition({start_.x, start_.y + offset_});
}

}  // namespace game::gallery
