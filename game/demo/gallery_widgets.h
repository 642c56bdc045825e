// Small building blocks of the gallery scene: boxes placed from the parent's top left, labels, solid
// panels, sprite lookup by name fragments, and a content panel that scrolls back and forth.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game::gallery {

// A UI object at (x, y) from the parent's top left (y down), of size w × h, in canvas units.
engine::RectTransform* Box(const std::string& name, engine::Transform* parent, const engine::Rect& r);
engine::Image* Fill(engine::RectTransform* rt, const engine::Color& c);
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, const engine::Rect& r, float size,
            engine::TextAnchor align, const engine::Color& c);
// The first sprite (in name order) whose name contains one of the fragments, preferring sprites with
// a border when `sliced` is set.
engine::SpritePtr FindSprite(const engine::SpriteAtlas::Ptr& atlas, std::initializer_list<const char*> fragments, bool sliced);

// Moves its object up and down over its parent's height at `speed` canvas units per second.
class AutoScroll : public engine::Component {
 public:
  float speed = 60;
  std::string TypeName() const override { return "AutoScroll"; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vec2 start_{};
  float offset_ = 0;
  float direction_ = 1;
};

}  // namespace game::gallery
