// RegisterWidgets: the widgets' own templates: the common dialogs, tips, the focus ring.
#pragma once

namespace engine {
class Registry;
}

namespace game {

void RegisterWidgets(engine::Registry& r);

}  // namespace game
