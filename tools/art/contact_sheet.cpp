/*
 * Lays a run of sprites on a grid of equal cells and saves it as one PNG. A first pass finds the
 * largest width and height, which set the cell size. The backgrounds are all painted before the
 * sprites, each of which then gets a thin frame and its name.
 */
#include "tools/art/contact_sheet.h"

#include <algorithm>
#include <stdexcept>

namespace art {

void WriteContactSheet(const std::string& path, const std::vector<Sprite>& all, int columns, size_t first,
                       size_t count) {
  std::vector<const Sprite*> sprites;
  // Comparing i - first with count avoids adding the two, which would overflow when count is
  // SIZE_MAX. A first past the end selects nothing.
  for (size_t i = first; i < all.size() && i - first < count; ++i) sprites.push_back(&all[i]);
  int cw = 0, ch = 0;
  for (const Sprite* s : sprites) {
    cw = std::max(cw, cairo_image_surface_get_width(s->image.get()));
    ch = std::max(ch, cairo_image_surface_get_height(s->image.get()));
  }
  // Leaves 6 pixels at each side, and 4 above and 22 below for the name.
  cw += 12;
  ch += 26;
  // Rounds up, so 10 sprites in 4 columns take 13 / 4 = 3 rows; columns must be at least 1.
  int rows = (static_cast<int>(sprites.size()) + columns - 1) / columns;
  Canvas canvas(cw * columns, ch * rows);
  cairo_t* cr = canvas.cr();
  // Alternate cells between a light and a mid background so pale and dark edges both show.
  for (int i = 0; i < columns * rows; ++i) {
    int x = (i % columns) * cw, y = (i / columns) * ch;
    bool dark = ((i % columns) + (i / columns)) % 2;
    cairo_rectangle(cr, x, y, cw, ch);
    SetColor(cr, dark ? Hex(0x6f9a5a) : Hex(0xbfe3f5));
    cairo_fill(cr);
  }
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 13);
  for (size_t i = 0; i < sprites.size(); ++i) {
    int x = static_cast<int>(i % columns) * cw, y = static_cast<int>(i / columns) * ch;
    cairo_surface_t* img = sprites[i]->image.get();
    int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    // Centres the sprite in the area above the name; the tallest one starts exactly 4 pixels down.
    double ox = x + (cw - w) / 2.0, oy = y + 4 + (ch - 26 - h) / 2.0;
    cairo_rectangle(cr, ox - 0.5, oy - 0.5, w + 1, h + 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.15);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_surface(cr, img, ox, oy);
    cairo_paint(cr);
    cairo_move_to(cr, x + 6, y + ch - 8);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
    cairo_show_text(cr, sprites[i]->name.c_str());
  }
  SurfacePtr out = canvas.Take();
  if (cairo_surface_write_to_png(out.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace art
