// Layout pieces shared by the home screen's feature dialogs (gift box, offline earnings, speed boost,
// free upgrade, rubies): a payment button with its icon and label, a plane picture with its level
// badge, and a reward stage with spinning rays behind it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game::feature_layout {

struct PayButton {
  engine::Button* button = nullptr;
  engine::Image* icon = nullptr;   // null for a text-only button
  engine::Text* label = nullptr;
};
// A button on a coloured back with an icon ("Ruby", "IconVideo", or none) left of its label.
PayButton MakePayButton(const std::string& name, engine::Transform* parent, const std::string& back,
                        const std::string& icon, const std::string& label, engine::Vec2 size, engine::Vec2 pos);

// A plane's side view (sprite set by ShowPlane) with its level badge "LevelBadge" in the corner.
struct PlanePicture {
  engine::Image* plane = nullptr;
  engine::Image* badge = nullptr;
  engine::Text* level = nullptr;
};
PlanePicture MakePlanePicture(const std::string& name, engine::Transform* parent, engine::Vec2 pos, float scale);
// Shows level index `index` (level index + 1) in the picture.
void ShowPlane(const PlanePicture& picture, int32_t index);

// The level badge on its own: a disc coloured by the level's tier with the number on it.
engine::Image* MakeLevelBadge(engine::Transform* parent, engine::Vec2 size, engine::Vec2 pos, engine::Text** number);
void ShowLevel(engine::Image* badge, engine::Text* number, int32_t level);

// A glow with rays behind a reward picture; the rays turn while the dialog shows.
engine::RectTransform* MakeStage(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 pos);
void SpinRays(engine::Transform* stage);

// An icon image of the "UI" atlas.
engine::Image* Icon(const std::string& name, engine::Transform* parent, const std::string& sprite, engine::Vec2 size,
                    engine::Vec2 pos);

}  // namespace game::feature_layout
