// Compares two screenshots of the same screen (PNG), as drawn by two builds of the game:
//   screen_compare A.png B.png
// They must have the same size, and the pixels that differ by more than 24 in some channel (the
// rounding of two blend paths stays far below that; a missing sprite, a wrong colour order or a
// shifted text does not) must stay under one in a thousand. Prints the figures; exits 1 otherwise.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

SDL_Surface* Load(const char* path) {
  SDL_Surface* s = IMG_Load(path);
  if (!s) {
    std::fprintf(stderr, "cannot read %s: %s\n", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s A.png B.png\n", argv[0]);
    return 2;
  }
  SDL_Surface* a = Load(argv[1]);
  SDL_Surface* b = Load(argv[2]);
  if (!a || !b) return 1;
  if (a->w != b->w || a->h != b->h) {
    std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
    return 1;
  }
  long far = 0, differing = 0, largest = 0;
  for (int y = 0; y < a->h; ++y) {
    const Uint8* p = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const Uint8* q = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w * 4; x += 4) {
      int worst = 0;
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(p[x + k] - q[x + k]));
      differing += worst > 0;
      far += worst > 24;
      largest = std::max<long>(largest, worst);
    }
  }
  long pixels = static_cast<long>(a->w) * a->h;
  std::printf("%dx%d: %ld pixels differ, %ld by more than 24 (largest difference %ld)\n", a->w, a->h, differing,
              far, largest);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  return far * 1000 < pixels ? 0 : 1;
}
