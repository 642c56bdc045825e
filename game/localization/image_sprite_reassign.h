// Gives an image widget its sprite from the current language's resources when its object is created:
// `spriteName` inside the atlas `atlasPath`, or the sprite resource `spriteName` when there is no
// atlas path. The sprite may be none. With `autoResize` the image takes the sprite's native size.
#pragma once

#include <string>

#include "engine/object.h"

namespace engine {
class Image;
}

namespace game {

class ImageSpriteReassign : public engine::Component {
 public:
  std::string atlasPath;
  std::string spriteName;
  bool autoResize = false;
  engine::Ref<engine::Image> image;  // the image widget on the same object when not set

  std::string TypeName() const override { return "ImageSpriteReassign"; }

 protected:
  void Awake() override;
};

}  // namespace game
