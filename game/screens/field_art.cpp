/*
 * Makes sprites at a chosen number of pixels per world unit and lays out the grass with them. UI
 * looks a name up in the atlas and passes the result through Rescale, which creates a new sprite
 * over the same texture.
 */
#include "game/screens/field_art.h"

#include "engine/object.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"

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

engine::GameObject* Grass(engine::Transform* field, const std::string& name, int cols, int rows) {
  engine::GameObject* g = engine::GameObject::Create(name, field);
  g->transform()->SetLocalPosition({0, 0, 5});
  // Loaded once and shared by all tiles, since each UI call creates another sprite.
  engine::SpritePtr grass = UI("GrassTile", 100);
  // With cols 2 and rows 3 this makes 4 by 6 tiles. The half-tile shift puts columns -1 and 0 at
  // -1.275 and 1.275, so tile edges meet on the centre.
  for (int r = -rows; r < rows; ++r)
    for (int c = -cols; c < cols; ++c) {
      engine::GameObject* t = engine::GameObject::Create("Grass", g->transform());
      t->transform()->SetLocalPosition(
          {(static_cast<float>(c) + 0.5f) * kGrassTile, (static_cast<float>(r) + 0.5f) * kGrassTile, 0});
      auto* sr = t->AddComponent<engine::SpriteRenderer>();
      sr->sprite = grass;
      sr->sortingOrder = kOrderGround;
    }
  return g;
}

}  // namespace game::field_art
