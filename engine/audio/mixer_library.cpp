/*
 * Opens the SDL_mixer shared library on first use and binds the listed functions into a table of
 * pointers; one static result, table and error text together, answers both accessors.
 */
#include "engine/audio/mixer_library.h"

#include "platform/dynamic_library.h"

namespace engine {
namespace {

struct Loaded {
  MixerLibrary api;
  std::string error;
};

const Loaded& Load() {
  static const Loaded loaded = [] {
    Loaded l;
    static platform::DynamicLibrary lib;
    if (lib.Open({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, l.error)) {
      MixerLibrary& m = l.api;
      std::string& e = l.error;
#define AERO_MIX_BIND(name) lib.Bind(m.name, "Mix_" #name, e);
      AERO_MIXER_SYMBOLS(AERO_MIX_BIND)
#undef AERO_MIX_BIND
    }
    return l;
  }();
  return loaded;
}

}  // namespace

const MixerLibrary* LoadMixer(std::string& error) {
  const Loaded& l = Load();
  error = l.error;
  // Any error text left by opening or binding withholds the whole table.
  return l.error.empty() ? &l.api : nullptr;
}

const MixerLibrary& Mixer() { return Load().api; }

}  // namespace engine
