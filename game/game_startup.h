// What the game sets up once per process: every layer's templates and scenes, and, after the
// engine's modules and before the first scene, the game's services.
#pragma once

namespace engine {
class Registry;
}

namespace game {

// Registers the templates and scenes of every layer of the game, bottom to top (the demonstration
// scenes apart: game/demo/registration.h).
void RegisterGame(engine::Registry& r);

void StartGameServices();

}  // namespace game
