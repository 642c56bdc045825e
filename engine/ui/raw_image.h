// A UI image of a whole texture (QR codes, downloaded pictures), or of the part uvRect selects
// (fractions, origin bottom left). Without a texture it is a plain rectangle of its colour.
#pragma once

#include <string>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  void SetTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }
  void SetNativeSize();
  void Draw(Painter& painter, const UiDrawContext& ctx) override;
  std::string TypeName() const override { return "RawImage"; }
};

}  // namespace engine
