// Layout pieces of the plane shop, shared by the career dialog and the merge celebration: the
// dialog frame (panel, title ribbon, close button) and the plane list's cell.
#pragma once

#include <string>

#include "engine/math.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// A stretched dialog root named `name` with a centred light panel "Panel" of `size`, a title ribbon
// "Title" (its label is returned through `title`) and a "CloseButton" in the top right corner.
struct DialogFrame {
  engine::RectTransform* root = nullptr;
  engine::RectTransform* panel = nullptr;
  engine::Text* title = nullptr;
  engine::Button* closeButton = nullptr;
};
DialogFrame BuildDialogFrame(const std::string& name, engine::Transform* parent, engine::Vec2 size,
                             const std::string& titleText);

// The panel grows in with a little overshoot (unscaled time, so it plays while the game is paused).
void PopIn(engine::Transform* panel, float seconds = 0.32f);

// One cell of the plane list (a PlaneItem with its widgets), made under the list's content.
engine::RectTransform* BuildPlaneCell(engine::RectTransform* content);

// The template "UI/ShopDialog".
engine::GameObject* BuildShopDialog(engine::Transform* parent);

// A bar: a dark back of `size` and its fill "Fill" anchored at the left, returned (height size.y - 8).
engine::RectTransform* BuildBar(const std::string& name, engine::Transform* parent, engine::Vec2 size,
                                engine::Vec2 pos, const std::string& fillSprite);

}  // namespace game
