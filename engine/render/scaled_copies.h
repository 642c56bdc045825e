// Pre-scaled copies of texture parts for the software renderer: its scaled, blended copies run
// pixel by pixel through a slow generic path, so a part drawn at another size is scaled once
// (linear filtering) and then copied one to one. Copies unused for a while are freed. Used by every
// window (a copy scaled by itself also keeps filtering from reaching its neighbours in an atlas);
// the headless renderer rasterizes by itself (raster.h).
#pragma once

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine::scaled {

// Frees the copies of a texture (texture_pixels forgets the texture through this).
void Forget(SDL_Texture* texture);
// A texture of exactly w × h holding `src` of `texture` scaled, or nullptr when its pixels are not
// registered (see texture_pixels.h).
SDL_Texture* Get(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, int w, int h);
void EndFrame();
void Clear();

}  // namespace engine::scaled
