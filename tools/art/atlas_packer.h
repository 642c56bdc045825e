// Sprites and atlases: a shelf packer that lays sprites into one image and writes the PNG with
// its JSON index (name -> pixel rectangle, pivot, optional 9-slice border).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/art/draw_utils.h"

namespace art {

struct Sprite {
  std::string name;
  SurfacePtr image;
  double px = 0.5;  // pivot as fractions of the sprite, (0, 0) = bottom-left
  double py = 0.5;
  bool sliced = false;
  std::array<int, 4> border{};  // left, top, right, bottom in pixels, when sliced
};

struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
};

struct PackedAtlas {
  int width = 0;
  int height = 0;
  std::vector<Placement> places;  // parallel to the sprites
};

constexpr int kAtlasPadding = 2;
constexpr int kAtlasMaxSize = 4096;

// Packs on shelves (tallest first), trying power-of-two widths and keeping the smallest area.
// Throws std::runtime_error when the sprites cannot fit in kAtlasMaxSize squared.
PackedAtlas Pack(const std::vector<Sprite>& sprites);

// The JSON index text of a packed atlas named `name`.
std::string AtlasJson(const std::string& name, const std::vector<Sprite>& sprites, const PackedAtlas& packed);

// Packs, composes and writes `<dir>/<name>.png` and `<dir>/<name>.atlas.json`.
// Throws std::runtime_error on a packing or write failure.
void WriteAtlas(const std::string& dir, const std::string& name, const std::vector<Sprite>& sprites);

}  // namespace art
