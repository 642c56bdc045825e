/*
 * Builds the pieces that dialogs are put together from, as engine UI objects with their components
 * already set. Box and Fill make the bare object; Sliced, Label and the button helpers put an
 * image, text or button on one. Images get their sprite through UISprite and fall back to a flat
 * colour when it returns nullptr, so a dialog can still be laid out without its art.
 */
#include "game/widgets/dialog_skin.h"

#include "engine/render/sprite_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game::skin {

engine::SpritePtr UISprite(const std::string& name) {
  // An atlas that is already loaded is reused; Load runs only when there is none.
  engine::SpriteAtlas::Ptr atlas = engine::SpriteAtlas::Loaded("UI");
  if (!atlas) atlas = engine::SpriteAtlas::Load("UI");
  return atlas ? atlas->GetSprite(name) : nullptr;
}

engine::RectTransform* Box(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 pos) {
  // The cast is unchecked: it relies on CreateUIObject giving the object a RectTransform.
  auto* rt = static_cast<engine::RectTransform*>(engine::CreateUIObject(name, parent)->transform());
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

engine::RectTransform* Fill(const std::string& name, engine::Transform* parent) {
  auto* rt = static_cast<engine::RectTransform*>(engine::CreateUIObject(name, parent)->transform());
  rt->Stretch();
  return rt;
}

engine::Image* Sliced(engine::RectTransform* rt, const std::string& sprite, engine::Color fallback) {
  auto* img = rt->gameObject()->AddComponent<engine::Image>();
  img->sprite = UISprite(sprite);
  // The fallback colour is set only without a sprite, as it would otherwise tint the art.
  if (img->sprite) img->type = engine::ImageType::Sliced;
  else img->color = fallback;
  return img;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, engine::Vec2 size,
                    engine::Vec2 pos, float fontSize, engine::Color color, engine::TextAnchor align) {
  auto* t = Box(name, parent, size, pos)->gameObject()->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->maxSize = fontSize;
  // Best fit picks a size between 0.6 of the asked size and the full size: 50 may shrink to 30.
  t->minSize = fontSize * 0.6f;
  t->bestFit = true;
  t->color = color;
  t->alignment = align;
  t->lineSpacing = 1.1f;
  return t;
}

engine::Text* OneLine(engine::Text* text, float minFactor) {
  text->horizontalOverflow = engine::HorizontalWrap::Overflow;
  // Replaces the minimum set by Label, so it must run after it: with a maximum of 50 and the
  // default factor 0.45 the text may shrink to 22.5.
  text->minSize = text->maxSize * minFactor;
  return text;
}

engine::Text* Headline(const std::string& name, engine::Transform* parent, const std::string& text, engine::Vec2 size,
                       engine::Vec2 pos, float fontSize) {
  engine::Text* t = Label(name, parent, text, size, pos, fontSize, engine::Color::White());
  t->effect = engine::TextEffect::Outline;
  t->effectColor = kInkOutline;
  t->effectDistance = {3, -3};
  return t;
}

engine::Button* TextButton(const std::string& name, engine::Transform* parent, const std::string& label,
                           const std::string& back, engine::Vec2 size, engine::Vec2 pos) {
  engine::RectTransform* rt = Box(name, parent, size, pos);
  Sliced(rt, back, engine::Color::FromRGB(0x4caf50));
  auto* button = rt->gameObject()->AddComponent<engine::Button>();
  // The label is a child of the button, inset by 20 units at the sides and 15 at top and bottom,
  // then moved up 4: a 300 x 120 button gets a 260 x 90 label.
  Headline("Label", rt, label, {size.x - 40, size.y - 30}, {0, 4}, 50);
  return button;
}

engine::Button* IconButton(const std::string& name, engine::Transform* parent, const std::string& icon,
                           engine::Vec2 size, engine::Vec2 pos) {
  engine::RectTransform* rt = Box(name, parent, size, pos);
  auto* img = rt->gameObject()->AddComponent<engine::Image>();
  img->sprite = UISprite(icon);
  img->preserveAspect = true;
  if (!img->sprite) img->color = engine::Color::FromRGB(0xe53935);
  return rt->gameObject()->AddComponent<engine::Button>();
}

}  // namespace game::skin
