// The look shared by the game's dialogs: sprites of the "UI" atlas, panels, labels and buttons laid
// out in the 1080 × 1920 design space (positions relative to the parent's centre, y up).
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/text.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace game::skin {

inline constexpr engine::Color kInk = engine::Color::FromRGB(0x3b2f5c);       // text on light panels
inline constexpr engine::Color kInkOutline = engine::Color::FromRGB(0x2a1f47, 0.85f);
inline constexpr engine::Color kBackdrop = engine::Color(0.04f, 0.03f, 0.10f, 0.62f);
// A price the player cannot pay yet.
inline constexpr engine::Color kUnaffordable = engine::Color::FromRGB(0xff6b6b);

// A sprite of the "UI" atlas, or nullptr when it is not there (the caller then draws a plain colour).
engine::SpritePtr UISprite(const std::string& name);

// A centred UI object of that size at `pos` from the parent's centre.
engine::RectTransform* Box(const std::string& name, engine::Transform* parent, engine::Vec2 size,
                           engine::Vec2 pos = {});
// An object stretched over its parent.
engine::RectTransform* Fill(const std::string& name, engine::Transform* parent);
// A 9-slice image of the "UI" atlas (a plain `fallback` rectangle without the atlas).
engine::Image* Sliced(engine::RectTransform* rt, const std::string& sprite, engine::Color fallback);
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, engine::Vec2 size,
                    engine::Vec2 pos, float fontSize, engine::Color color = kInk,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// Keeps `text` on one line: it shrinks to fit its box (down to `minFactor` of its size) instead of
// wrapping, for amounts and counts that must never break.
engine::Text* OneLine(engine::Text* text, float minFactor = 0.45f);
// White bold-looking text with a dark outline, for titles and button labels.
engine::Text* Headline(const std::string& name, engine::Transform* parent, const std::string& text,
                       engine::Vec2 size, engine::Vec2 pos, float fontSize);
// A button on a coloured back ("ButtonGreen", "ButtonOrange", "ButtonBlue", "ButtonGrey") with a label.
engine::Button* TextButton(const std::string& name, engine::Transform* parent, const std::string& label,
                           const std::string& back, engine::Vec2 size, engine::Vec2 pos);
// A round button showing one sprite (the close button's "IconClose").
engine::Button* IconButton(const std::string& name, engine::Transform* parent, const std::string& icon,
                           engine::Vec2 size, engine::Vec2 pos);

}  // namespace game::skin
