// Image files decoded and written through SDL_image, which is loaded the first time it is needed:
// the game's own art comes from pixel caches, so a usual start-up loads neither it nor its codecs.
// Failures leave the reason in SDL_GetError() (also when SDL_image itself cannot be loaded).
#pragma once

#include <string>

struct SDL_RWops;
struct SDL_Surface;

namespace engine::image_files {

// A new surface with the decoded image (the caller frees it), or nullptr.
SDL_Surface* Load(const std::string& file);
// The same from a stream, which is closed in every case.
SDL_Surface* Load(SDL_RWops* stream);
// Writes the surface as a PNG file; false on failure.
bool SavePng(SDL_Surface* surface, const std::string& file);

}  // namespace engine::image_files
