// Sprites of the arcade mode: the "Shooter" atlas and the planes' top views, at world scale.
#pragma once

#include <string>

#include "engine/render/sprite.h"

namespace game::shooter_art {

// Drawing orders, lowest first.
inline constexpr int kOrderSky = -20;
inline constexpr int kOrderShadow = -5;
inline constexpr int kOrderPickup = 2;
inline constexpr int kOrderEnemy = 4;
inline constexpr int kOrderBar = 6;
inline constexpr int kOrderShot = 8;
inline constexpr int kOrderLaser = 9;
inline constexpr int kOrderPlayer = 10;
inline constexpr int kOrderEffect = 12;

// A sprite of the "Shooter" atlas at `pixelsPerUnit` (nullptr when missing).
engine::SpritePtr Sprite(const std::string& name, float pixelsPerUnit);
// The top view of plane level index `index` (0-based, "planetop00" …).
engine::SpritePtr PlaneTop(int index, float pixelsPerUnit);
// A sprite of the "UI" atlas at that scale.
engine::SpritePtr UI(const std::string& name, float pixelsPerUnit);

}  // namespace game::shooter_art
