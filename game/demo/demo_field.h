// The mid-game state the demonstration scenes start from: the tutorial done, eight slots with planes
// up to level 13 (three flying, slot 7 free), levels 2 to 13 unlocked, 12.49M coins and 620 rubies.
#pragma once

#include <cstdint>

namespace game {

// Writes that state into the store at `playerLevel` with `xp` experience towards the next level.
void WriteDemoMidGame(int32_t playerLevel, int32_t xp);

}  // namespace game
