// Readable C++ type names for error messages.
#pragma once

#include <string>
#include <typeinfo>

namespace game {

// The demangled name of a type ("int", "std::vector<long, ...>").
std::string JsonTypeName(const std::type_info& type);

}  // namespace game
