// SDL_mixer, opened when the audio system first opens a sound device. Headless and silent runs never
// load it, nor the codec and synthesizer libraries it brings along.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine {

// Every SDL_mixer call the engine makes, once: the table below and its loader both follow this list.
#define AERO_MIXER_SYMBOLS(X)                                                                              \
  X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) X(LoadWAV_RW) X(FreeChunk) \
  X(PlayChannel) X(HaltChannel) X(Playing) X(Volume) X(Pause) X(Resume) X(Paused) X(LoadMUS_RW)         \
  X(FreeMusic) X(PlayMusic) X(HaltMusic) X(VolumeMusic) X(PauseMusic) X(ResumeMusic) X(PausedMusic)      \
  X(PlayingMusic)

struct MixerLibrary {
#define AERO_MIX_MEMBER(name) decltype(&Mix_##name) name = nullptr;
  AERO_MIXER_SYMBOLS(AERO_MIX_MEMBER)
#undef AERO_MIX_MEMBER
};

// The mixer, loaded on the first call; nullptr with the reason in `error` when it cannot be (the
// same answer on every later call).
const MixerLibrary* LoadMixer(std::string& error);
// The mixer once LoadMixer succeeded (only called while a device is open).
const MixerLibrary& Mixer();

}  // namespace engine
