/*
 * Turns a line of text into a white texture once and hands the same texture out on later requests.
 * Get builds a key and looks it up in one process-wide map; a miss renders through SDL_ttf,
 * uploads the surface and registers it with the pixel store. EndFrame advances the frame counter
 * that stamps entries on use, and sweeps out stale ones.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <charconv>
#include <unordered_map>

#include "engine/log.h"
#include "engine/render/font.h"
#include "engine/render/texture_pixels.h"

namespace engine {
namespace {

constexpr uint64_t kKeepFrames = 180;
constexpr size_t kMaxEntries = 2000;

struct Entry {
  LineTexture line;
  SDL_Surface* pixels = nullptr;  // what the texture was made from, for the software rasterizer
  SDL_Renderer* owner = nullptr;
  uint64_t lastUsed = 0;
};

struct CacheState {
  std::unordered_map<std::string, Entry> entries;
  uint64_t frame = 0;
  size_t renders = 0;
};

CacheState& State() {
  static CacheState* s = new CacheState();
  return *s;
}

// Forgets the texture before destroying it, because the pixel store only borrows the surface. The
// entry stays in the map, so callers erase or overwrite it.
void Free(Entry& e) {
  if (e.line.texture) {
    pixels::Forget(e.line.texture);
    SDL_DestroyTexture(e.line.texture);
  }
  if (e.pixels) SDL_FreeSurface(e.pixels);
  e.line.texture = nullptr;
  e.pixels = nullptr;
}

}  // namespace

const LineTexture* TextCache::Get(SDL_Renderer* renderer, Font& font, int face, int pixelSize, int outline,
                                  const std::string& line) {
  if (line.empty() || !renderer) return nullptr;
  CacheState& s = State();
  // The key is built in a string kept between calls, so that a line found costs no allocation.
  static std::string key;
  key.assign(font.name());
  key += '\x1f';
  auto number = [](int v) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    key.append(digits, end);
  };
  number(face);
  key += ':';
  number(pixelSize);
  key += ':';
  number(outline);
  // The separators keep the numbers apart: face 1 at size 12 gives "1:12", face 11 at size 2 gives
  // "11:2".
  key += '\x1f';
  key += line;
  auto it = s.entries.find(key);
  // A texture belongs to the renderer that made it, so an entry from another renderer counts as a
  // miss and is replaced below.
  if (it != s.entries.end() && it->second.owner == renderer) {
    it->second.lastUsed = s.frame;
    return &it->second.line;
  }
  TTF_Font* f = font.Open(face, pixelSize, outline);
  if (!f) return nullptr;
  SDL_Surface* surf = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return nullptr;  // nothing drawable (e.g. only spaces)
  ++s.renders;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surf);
  Entry e;
  e.line = {tex, surf->w, surf->h};
  if (!tex) {
    SDL_FreeSurface(surf);
    Log::Error(std::string("Text: cannot upload a line: ") + SDL_GetError());
    return nullptr;
  }
  e.pixels = surf;
  pixels::Register(tex, surf);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  e.owner = renderer;
  e.lastUsed = s.frame;
  if (it != s.entries.end()) Free(it->second);
  Entry& slot = s.entries[key];
  slot = e;
  return &slot.line;
}

void TextCache::EndFrame() {
  CacheState& s = State();
  ++s.frame;
  if (s.frame % 60 != 0 && s.entries.size() < kMaxEntries) return;
  // A line last used in frame 100 normally goes at frame 300, the first multiple of 60 more than
  // 180 later. When the map is full, only lines used in the frame just ended survive.
  uint64_t keep = s.entries.size() >= kMaxEntries ? 1 : kKeepFrames;
  for (auto it = s.entries.begin(); it != s.entries.end();) {
    if (s.frame - it->second.lastUsed > keep) {
      Free(it->second);
      it = s.entries.erase(it);
    } else {
      ++it;
    }
  }
}

void TextCache::Clear() {
  CacheState& s = State();
  for (auto& [k, e] : s.entries) Free(e);
  s.entries.clear();
}

size_t TextCache::Size() { return State().entries.size(); }
size_t TextCache::RenderCount() { return State().renders; }

}  // namespace engine
