/*
 * Loads both atlases in Awake and finds sprites by a name built from the view and the catalogue
 * index.
 */
#include "game/economy/plane_sprite.h"

#include "engine/log.h"

namespace game {

void PlaneSprite::Awake() {
  Singleton::Awake();
  sidePlane = engine::SpriteAtlas::Load("SidePlane");
  upPlane = engine::SpriteAtlas::Load("UpPlane");
  MaxPlaneCount = sidePlane ? static_cast<int32_t>(sidePlane->spriteCount()) : 0;
  if (!sidePlane) engine::Log::Error("PlaneSprite: the \"SidePlane\" atlas is missing; the game has no plane levels");
}

std::string PlaneSprite::SpriteName(int32_t index, PlaneType type) {
  std::string number = std::to_string(index);
  // Pads single digits to match the two-digit sprite names; 12 or 100 stays unchanged.
  if (index >= 0 && index <= 9) number = "0" + number;
  return (type == PlaneType::Side ? "plane" : "planetop") + number;
}

engine::SpritePtr PlaneSprite::GetSpriteByIndex(int32_t index, PlaneType type) const {
  const engine::SpriteAtlas::Ptr* atlas = nullptr;
  if (type == PlaneType::Side) atlas = &sidePlane;
  else if (type == PlaneType::Up) atlas = &upPlane;
  // The first test catches a type that is neither Side nor Up, the second an atlas that did not
  // load.
  if (!atlas || !*atlas) return nullptr;
  return (*atlas)->GetSprite(SpriteName(index, type));
}

}  // namespace game
