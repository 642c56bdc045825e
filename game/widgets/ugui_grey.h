// Grey look for UI graphics: images draw desaturated through the renderer's grey mode; texts take a
// grey of their colour. Used for buttons that cannot be pressed.
#pragma once

#include "engine/math.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace game {

class UGUIGrey {
 public:
  // Images: the grey mode on or off. Texts: a grey of the colour, or `originColor` back.
  static void SetGreyMaterail(engine::Graphic* graphic, bool grey, engine::Color originColor = engine::Color::White());
  // True for an image drawn grey.
  static bool IsGrey(const engine::Graphic* graphic);
  // Clickable or not; when not, every graphic under the button turns grey and texts take a grey of
  // `labelColor`; when clickable again, images lose the grey and texts get `labelColor`.
  static void SetBtnDisableGrey(engine::Button* button, bool enable, engine::Color labelColor);
  // The luminance grey of a colour (alpha kept).
  static engine::Color GreyOf(engine::Color c);
};

}  // namespace game
