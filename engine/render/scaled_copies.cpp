/*
 * Keeps stretched texture parts in a map keyed by texture, source rectangle and size, each stamped
 * with the frame of its last use. Get returns a stored copy or makes one from the surface
 * registered for the texture, and EndFrame advances the frame count and drops idle copies. Copies
 * belong to an SDL renderer, so Clear must run before that renderer is destroyed.
 */
#include "engine/render/scaled_copies.h"

#include <SDL.h>

#include <map>
#include <tuple>

#include "engine/render/texture_pixels.h"

namespace engine::scaled {
namespace {

constexpr uint64_t kKeepFrames = 120;
constexpr int kMaxPixels = 1024 * 1024;  // larger parts are drawn directly

struct Key {
  SDL_Texture* texture;
  int sx, sy, sw, sh, w, h;
  bool operator<(const Key& o) const {
    return std::tie(texture, sx, sy, sw, sh, w, h) < std::tie(o.texture, o.sx, o.sy, o.sw, o.sh, o.w, o.h);
  }
};

struct Entry {
  SDL_Texture* copy = nullptr;
  uint64_t lastUsed = 0;
};

struct State {
  std::map<Key, Entry> copies;
  uint64_t frame = 0;
};

// Never deleted, so it stays usable while other static objects are being destroyed.
State& S() {
  static State* s = new State();
  return *s;
}

}  // namespace

void Forget(SDL_Texture* texture) {
  State& s = S();
  // The texture is compared first, so its copies lie side by side, and INT32_MIN starts the search
  // before any of them.
  for (auto it = s.copies.lower_bound(Key{texture, INT32_MIN, 0, 0, 0, 0, 0});
       it != s.copies.end() && it->first.texture == texture;) {
    SDL_DestroyTexture(it->second.copy);
    it = s.copies.erase(it);
  }
}

SDL_Texture* Get(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
  if (w <= 0 || h <= 0 || w * h > kMaxPixels) return nullptr;
  State& s = S();
  Key key{texture, src.x, src.y, src.w, src.h, w, h};
  if (auto it = s.copies.find(key); it != s.copies.end()) {
    it->second.lastUsed = s.frame;
    return it->second.copy;
  }
  SDL_Surface* from = pixels::SourceOf(texture);
  if (!from) return nullptr;
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, from->format->format);
  if (!to) return nullptr;
  SDL_Rect sr = src, dr{0, 0, w, h};
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  int ok = SDL_SoftStretchLinear(from, &sr, to, &dr);
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
  // A failed copy is not stored, so the next call tries again.
  SDL_Texture* copy = ok == 0 ? SDL_CreateTextureFromSurface(renderer, to) : nullptr;
  SDL_FreeSurface(to);
  if (!copy) return nullptr;
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  s.copies[key] = {copy, s.frame};
  return copy;
}

void EndFrame() {
  State& s = S();
  ++s.frame;
  // Sweeps only every 60 frames. A copy last used in frame 0 survives the sweep at 120, where its
  // age is not above the limit, and goes at 180.
  if (s.frame % 60 != 0) return;
  for (auto it = s.copies.begin(); it != s.copies.end();) {
    if (s.frame - it->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(it->second.copy);
      it = s.copies.erase(it);
    } else {
      ++it;
    }
  }
}

void Clear() {
  State& s = S();
  for (auto& [k, e] : s.copies) SDL_DestroyTexture(e.copy);
  s.copies.clear();
}

}  // namespace engine::scaled
