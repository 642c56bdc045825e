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
      AERO_MIX_BIND(Init) AERO_MIX_BIND(Quit) AERO_MIX_BIND(OpenAudio) AERO_MIX_BIND(CloseAudio)
      AERO_MIX_BIND(QuerySpec) AERO_MIX_BIND(AllocateChannels) AERO_MIX_BIND(LoadWAV_RW)
      AERO_MIX_BIND(FreeChunk) AERO_MIX_BIND(PlayChannel) AERO_MIX_BIND(HaltChannel) AERO_MIX_BIND(Playing)
      AERO_MIX_BIND(Volume) AERO_MIX_BIND(Pause) AERO_MIX_BIND(Resume) AERO_MIX_BIND(Paused)
      AERO_MIX_BIND(LoadMUS_RW) AERO_MIX_BIND(FreeMusic) AERO_MIX_BIND(PlayMusic) AERO_MIX_BIND(HaltMusic)
      AERO_MIX_BIND(VolumeMusic) AERO_MIX_BIND(PauseMusic) AERO_MIX_BIND(ResumeMusic)
      AERO_MIX_BIND(PausedMusic) AERO_MIX_BIND(PlayingMusic)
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
  return l.error.empty() ? &l.api : nullptr;
}

const MixerLibrary& Mixer() { return Load().api; }

}  // namespace engine
