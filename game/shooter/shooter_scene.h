// The arcade scene's builder (the scene "Game" runs it; demonstration scenes add to it).
#pragma once

namespace game {

void BuildArcadeScene();

}  // namespace game
