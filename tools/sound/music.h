// The game's music loops, rendered so that the end runs seamlessly into the start: every note,
// echo and drum tail that passes the loop end is wrapped around onto the beginning.
#pragma once

#include <string>
#include <vector>

#include "tools/sound/synth.h"

namespace sound {

struct MusicLoop {
  std::string name;  // "MainMusic", "SpeedX2", "ArcadeMusic"
  double bpm = 0.0;
  int bars = 0;
  Buffer samples;  // exactly `bars` bars long
};

std::vector<MusicLoop> RenderMusic();

}  // namespace sound
