// The keys the game and the widgets read. Escape is the device back key. A gamepad reads as keys too:
// the d-pad and the left stick as the arrows, A and Start as Return, X as Space, B and Back as Escape.
#pragma once

#include <string>

namespace engine {

enum class KeyCode {
  None, Escape, Return, Backspace, Delete, Tab, Space, Left, Right, Up, Down, Home, End,
  LeftControl, RightControl, LeftShift, RightShift, F11, V, C, A, Count
};

// "Escape", "Return" … and back; unknown names give KeyCode::None. "Enter" and "OK" also name Return,
// "Back" names Escape (a remote's keys).
const char* KeyName(KeyCode key);
KeyCode KeyFromName(const std::string& name);

}  // namespace engine
