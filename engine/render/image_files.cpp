/*
 * Loads and saves image files through functions looked up in SDL_image at run time. Each entry
 * point asks Library() for the function table, which is filled once on the first call, and gives
 * up if that failed.
 */
#include "engine/render/image_files.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/dynamic_library.h"

namespace engine::image_files {
namespace {

struct ImageLibrary {
  decltype(&IMG_Init) Init = nullptr;
  decltype(&IMG_Load) LoadFile = nullptr;
  decltype(&IMG_Load_RW) LoadStream = nullptr;
  decltype(&IMG_SavePNG) SavePNG = nullptr;
  std::string error;
};

// SDL_image, opened on first use; nullptr (with SDL's error set) when it cannot be.
const ImageLibrary* Library() {
  // The static initializer runs once, so a failed load is not retried in this process.
  static const ImageLibrary library = [] {
    ImageLibrary l;
    // Static so that the library stays open as long as the function pointers taken from it.
    static platform::DynamicLibrary lib;
    if (lib.Open({"libSDL2_image-2.0.so.0", "libSDL2_image.so"}, l.error)) {
      lib.Bind(l.Init, "IMG_Init", l.error);
      lib.Bind(l.LoadFile, "IMG_Load", l.error);
      lib.Bind(l.LoadStream, "IMG_Load_RW", l.error);
      lib.Bind(l.SavePNG, "IMG_SavePNG", l.error);
    }
    if (l.error.empty()) l.Init(IMG_INIT_PNG);
    else l.error = "SDL_image unavailable (" + l.error + ")";
    return l;
  }();
  if (library.error.empty()) return &library;
  // Set again on each failed call, because other SDL calls may have replaced the message since.
  SDL_SetError("%s", library.error.c_str());
  return nullptr;
}

}  // namespace

SDL_Surface* Load(const std::string& file) {
  const ImageLibrary* l = Library();
  return l ? l->LoadFile(file.c_str()) : nullptr;
}

SDL_Surface* Load(SDL_RWops* stream) {
  if (!stream) return nullptr;
  const ImageLibrary* l = Library();
  if (!l) {
    SDL_RWclose(stream);
    return nullptr;
  }
  return l->LoadStream(stream, 1);
}

bool SavePng(SDL_Surface* surface, const std::string& file) {
  const ImageLibrary* l = Library();
  return l && l->SavePNG(surface, file.c_str()) == 0;
}

}  // namespace engine::image_files
