// The yardstick of the start-up benchmark: the least an SDL2 program does to show a frame headless.
// It opens SDL's video, makes a software renderer over a 1080 × 1920 surface, draws one frame (a
// clear and a few filled rectangles), presents it and quits. Links nothing but SDL2.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "software renderer: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 111, 182, 74, 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, 42, 36, 80, 255);
  for (int i = 0; i < 12; ++i) {
    SDL_Rect r{90 + (i % 3) * 320, 400 + (i / 3) * 300, 260, 240};
    SDL_RenderFillRect(renderer, &r);
  }
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  SDL_Quit();
  return 0;
}
