// Sprites of the merge field: the atlases' art shown at the field's own scale (world units), and the
// drawing orders of the field's layers.
#pragma once

#include <string>

#include "engine/render/sprite.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::field_art {

// Pixels per world unit of each kind of art on the field.
inline constexpr float kSlotPpu = 180;      // parking pad: 220 px -> 1.22 units
inline constexpr float kSidePlanePpu = 134; // parked plane (shown at 0.6): 256 px -> 1.15 units, inside the pad
inline constexpr float kTopPlanePpu = 290;  // flying plane: 200 px -> 0.69 units
inline constexpr float kFieldPpu = 200;     // runway pieces, finish line, bin, finger, effects

// Drawing orders, lowest first.
inline constexpr int kOrderGround = -20;
inline constexpr int kOrderApron = -15;
inline constexpr int kOrderRunway = -10;
inline constexpr int kOrderSlot = 0;
inline constexpr int kOrderShadow = 1;
inline constexpr int kOrderPlane = 2;       // parked planes
inline constexpr int kOrderFlying = 6;      // planes out on the runway path
inline constexpr int kOrderEffect = 8;
inline constexpr int kOrderDragged = 10;    // the plane under the finger, above everything on the field
inline constexpr int kOrderHint = 20;

// The same picture at another scale (nullptr stays nullptr).
engine::SpritePtr Rescale(const engine::SpritePtr& sprite, float pixelsPerUnit);
// A sprite of the "UI" atlas at that scale, or nullptr when the atlas or the sprite is missing.
engine::SpritePtr UI(const std::string& name, float pixelsPerUnit = kFieldPpu);

// The grass: tiles this far apart on a grid centred on the field.
inline constexpr float kGrassTile = 2.55f;
// An object `name` under `field`, behind everything, with `cols` columns and `rows` rows of grass
// tiles on each side of the field's centre (the phone's ground has 2 and 3).
engine::GameObject* Grass(engine::Transform* field, const std::string& name, int cols, int rows);

}  // namespace game::field_art
