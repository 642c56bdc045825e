// Writes 16-bit PCM WAV files.
#pragma once

#include <string>

#include "tools/sound/synth.h"

namespace sound {

// Writes mono samples in -1..1 (clamped) as 16-bit PCM at `rate`. False when the file cannot be
// written.
bool WriteWav(const std::string& path, const Buffer& samples, int rate);

}  // namespace sound
