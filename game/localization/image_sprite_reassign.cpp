/*
 * Picks the sprite once, in Awake, through the language-aware loaders and hands it to the image.
 */
#include "game/localization/image_sprite_reassign.h"

#include "engine/ui/image.h"
#include "game/localization/l_resources.h"

namespace game {

void ImageSpriteReassign::Awake() {
  if (!image) image = engine::Ref(GetComponent<engine::Image>());
  if (!image) return;
  engine::SpritePtr sprite;
  if (!atlasPath.empty()) {
    if (auto atlas = LResources::LoadAtlas(atlasPath)) sprite = atlas->GetSprite(spriteName);
  } else {
    sprite = LResources::LoadSprite(spriteName);
  }
  // A null sprite is passed on as well; only the native sizing needs a real one.
  image->SetSprite(sprite);
  if (autoResize && sprite) image->SetNativeSize();
}

}  // namespace game
