#include "game/screens/field_art.h"

#include "engine/render/sprite_atlas.h"

namespace game::field_art {

engine::SpritePtr Rescale(const engine::SpritePtr& sprite, float pixelsPerUnit) {
  if (!sprite) return nullptr;
  return engine::Sprite::Create(sprite->texture(), sprite->rect(), sprite->pivot(), pixelsPerUnit, sprite->border(),
                                sprite->name());
}

engine::SpritePtr UI(const std::string& name, float pixelsPerUnit) {
  auto atlas = engine::SpriteAtlas::Load("UI");
  if (!atlas) return nullptr;
  return Rescale(atlas->GetSprite(name), pixelsPerUnit);
}

}  // namespace game::field_art
