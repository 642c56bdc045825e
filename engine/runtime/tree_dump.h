// The live object tree as JSON for tools and tests (--dump-tree FILE, written at exit): every object
// with its name, path, tag, active flags, world position, screen rectangle in the 1080 × 1920 design
// space (origin top left; UI rectangles through their canvas, sprites and colliders through the main
// camera) and its components' type names.
#pragma once

#include <string>

#include "engine/options.h"

namespace engine {

std::string DumpTree();
bool WriteTreeDump(const std::string& path);
// Installs the exit hook when options.dumpTree is set.
void InstallTreeDump(const Options& options);

}  // namespace engine
