/*
 * Arranges sprites in one image and writes it as a PNG with a JSON index. WriteAtlas drives the
 * work: Pack chooses the layout, each sprite is copied to its place on a canvas, and AtlasJson
 * lists the same places as text. Pack tries several widths through TryShelves and keeps the best
 * result. Everything is tied together by index: places[i] belongs to sprites[i], so the sprite
 * list must keep its order from packing to writing.
 */
#include "tools/art/atlas_packer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/json/json_writer.h"

namespace art {
namespace {

// Returns false when a sprite is too wide or the rows grow past kAtlasMaxSize; the outputs count
// only on true.
bool TryShelves(const std::vector<Sprite>& sprites, const std::vector<size_t>& order, int width,
                std::vector<Placement>& out, int& usedHeight) {
  out.assign(sprites.size(), {});
  int x = kAtlasPadding, y = kAtlasPadding, shelf = 0;
  for (size_t i : order) {
    int w = cairo_image_surface_get_width(sprites[i].image.get());
    int h = cairo_image_surface_get_height(sprites[i].image.get());
    if (w + 2 * kAtlasPadding > width) return false;
    // At width 256, sprites 100 wide go to x = 2 and 104; a third would need 206 + 100 + 2 = 308,
    // so it opens a new shelf.
    if (x + w + kAtlasPadding > width) {
      y += shelf + kAtlasPadding;
      x = kAtlasPadding;
      shelf = 0;
    }
    out[i] = {x, y, w, h};
    x += w + kAtlasPadding;
    shelf = std::max(shelf, h);
  }
  usedHeight = y + shelf + kAtlasPadding;
  return usedHeight <= kAtlasMaxSize;
}

// A JSON string literal, with the names readable as they are.
std::string Quoted(const std::string& s) {
  std::string o;
  platform::AppendJsonString(o, s, true);
  return o;
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

}  // namespace

PackedAtlas Pack(const std::vector<Sprite>& sprites) {
  std::set<std::string> names;
  for (const Sprite& s : sprites) {
    // Names become the keys of the JSON index, so two sprites may not share one.
    if (!names.insert(s.name).second) throw std::runtime_error("duplicate sprite name " + s.name);
  }
  std::vector<size_t> order(sprites.size());
  std::iota(order.begin(), order.end(), 0);
  // The first sprite on a shelf sets its height; the stable sort keeps equal heights in input
  // order, so the layout is repeatable.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return cairo_image_surface_get_height(sprites[a].image.get()) >
           cairo_image_surface_get_height(sprites[b].image.get());
  });
  PackedAtlas best;
  long bestArea = -1;
  for (int width = 256; width <= kAtlasMaxSize; width *= 2) {
    std::vector<Placement> places;
    int h = 0;
    if (!TryShelves(sprites, order, width, places, h)) continue;
    // Rounds up to a multiple of 4: 301 becomes 304.
    h = (h + 3) / 4 * 4;
    long area = static_cast<long>(width) * h;
    // Prefer the squarer layout when areas are close: long thin strips are awkward textures.
    bool squarer = bestArea >= 0 && area <= bestArea * 1.08 && std::abs(width - h) < std::abs(best.width - best.height);
    // After 256 x 1024, a 512 x 512 layout has the same area but wins as the squarer one.
    if (bestArea < 0 || area < bestArea * 0.92 || squarer) {
      best = {width, h, std::move(places)};
      bestArea = area;
    }
  }
  if (bestArea < 0) throw std::runtime_error("sprites do not fit in one atlas");
  return best;
}

std::string AtlasJson(const std::string& name, const std::vector<Sprite>& sprites, const PackedAtlas& packed) {
  std::ostringstream o;
  o << "{\"image\":" << Quoted(name + ".png") << ",\"width\":" << packed.width << ",\"height\":" << packed.height
    << ",\"sprites\":{";
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    const Placement& p = packed.places[i];
    o << (i ? ",\n" : "\n") << Quoted(s.name) << ":{\"x\":" << p.x << ",\"y\":" << p.y << ",\"w\":" << p.w
      << ",\"h\":" << p.h << ",\"px\":" << Num(s.px) << ",\"py\":" << Num(s.py);
    if (s.sliced) {
      o << ",\"border\":[" << s.border[0] << "," << s.border[1] << "," << s.border[2] << "," << s.border[3] << "]";
    }
    o << "}";
  }
  o << "\n}}\n";
  return o.str();
}

void WriteAtlas(const std::string& dir, const std::string& name, const std::vector<Sprite>& sprites) {
  PackedAtlas packed = Pack(sprites);
  Canvas canvas(packed.width, packed.height);
  cairo_t* cr = canvas.cr();
  // SOURCE copies colour and alpha as they are instead of blending; the rectangle limits the copy
  // to the sprite's own place.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Placement& p = packed.places[i];
    cairo_set_source_surface(cr, sprites[i].image.get(), p.x, p.y);
    cairo_rectangle(cr, p.x, p.y, p.w, p.h);
    cairo_fill(cr);
  }
  SurfacePtr image = canvas.Take();
  std::string png = dir + "/" + name + ".png";
  if (cairo_surface_write_to_png(image.get(), png.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + png);
  }
  std::string json = dir + "/" + name + ".atlas.json";
  std::ofstream f(json, std::ios::binary | std::ios::trunc);
  f << AtlasJson(name, sprites, packed);
  if (!f) throw std::runtime_error("cannot write " + json);
}

}  // namespace art
