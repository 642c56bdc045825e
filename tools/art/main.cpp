// gen_art: draws the game's sprite atlases into a Resources directory.
//   gen_art OUT_DIR [--sheets SHEET_DIR]
// With --sheets it also writes one review picture per atlas into SHEET_DIR.
#include <cairo.h>

#include <cstdio>
#include <exception>
#include <string>

#include "tools/art/art_sets.h"
#include "tools/art/atlas_packer.h"
#include "tools/art/contact_sheet.h"

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--sheets")) {
    std::fprintf(stderr, "usage: gen_art OUT_DIR [--sheets SHEET_DIR]\n");
    return 2;
  }
  std::string out = argv[1];
  std::string sheets = argc == 4 ? argv[3] : "";
  try {
    for (const art::ArtSet& set : art::ArtSets()) {
      std::vector<art::Sprite> sprites = set.make();
      art::WriteAtlas(out, set.name, sprites);
      if (sheets.empty()) continue;
      art::WriteContactSheet(sheets + "/" + set.name + "_sheet.png", sprites, set.sheetColumns);
      // Close-up pages at full size, twelve sprites each.
      for (size_t first = 0; first < sprites.size(); first += 12) {
        art::WriteContactSheet(sheets + "/" + set.name + "_page" + std::to_string(first / 12) + ".png", sprites, 4,
                               first, 12);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen_art: %s\n", e.what());
    return 1;
  }
  cairo_debug_reset_static_data();
  return 0;
}
