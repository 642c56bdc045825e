// A UI image: a sprite drawn simple (stretched over the rectangle, or fitted keeping its aspect),
// sliced (9-slice by the sprite's border), or filled (horizontal, vertical or radial over 360° by
// fillAmount from fillOrigin), tinted by colour, optionally drawn desaturated (`grey`). Without a
// sprite it is a plain rectangle of its colour.
#pragma once

#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
// Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.
struct FillOrigin {
  static constexpr int Left = 0, Right = 1;
  static constexpr int Bottom = 0, Top = 1;
  static constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
};

class Image : public Graphic {
 public:
  SpritePtr sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;  // sliced: draw the middle piece
  bool preserveAspect = false;
  bool grey = false;

  void SetSprite(SpritePtr s) { sprite = std::move(s); }
  void SetFillAmount(float f) { fillAmount = Clamp01(f); }
  void SetGrey(bool g) { grey = g; }
  // Sizes the rectangle to the sprite's pixel size (canvas units at 100 pixels per unit).
  void SetNativeSize();
  // The rectangle the sprite is drawn in (local units), after preserveAspect.
  Rect DrawRect() const;

  void Draw(Painter& painter, const UiDrawContext& ctx) override;
  std::string TypeName() const override { return "Image"; }

 private:
  void DrawSliced(Painter& p, SDL_Texture* tex, const Affine2& m, const Rect& r, const Color& c);
  void DrawFilled(Painter& p, SDL_Texture* tex, const Affine2& m, const Rect& r, const Rect& src, const Color& c);
};

}  // namespace engine
