// The keys the game and the widgets read. Escape is the device back key.
#pragma once

#include <string>

namespace engine {

enum class KeyCode {
  None, Escape, Return, Backspace, Delete, Tab, Space, Left, Right, Up, Down, Home, End,
  LeftControl, RightControl, LeftShift, RightShift, F11, V, C, A, Count
};

// "Escape", "Return" … and back; unknown names give KeyCode::None.
const char* KeyName(KeyCode key);
KeyCode KeyFromName(const std::string& name);

}  // namespace engine
