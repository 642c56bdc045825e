// What the game sets up once per process, after the engine's modules and before the first scene.
#pragma once

namespace game {

void StartGameServices();

}  // namespace game
