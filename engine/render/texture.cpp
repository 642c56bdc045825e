/*
 * Builds textures around an ARGB8888 surface and makes the SDL textures for drawing from it on
 * demand. Load tries the registry, then a mapped pixel cache, then decoding; a failure ends in the
 * shared placeholder. The registry holds weak or raw pointers only, so it keeps no texture alive,
 * and the destructor takes the texture out again. A texture serves one renderer at a time: asking
 * for another drops the copies made before. Each SDL texture made here is registered with the
 * pixels module, which borrows the surface, so it must be forgotten before the texture or surface
 * goes.
 */
#include "engine/render/texture.h"

#include <SDL.h>

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/log.h"
#include "engine/render/image_files.h"
#include "engine/render/pixel_cache.h"
#include "engine/render/texture_pixels.h"

namespace engine {
namespace {

// `live` holds raw pointers: the factories that construct a texture insert it and the destructor
// erases it, so a pointer found there can be used. The weak pointers may be expired and must be
// locked first.
struct TextureRegistry {
  std::unordered_map<std::string, std::weak_ptr<Texture>> byFile;
  std::unordered_set<Texture*> live;
  std::weak_ptr<Texture> placeholder;
};

// Allocated once and not deleted, so a texture destroyed during static destruction still finds a
// registry to leave.
TextureRegistry& Registry() {
  static TextureRegistry* r = new TextureRegistry();
  return *r;
}

// The result is a new surface the caller must free, even when the format already matches. Null in
// gives null out.
SDL_Surface* ToArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return SDL_DuplicateSurface(s);
  return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
}

}  // namespace

Texture::~Texture() {
  // The renderer copies go first because their registrations point at surface_ and premultiplied_.
  // A mapped surface_ is freed here while cache_, destroyed after this body, still holds its
  // pixels.
  ReleaseNative();
  if (surface_) SDL_FreeSurface(surface_);
  auto& reg = Registry();
  reg.live.erase(this);
  if (!placeholder_ && !name_.empty()) {
    auto it = reg.byFile.find(name_);
    // This texture's own weak pointer has expired by now. An entry that is not expired belongs to
    // another texture of the same name and must stay.
    if (it != reg.byFile.end() && it->second.expired()) reg.byFile.erase(it);
  }
}

void Texture::ReleaseNative() {
  // Forget comes before the destroy because registrations are keyed by pointer, and SDL may hand
  // out the same address for a later texture.
  if (native_) pixels::Forget(native_), SDL_DestroyTexture(native_);
  if (grey_) pixels::Forget(grey_), SDL_DestroyTexture(grey_);
  if (greySurface_) SDL_FreeSurface(greySurface_);
  native_ = grey_ = nullptr;
  greySurface_ = nullptr;
  owner_ = nullptr;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, const std::string& name) {
  SDL_Surface* copy = ToArgb(surface);
  if (!copy) {
    Log::Error("Texture: cannot use the pixels of " + (name.empty() ? std::string("an image") : name) + ": " +
               SDL_GetError());
    return Placeholder();
  }
  std::shared_ptr<Texture> t(new Texture());
  t->surface_ = copy;
  t->width_ = copy->w;
  t->height_ = copy->h;
  t->name_ = name;
  SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
  Registry().live.insert(t.get());
  return t;
}

std::shared_ptr<Texture> Texture::FromRGBA(const unsigned char* rgba, int width, int height, const std::string& name) {
  // The temporary surface only borrows the bytes and FromSurface copies them, so `rgba` has to
  // live just for this call. RGBA32 names the byte order in memory, whatever the machine's
  // endianness.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  // If the surface could not be made, FromSurface gets null, logs it and returns the placeholder.
  auto t = FromSurface(s, name);
  if (s) SDL_FreeSurface(s);
  return t;
}

std::shared_ptr<Texture> Texture::Placeholder() {
  auto& reg = Registry();
  // The registry's pointer is weak: once the last holder lets go, the next call builds a new
  // placeholder.
  if (auto p = reg.placeholder.lock()) return p;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
  std::shared_ptr<Texture> t(new Texture());
  t->surface_ = s;
  t->width_ = t->height_ = 64;
  t->name_ = "placeholder";
  t->placeholder_ = true;
  reg.live.insert(t.get());
  reg.placeholder = t;
  return t;
}

std::shared_ptr<Texture> Texture::FromCache(std::shared_ptr<const pixelcache::Mapping> cache, const std::string& file) {
  // No pixels are copied: the surface points into the mapping, which cache_ keeps alive as long as
  // the texture.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(cache->straight()), cache->width(),
                                                      cache->height(), 32, cache->width() * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  // Null sends Load on to decoding the image file.
  if (!s) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->surface_ = s;
  t->cache_ = std::move(cache);
  t->width_ = s->w;
  t->height_ = s->h;
  t->name_ = file;
  auto pre = std::make_unique<pixels::Image>();
  pre->width = t->width_;
  pre->height = t->height_;
  // The premultiplied pixels are also read in place through `view`; only the row spans are copied.
  pre->view = t->cache_->premultiplied();
  pre->rowBegin.assign(t->cache_->rowBegin(), t->cache_->rowBegin() + t->height_);
  pre->rowEnd.assign(t->cache_->rowEnd(), t->cache_->rowEnd() + t->height_);
  t->premultiplied_ = std::move(pre);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  Registry().live.insert(t.get());
  return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& file) {
  auto& reg = Registry();
  if (auto it = reg.byFile.find(file); it != reg.byFile.end())
    if (auto t = it->second.lock()) return t;
  if (auto cache = pixelcache::Map(file))
    if (auto t = FromCache(std::move(cache), file)) {
      reg.byFile[file] = t;
      return t;
    }
  SDL_Surface* loaded = image_files::Load(file);
  if (!loaded) {
    // Once per file: screens that look the same picture up again and again would flood the log.
    static std::unordered_set<std::string> reported;
    if (reported.insert(file).second) Log::Error("Texture: cannot load image " + file + ": " + SDL_GetError());
    return Placeholder();
  }
  auto t = FromSurface(loaded, file);
  SDL_FreeSurface(loaded);
  // The placeholder is not stored under the file's name, so a later Load tries the file again.
  if (!t->placeholder_) reg.byFile[file] = t;
  return t;
}

SDL_Texture* Texture::Native(SDL_Renderer* renderer) {
  if (owner_ != renderer) ReleaseNative();
  if (!native_ && surface_ && renderer) {
    // A raster-only renderer never reads the texture: a handle stands for it instead of a copy of
    // the whole image (the painter draws from the mapped premultiplied pixels).
    native_ = premultiplied_ && pixels::IsRasterOnly(renderer)
                  ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)
                  : SDL_CreateTextureFromSurface(renderer, surface_);
    // native_ stays null after a failure, so the next call tries the upload again.
    if (!native_) {
      Log::Error("Texture: cannot upload " + name_ + ": " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    pixels::Register(native_, surface_, premultiplied_.get());
    owner_ = renderer;
  }
  return native_;
}

SDL_Texture* Texture::NativeGrey(SDL_Renderer* renderer) {
  if (owner_ != renderer) ReleaseNative();
  if (!grey_ && surface_ && renderer) {
    SDL_Surface* g = SDL_DuplicateSurface(surface_);
    // Without memory for the grey copy the picture is drawn in colour.
    if (!g) return Native(renderer);
    SDL_LockSurface(g);
    for (int y = 0; y < g->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(g->pixels) + y * g->pitch);
      for (int x = 0; x < g->w; ++x) {
        Uint32 p = row[x];
        Uint32 a = p >> 24, r = (p >> 16) & 0xff, gg = (p >> 8) & 0xff, b = p & 0xff;
        // The weights add up to 256, so white stays 255 (255 * 256 >> 8) and pure red becomes 255
        // * 77 >> 8 = 76. Alpha is left as it was.
        Uint32 l = (r * 77 + gg * 150 + b * 29) >> 8;  // luma, Rec. 601 weights
        row[x] = (a << 24) | (l << 16) | (l << 8) | l;
      }
    }
    SDL_UnlockSurface(g);
    grey_ = SDL_CreateTextureFromSurface(renderer, g);
    if (!grey_) {
      SDL_FreeSurface(g);
      return Native(renderer);
    }
    // The grey surface is kept because the registration below reads its pixels until
    // ReleaseNative.
    greySurface_ = g;
    SDL_SetTextureBlendMode(grey_, SDL_BLENDMODE_BLEND);
    pixels::Register(grey_, greySurface_);
    owner_ = renderer;
  }
  return grey_;
}

size_t Texture::LiveCount() { return Registry().live.size(); }

size_t Texture::CachedFileCount() {
  size_t n = 0;
  for (auto& [k, w] : Registry().byFile)
    if (!w.expired()) ++n;
  return n;
}

void Texture::ReleaseAllNative() {
  // ReleaseNative does not touch `live`, so the loop may call it while iterating. The next Native
  // call makes the copy again from surface_.
  for (Texture* t : Registry().live) t->ReleaseNative();
}

}  // namespace engine
