// Rendered text lines kept as textures, keyed by font face, pixel size, outline and text. Lines are
// rendered white and tinted when drawn, so one texture serves every colour. Lines unused for a few
// seconds of frames are freed.
#pragma once

#include <cstddef>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Font;

struct LineTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

class TextCache {
 public:
  // The texture of one line (no line breaks) or nullptr when it cannot be rendered (empty text, no
  // face). The pointer stays valid until the end of the frame.
  static const LineTexture* Get(SDL_Renderer* renderer, Font& font, int face, int pixelSize, int outline,
                                const std::string& line);
  static void EndFrame();
  static void Clear();
  static size_t Size();
  static size_t RenderCount();  // lines rendered since start (cache misses)
};

}  // namespace engine
