// Random identifiers.
#pragma once

#include <string>

namespace platform {

// A new random (version 4) UUID as 32 lower-case hexadecimal digits, without separators.
std::string NewUuidHex();

}  // namespace platform
