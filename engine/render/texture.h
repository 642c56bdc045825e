// Textures: pixels loaded once per file and shared. A texture lives while someone holds it (sprites,
// atlases, images) and is freed with its last holder. The pixels stay in memory beside the renderer's
// copy, so the renderer can be replaced and a grey copy can be made at any time. An image with a
// pixel cache beside it (pixel_cache.h) is mapped from the cache instead of decoded.
#pragma once

#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

namespace pixels {
struct Image;
}
namespace pixelcache {
class Mapping;
}

class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // The shared texture of an image file (a filesystem path). An unreadable file is logged with its
  // path and gives the magenta placeholder texture.
  static std::shared_ptr<Texture> Load(const std::string& file);
  // A texture of its own over a copy of the surface (QR codes, downloaded avatars, generated pixels).
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, const std::string& name = "");
  // A texture of RGBA bytes (width × height × 4, rows top first).
  static std::shared_ptr<Texture> FromRGBA(const unsigned char* rgba, int width, int height,
                                           const std::string& name = "");
  // The shared 64 × 64 magenta placeholder.
  static std::shared_ptr<Texture> Placeholder();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  bool isPlaceholder() const { return placeholder_; }
  SDL_Surface* surface() const { return surface_; }

  // The renderer's copy (made on first use), and the desaturated copy for grey images.
  SDL_Texture* Native(SDL_Renderer* renderer);
  SDL_Texture* NativeGrey(SDL_Renderer* renderer);

  // Live textures and textures cached by file (tests, diagnostics).
  static size_t LiveCount();
  static size_t CachedFileCount();
  // Drops every renderer copy (the renderer is going away); pixels stay.
  static void ReleaseAllNative();

 private:
  Texture() = default;
  void ReleaseNative();
  static std::shared_ptr<Texture> FromCache(std::shared_ptr<const pixelcache::Mapping> cache, const std::string& file);
  SDL_Surface* surface_ = nullptr;  // ARGB8888
  std::shared_ptr<const pixelcache::Mapping> cache_;  // holds surface_'s pixels when mapped
  std::unique_ptr<pixels::Image> premultiplied_;      // the cache's premultiplied copy
  SDL_Texture* native_ = nullptr;
  SDL_Texture* grey_ = nullptr;
  SDL_Surface* greySurface_ = nullptr;
  SDL_Renderer* owner_ = nullptr;
  int width_ = 0, height_ = 0;
  std::string name_;
  bool placeholder_ = false;
};

}  // namespace engine
