/*
 * Turns finished canvases into named sprites with a pivot and optional slice borders, and collects
 * the whole set by running the group functions in a fixed order on one list.
 */
#include "tools/art/ui_art.h"

#include "tools/art/art_sets.h"

namespace art {

Sprite MakeSprite(const char* name, Canvas& canvas, double px, double py) {
  Sprite s;
  s.name = name;
  s.image = canvas.Take();
  s.px = px;
  s.py = py;
  return s;
}

Sprite MakeSliced(const char* name, Canvas& canvas, int l, int t, int r, int b) {
  Sprite s = MakeSprite(name, canvas);
  s.sliced = true;
  s.border = {l, t, r, b};
  return s;
}

std::vector<Sprite> UiSprites() {
  std::vector<Sprite> out;
  AddPanels(out);
  AddItems(out);
  AddIcons(out);
  AddFieldArt(out);
  AddFeatureArt(out);
  return out;
}

}  // namespace art
