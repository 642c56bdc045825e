// The music's instruments. Each renders one note (or hit) from its start, including its release
// tail, so the song can mix it anywhere in the loop.
#pragma once

#include <cstdint>

#include "tools/sound/synth.h"

namespace sound {

// `seconds` is how long the note is held; the result is longer by the release.
Buffer ElectricPiano(double freq, double seconds);
Buffer Pad(double freq, double seconds);
Buffer Bass(double freq, double seconds, bool punchy);
Buffer Mallet(double freq, double seconds);
Buffer Lead(double freq, double seconds);

Buffer Kick(bool punchy);
Buffer Snare(uint64_t seed, bool bright);
Buffer HiHat(uint64_t seed, bool open);
Buffer Shaker(uint64_t seed);

}  // namespace sound
