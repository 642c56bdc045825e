// The live object tree as JSON for tools and tests (--dump-tree FILE, written at exit): every object
// with its name, path, tag, active flags, world position, screen rectangle in the 1080 × 1920 design
// space (origin top left; UI rectangles through their canvas, sprites and colliders through the main
// camera) and its components' type names.
#pragma once

#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/options.h"

namespace engine {

class GameObject;

std::string DumpTree();
// An object's rectangle as the dump gives it (design space, origin top left), if it has one.
std::optional<Rect> DesignRect(GameObject* g);
bool WriteTreeDump(const std::string& path);
// Installs the exit hook when options.dumpTree is set.
void InstallTreeDump(const Options& options);

}  // namespace engine
