// gen_pixel_cache IMAGE...: writes the pixel cache "<stem>.rgba" beside each image, so that the game
// maps the decoded pixels instead of decoding the image at start-up (engine/render/pixel_cache.h).
#include <cstdio>
#include <string>

#include "engine/render/pixel_cache.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_pixel_cache IMAGE...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    std::string error;
    if (!engine::pixelcache::Write(argv[i], error)) {
      std::fprintf(stderr, "gen_pixel_cache: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
