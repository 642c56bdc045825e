// RegisterScreens: the field's scenes and templates, its dialogs and the career dialog's settings tab.
#pragma once

namespace engine {
class Registry;
}

namespace game {

void RegisterScreens(engine::Registry& r);

}  // namespace game
