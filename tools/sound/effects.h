// The game's sound effects, each rendered at kRate, mono, finished (faded ends, peak-normalized).
#pragma once

#include <string>
#include <vector>

#include "tools/sound/synth.h"

namespace sound {

struct EffectSound {
  std::string name;  // file name without extension, as the game looks it up ("Audio/<name>")
  Buffer samples;
};

std::vector<EffectSound> RenderEffects();

}  // namespace sound
