// RegisterShooter: the arcade mode's scene and templates and its career tab.
#pragma once

namespace engine {
class Registry;
}

namespace game {

void RegisterShooter(engine::Registry& r);

}  // namespace game
