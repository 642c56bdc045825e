// Random identifiers.
#pragma once

#include <random>
#include <string>

namespace platform {

// A new random (version 4) UUID as 32 lower-case hexadecimal digits, without separators.
std::string NewUuidHex();
// Draws the UUIDs from `rng` instead of the system's entropy (a deterministic run); null goes back.
void UseUuidGenerator(std::mt19937* rng);

}  // namespace platform
