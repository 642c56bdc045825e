/*
 * Converts key codes to names and back through one table indexed by the enum's value.
 */
#include "engine/input/key_code.h"

namespace engine {
namespace {
// Must follow the order of KeyCode: the assertion below checks only the count, so swapped entries
// would compile and give wrong names.
const char* const kNames[] = {"None", "Escape", "Return", "Backspace", "Delete", "Tab", "Space", "Left", "Right",
                              "Up", "Down", "Home", "End", "LeftControl", "RightControl", "LeftShift",
                              "RightShift", "F11", "V", "C", "A"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(KeyCode::Count));
}  // namespace

const char* KeyName(KeyCode key) {
  size_t i = static_cast<size_t>(key);
  return i < static_cast<size_t>(KeyCode::Count) ? kNames[i] : "None";
}

KeyCode KeyFromName(const std::string& name) {
  // Starts at 1; "None" ends up at the last return with the unknown names.
  for (size_t i = 1; i < static_cast<size_t>(KeyCode::Count); ++i)
    if (name == kNames[i]) return static_cast<KeyCode>(i);
  if (name == "Enter") return KeyCode::Return;
  if (name == "Back") return KeyCode::Escape;
  if (name == "OK") return KeyCode::Return;
  return KeyCode::None;
}

}  // namespace engine
