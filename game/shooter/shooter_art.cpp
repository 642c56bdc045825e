#include "game/shooter/shooter_art.h"

#include <cstdio>

#include "engine/render/sprite_atlas.h"
#include "game/screens/field_art.h"

namespace game::shooter_art {

engine::SpritePtr Sprite(const std::string& name, float pixelsPerUnit) {
  auto atlas = engine::SpriteAtlas::Load("Shooter");
  if (!atlas) return nullptr;
  return field_art::Rescale(atlas->GetSprite(name), pixelsPerUnit);
}

engine::SpritePtr PlaneTop(int index, float pixelsPerUnit) {
  auto atlas = engine::SpriteAtlas::Load("UpPlane");
  if (!atlas) return nullptr;
  char name[32];
  std::snprintf(name, sizeof name, "planetop%02d", index);
  return field_art::Rescale(atlas->GetSprite(name), pixelsPerUnit);
}

engine::SpritePtr UI(const std::string& name, float pixelsPerUnit) { return field_art::UI(name, pixelsPerUnit); }

}  // namespace game::shooter_art
