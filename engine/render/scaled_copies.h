// Pre-scaled copies of texture parts for the software renderer: its scaled, blended copies run
// pixel by pixel through a slow generic path, so a part drawn at another size is scaled once
// (linear filtering) and then copied one to one. Copies unused for a while are freed.
#pragma once

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine::scaled {

// The pixels a texture was made from (kept by the texture while its renderer copy lives).
void RegisterSource(SDL_Texture* texture, SDL_Surface* pixels);
void Forget(SDL_Texture* texture);
// A texture of exactly w × h holding `src` of `texture` scaled, or nullptr when it has no pixels.
SDL_Texture* Get(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, int w, int h);
void EndFrame();
void Clear();

}  // namespace engine::scaled
