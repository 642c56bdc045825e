// A review picture of an atlas's sprites on a grid, for people checking the art.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/atlas_packer.h"

namespace art {

// Writes `path`: every sprite in order on a checkered grid, with its name under it.
void WriteContactSheet(const std::string& path, const std::vector<Sprite>& sprites, int columns, size_t first = 0,
                       size_t count = SIZE_MAX);

}  // namespace art
