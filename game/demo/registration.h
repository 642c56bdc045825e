// RegisterDemos: the demonstration and gallery scenes.
#pragma once

namespace engine {
class Registry;
}

namespace game {

void RegisterDemos(engine::Registry& r);

}  // namespace game
